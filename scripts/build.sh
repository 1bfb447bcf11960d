#!/bin/bash
# Configures (once) and builds the given targets, or everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORVEL_BUILD_DIR:-$root/build}"
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" ${1:+--target "$@"}
