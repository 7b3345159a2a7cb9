#!/usr/bin/env bash
# Builds the tree and starts the slicer:
#   scripts/run.sh              with a display (DISPLAY or WAYLAND_DISPLAY) opens Zyvane on the sample model
#                               resources/res/samples/calibration-cube-hole.stl; without one slices that model
#                               headless, says why, and says where the G-code went
#   scripts/run.sh ARGS...      runs the slicing driver with ARGS (scripts/run.sh --help lists them)
#   scripts/run.sh --host [FILE] starts the printer host Pellund, optionally with a G-code file; while one
#                               runs, a second start hands the file to it and ends.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZV_BUILD_DIR:-$root/build}"

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
echo "Building into $build ..."
if ! bash "$root/scripts/build.sh" >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "run.sh: the build failed" >&2
  exit 1
fi

if [ "${1:-}" = "--host" ]; then
  shift
  exec "$build/bin/Pellund" "$@"
fi

slicer="$build/tools/zvslice"
if [ $# -gt 0 ]; then
  exec "$slicer" "$@"
fi

sample="$root/resources/res/samples/calibration-cube-hole.stl"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting Zyvane on $sample ..."
  exec "$build/bin/Zyvane" "$sample"
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): slicing without the window instead."
mkdir -p "$build/output"
out="$build/output/calibration-cube-hole.gcode"
echo "Slicing $sample ..."
"$slicer" -o "$out" "$sample"
