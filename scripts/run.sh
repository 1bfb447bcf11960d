#!/bin/bash
# Sets up what is missing on a Debian 12 machine, builds Vorvel and starts it.
# State (set.ini, 历史数据, 打印记录, 照片) lives in $VORVEL_PROGRAM_FOLDER,
# by default ~/.local/share/vorvel.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export LANG="${LANG:-C.UTF-8}"

"$root/scripts/install-packages.sh"
if [[ -x "$root/scripts/start-cups.sh" ]] && [[ $(id -u) -eq 0 ]]; then
    "$root/scripts/start-cups.sh"
fi
"$root/scripts/build.sh" vorvel

folder="${VORVEL_PROGRAM_FOLDER:-$HOME/.local/share/vorvel}"
mkdir -p "$folder"
program="${VORVEL_BUILD_DIR:-$root/build}/src/app/vorvel"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found: starting Vorvel on a virtual X display." >&2
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" --program-folder "$folder" "$@"
fi
exec "$program" --program-folder "$folder" "$@"
