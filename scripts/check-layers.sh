#!/bin/bash
# The include rules between the layers of src/ (see src/CMakeLists.txt):
#   core/      includes from core/ only, and within it only the folders below
#              its own (see core_may_include)
#   backends/  includes from core/platform/ and its own back end only
#   ui/        includes no back end
#   app/       the composition: includes anything; only ui/ and app/ include it
# Prints every include that breaks a rule and fails when there is one.
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
cd "$src"

# What each folder of the core may include besides itself, lowest first:
# the interfaces, then the files of the program folder, the office thread,
# the template, the roster, and the runs on top.
core_may_include() {
    case "$1" in
    platform) echo "" ;;
    settings) echo "platform" ;;
    options) echo "platform settings" ;;
    worker) echo "platform" ;;
    word) echo "platform settings worker" ;;
    roster) echo "platform settings worker word" ;;
    printing) echo "platform settings options worker word roster" ;;
    *) echo "?" ;;
    esac
}

broken=0
report() {
    echo "$1: $2" >&2
    broken=1
}

while IFS= read -r -d '' file; do
    layer="${file%%/*}"
    part="$(cut -d/ -f2 <<<"$file")"
    while IFS= read -r include; do
        case "$layer" in
        core)
            case "$include" in
            ui/* | backends/* | app/*) report "$file" "core includes $include" ;;
            core/*)
                target="$(cut -d/ -f2 <<<"$include")"
                allowed="$(core_may_include "$part")"
                if [[ "$allowed" == "?" ]]; then
                    report "$file" "core/$part is not in the core's order (core_may_include)"
                elif [[ "$target" != "$part" && " $allowed " != *" $target "* ]]; then
                    report "$file" "core/$part includes $include"
                fi
                ;;
            esac
            ;;
        backends)
            case "$include" in
            core/platform/* | "backends/$part/"*) ;;
            core/* | ui/* | app/* | backends/*) report "$file" "back end includes $include" ;;
            esac
            ;;
        ui)
            case "$include" in
            backends/*) report "$file" "window includes the back end $include" ;;
            esac
            ;;
        app) ;;
        esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find core backends ui app -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

if ((broken)); then
    echo "check-layers: includes cross the layers (rules at the top of $0)" >&2
    exit 1
fi
echo "check-layers: every include keeps to its layer"
