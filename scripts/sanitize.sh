#!/usr/bin/env bash
# Builds and runs the test suite under a sanitizer: scripts/sanitize.sh asan|ubsan
# Each test keeps the time limit of its preset.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-asan}"
case "$preset" in asan|ubsan) ;; *) echo "usage: $0 asan|ubsan" >&2; exit 2 ;; esac

bash "$root/scripts/setup-deps.sh"
export CCACHE_BASEDIR="$root"
cd "$root"
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset "$preset" --parallel "$(nproc)"
