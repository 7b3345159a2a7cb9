#!/usr/bin/env bash
# Builds and runs the test suite under a sanitizer: scripts/sanitize.sh asan|ubsan|tsan
# Each test keeps the time limit of its preset. tsan builds with clang and runs the slicing suites (engine
# and end to end) only: their jobs are the multi-threaded code. OpenMP goes through LLVM's runtime with
# its Archer tool, which tells ThreadSanitizer about the runtime's barriers and task hand-overs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-asan}"
case "$preset" in asan|ubsan|tsan) ;; *) echo "usage: $0 asan|ubsan|tsan" >&2; exit 2 ;; esac

bash "$root/scripts/setup-deps.sh"
export CCACHE_BASEDIR="$root"
cd "$root"
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
if [ "$preset" = tsan ]; then
  archer="$(dirname "$(readlink -f "$(command -v clang)")")/../lib/libarcher.so"
  if [ ! -f "$archer" ]; then
    echo "$0: no libarcher.so beside clang (Debian: libomp-dev); OpenMP would give false reports" >&2
    exit 2
  fi
  export OMP_TOOL_LIBRARIES="$archer"
fi
# The leak checker's own tracer now and then crashes (SIGSEGV, "LeakSanitizer has encountered a fatal error")
# while it stops the threads of Mesa's software renderer in a GL suite: a failed case runs once more, so a
# real finding still fails twice.
repeat=()
if [ "$preset" = asan ]; then repeat=(--repeat until-pass:2); fi
bash "$root/scripts/xvfb.sh" ctest --preset "$preset" --parallel "$(nproc)" "${repeat[@]}"
