#!/bin/bash
# The C++ sources as .clang-format lays them out. Prints the files that
# differ and fails when there is one; `scripts/check-format.sh --fix`
# formats them in place.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
format="$(command -v clang-format-14 || command -v clang-format || true)"
if [[ -z "$format" ]]; then
    echo "clang-format is not installed (scripts/install-packages.sh installs it)" >&2
    exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.h.in' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h' -o -name '*.h.in')
if [[ "${1:-}" == "--fix" ]]; then
    "$format" -i "${files[@]}"
    exit 0
fi
# One run over every file; each place that differs is one warning line.
mapfile -t differ < <("$format" --dry-run "${files[@]}" 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: warning' | cut -d: -f1 | sort -u)
for file in "${differ[@]}"; do
    echo "not formatted: $file"
done
((${#differ[@]} == 0))
