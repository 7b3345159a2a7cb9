#!/usr/bin/env bash
# Builds the suite and lists the programs built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZV_BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh" "$@"

echo
echo "Programs built:"
for p in slicer/app/Zyvane host/app/Pellund; do
  echo "  $build/$p"
  "$build/$p"
done
