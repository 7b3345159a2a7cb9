#!/usr/bin/env bash
# Builds the tree and slices without a window:
#   scripts/run.sh              slices the sample model resources/res/samples/calibration-cube-hole.stl
#   scripts/run.sh ARGS...      runs the slicing driver with ARGS (scripts/run.sh --help lists them)
# and says where the G-code went.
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
mkdir -p "$build/output"
out="$build/output/calibration-cube-hole.gcode"
echo "Slicing $sample ..."
"$slicer" -o "$out" "$sample"
