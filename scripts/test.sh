#!/bin/bash
# Everything a fresh Debian 12 machine needs to build and run all the tests:
# packages, the CUPS daemon with its PDF printers, the build, then ctest.
# Extra arguments go to ctest (e.g. -L logic, -R RosterText).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/vorvel-runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

"$root/scripts/install-packages.sh"
if [[ -x "$root/scripts/start-cups.sh" ]]; then
    "$root/scripts/start-cups.sh"
fi
"$root/scripts/build.sh"
cd "${VORVEL_BUILD_DIR:-$root/build}"
ctest --output-on-failure --timeout 900 "$@"
