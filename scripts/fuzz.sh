#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time:
#   scripts/fuzz.sh [seconds per target, default 60] [target name ...]
# A crash stops the run with the fuzzer's report and the crashing input in build-fuzz/findings/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true

bash "$root/scripts/setup-deps.sh"
export CCACHE_BASEDIR="$root"
cd "$root"
cmake --preset fuzz
cmake --build --preset fuzz --parallel "$(nproc)"

build="$root/build-fuzz"
mapfile -t targets < <(find "$build" -type f -executable -name 'fuzz_*' | sort)
if [ $# -gt 0 ]; then
  mapfile -t targets < <(for t in "${targets[@]}"; do for n in "$@"; do [ "$(basename "$t")" = "$n" ] && echo "$t"; done; done)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets built"
  exit 0
fi
mkdir -p "$build/findings"
for t in "${targets[@]}"; do
  name="$(basename "$t")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name for ${seconds}s"
  export QT_QPA_PLATFORM=offscreen
  # What Qt's libraries keep until the process ends is not a finding (the test suite's suppressions).
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  # A single input that takes a minute or 4 GB is a finding of its own (a hang or a runaway allocation).
  "$t" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -artifact_prefix="$build/findings/$name-" "$corpus"
done
