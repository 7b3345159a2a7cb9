#!/usr/bin/env bash
# Configures and builds the tree into build/ (or $ZV_BUILD_DIR) with all cores.
# Extra arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZV_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup-deps.sh"

export CCACHE_BASEDIR="$root"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${ZV_BUILD_TYPE:-Release}" "$@"
cmake --build "$build" --parallel "$(nproc)"
