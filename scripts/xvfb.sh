#!/usr/bin/env bash
# Runs a command on an Xvfb server of its own: scripts/xvfb.sh COMMAND [ARG ...]
# The server picks a free display number itself (-displayfd). xvfb-run -a guesses a number from the
# lock files, so two runs started together can end up on one server, and the second run's clients
# lose their display when the first run's server goes away.
# ZV_XVFB_SCREEN=WxHxD sets the screen. With ZV_XVFB_SECOND_SCREEN=WxH there is a second screen of that size
# right of the first, both one desktop: Xvfb lays its screens over each other and has a single RandR output, so
# an Xephyr server inside it shows the two, joined by Xinerama (without RandR, so that Qt takes the Xinerama heads
# as its screens).
# ZV_XVFB_WM=openbox runs the openbox window manager on that display, as a desktop does: windows get a title bar
# and borders, and the manager, not the program, has the last word on where a window lies. The command starts
# once openbox manages the screen.
set -euo pipefail
screen="${ZV_XVFB_SCREEN:-1920x1080x24}"
second="${ZV_XVFB_SECOND_SCREEN:-}"
wm="${ZV_XVFB_WM:-}"
tmp="$(mktemp -d)"
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

# start_server NAME COMMAND [ARG ...]: starts an X server that writes its display number to fd 3; sets DISPLAY.
start_server() {
  local name="$1"
  shift
  "$@" -displayfd 3 -nolisten tcp 3>"$tmp/$name.display" 2>"$tmp/$name.log" &
  pids+=($!)
  # Cases that need the focus start a server each (tests/owndisplay.h): on a loaded two-core machine that can take
  # seconds.
  for _ in $(seq 600); do
    [ -s "$tmp/$name.display" ] && break
    if ! kill -0 "${pids[-1]}" 2>/dev/null; then cat "$tmp/$name.log" >&2; echo "$0: $name did not start" >&2; exit 1; fi
    sleep 0.05
  done
  if [ ! -s "$tmp/$name.display" ]; then echo "$0: $name gave no display number within 30 s" >&2; exit 1; fi
  export DISPLAY=":$(tr -d '[:space:]' <"$tmp/$name.display")"
}

if [ -z "$second" ]; then
  start_server Xvfb Xvfb -screen 0 "$screen"
else
  IFS=x read -r w1 h1 _ <<<"$screen"
  IFS=x read -r w2 h2 <<<"$second"
  start_server Xvfb Xvfb -screen 0 "$((w1 + w2 + 16))x$((h1 > h2 ? h1 + 16 : h2 + 16))x24"
  start_server Xephyr Xephyr -extension RANDR +xinerama -screen "${w1}x${h1}" -screen "${w2}x${h2}"
fi
case "$wm" in
  "") ;;
  openbox)
    # A configuration folder of its own: nothing of the user's desktop settings, no autostart.
    mkdir -p "$tmp/config"
    # openbox names itself on the root window (_NET_SUPPORTING_WM_CHECK) once it manages the screen.
    # (grep reads all of obxprop's output: with -q it would stop early and break the pipe)
    managed() { obxprop --root 2>/dev/null | grep '^_NET_SUPPORTING_WM_CHECK' >/dev/null; }
    # Now and then, on a loaded machine, openbox cannot open a display that has just come up and ends at once:
    # it is started again, a few times, before the run gives up.
    for attempt in 1 2 3 4 5; do
      XDG_CONFIG_HOME="$tmp/config" openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
      pids+=($!)
      for _ in $(seq 200); do
        managed && break
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.1
      done
      managed && break
      if kill -0 "${pids[-1]}" 2>/dev/null; then echo "$0: openbox did not manage the screen within 20 s" >&2; exit 1; fi
      unset 'pids[-1]'
      if [ "$attempt" = 5 ]; then cat "$tmp/openbox.log" >&2; echo "$0: openbox did not start" >&2; exit 1; fi
      sleep 0.5
    done
    ;;
  *)
    echo "$0: unknown window manager ZV_XVFB_WM=$wm (known: openbox)" >&2
    exit 1
    ;;
esac
set +e
"$@"
rc=$?
set -e
exit "$rc"
