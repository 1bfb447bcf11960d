#!/bin/bash
# The include rules between the layers of src/ (see src/CMakeLists.txt):
#   core/      includes from core/ only
#   backends/  includes from core/platform/ and its own back end only
#   ui/        includes no back end
# Prints every include that breaks a rule and fails when there is one.
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
cd "$src"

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
        esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find core backends ui app -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

if ((broken)); then
    echo "check-layers: includes cross the layers (rules at the top of $0)" >&2
    exit 1
fi
echo "check-layers: every include keeps to its layer"
