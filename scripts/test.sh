#!/usr/bin/env bash
# Builds everything and runs the whole test suite. GUI tests run offscreen; GL tests on an Xvfb
# server with Mesa, which this script starts for the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZV_BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh" "$@"

cd "$build"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# Now and then (about once in a full run) a GL process cannot connect to the X server for a moment, and
# Qt aborts it before any test code runs: a failed case runs once more, so a real failure still fails twice.
bash "$root/scripts/xvfb.sh" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 900 --repeat until-pass:2
