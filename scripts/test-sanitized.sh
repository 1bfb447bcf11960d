#!/bin/bash
# The tests again, built with the sanitizers, each build in a folder of its
# own in the checkout (or in $VORVEL_SANITIZE_BUILDS):
#   build-asan/  AddressSanitizer and UBSan: the logic and window tests
#                (ctest -L 'logic|gui'), leaks included
#   build-tsan/  ThreadSanitizer: the office thread, its watchdog and the
#                office lanes (worker_tests, printing_tests)
# The first error ends the test that made it. Extra arguments go to ctest
# (e.g. -R RosterText). Run as root on a fresh machine it installs the
# packages first, as test.sh does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
builds="${VORVEL_SANITIZE_BUILDS:-$root}"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/vorvel-runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Also while building: the build lists each test program's tests by running it.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# What leaks inside system libraries, each entry explained there.
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

"$root/scripts/install-packages.sh"

# sanitized_build <folder> <sanitizers> <target>...
sanitized_build() {
    local build="$1" sanitize="$2"
    shift 2
    if [[ ! -f "$build/build.ninja" ]]; then
        local launcher=()
        if command -v ccache >/dev/null; then
            launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        fi
        # Lean: the checks cost far more than -O2 saves, and line numbers
        # are all the traces need.
        cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
            -DVORVEL_SANITIZE="$sanitize" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
            -DVORVEL_BUILD_BENCHES=OFF
    fi
    cmake --build "$build" --target "$@"
}

sanitized_build "$builds/build-asan" address,undefined vorvel_logic_gui_tests
(cd "$builds/build-asan" && ctest --output-on-failure --timeout 900 -L 'logic|gui' "$@")

# Only the two programs are built here, so their tests are all the logic
# tests ctest finds.
sanitized_build "$builds/build-tsan" thread worker_tests printing_tests
(cd "$builds/build-tsan" && ctest --output-on-failure --timeout 900 -L logic "$@")
