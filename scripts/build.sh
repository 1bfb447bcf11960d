#!/bin/bash
# Configures (once) and builds the given targets, or everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORVEL_BUILD_DIR:-$root/build}"
if [[ ! -f "$build/build.ninja" ]]; then
    launcher=()
    # A compiler cache, where one is installed, makes rebuilds of other
    # checkouts cheap; the build does not need it.
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
cmake --build "$build" ${1:+--target "$@"}
