#!/usr/bin/env bash
# Runs a command on an Xvfb server of its own: scripts/xvfb.sh COMMAND [ARG ...]
# The server picks a free display number itself (-displayfd). xvfb-run -a guesses a number from the
# lock files, so two runs started together can end up on one server, and the second run's clients
# lose their display when the first run's server goes away.
set -euo pipefail
screen="${ZV_XVFB_SCREEN:-1920x1080x24}"
tmp="$(mktemp -d)"
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$tmp/display" 2>"$tmp/log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then cat "$tmp/log" >&2; echo "$0: Xvfb did not start" >&2; exit 1; fi
  sleep 0.1
done
if [ ! -s "$tmp/display" ]; then echo "$0: Xvfb gave no display number within 10 s" >&2; exit 1; fi
export DISPLAY=":$(tr -d '[:space:]' <"$tmp/display")"
set +e
"$@"
rc=$?
set -e
exit "$rc"
