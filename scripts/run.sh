#!/bin/bash
# Sets up what is missing on a Debian 12 machine, builds Vorvel and starts it.
# Run as root through sudo, it installs packages and starts the print system
# as root, builds as the owner of the checkout and starts the program as the
# desktop user who called it, so nothing in that user's home becomes root's.
# The program keeps its state in ~/.local/share/vorvel of whoever runs it
# ($VORVEL_PROGRAM_FOLDER or --program-folder DIR for another folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORVEL_BUILD_DIR:-$root/build}"
export LANG="${LANG:-C.UTF-8}"

home_of() { getent passwd "$1" | cut -d: -f6; }

"$root/scripts/install-packages.sh"
if [[ -x "$root/scripts/start-cups.sh" ]] && [[ $(id -u) -eq 0 ]]; then
    "$root/scripts/start-cups.sh"
fi

# The build belongs to whoever owns the checkout (and an existing build folder).
owner=$(stat -c %U "$root")
if [[ $(id -u) -eq 0 && "$owner" != root && ( ! -e "$build" || $(stat -c %U "$build") == "$owner" ) ]]; then
    runuser -u "$owner" -- env HOME="$(home_of "$owner")" "$root/scripts/build.sh" vorvel
else
    "$root/scripts/build.sh" vorvel
fi

launch=("$build/src/app/vorvel" "$@")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found: starting Vorvel on a virtual X display." >&2
    launch=(xvfb-run -a -s "-screen 0 1280x800x24" "${launch[@]}")
fi

# Root through sudo: the program is the desktop user's, with their home and
# their session's display.
user="${SUDO_USER:-}"
if [[ $(id -u) -ne 0 || -z "$user" || "$user" == root ]]; then
    exec "${launch[@]}"
fi
uid=$(id -u "$user")
session=(HOME="$(home_of "$user")" USER="$user" LOGNAME="$user" PATH=/usr/local/bin:/usr/bin:/bin LANG="$LANG")
for name in DISPLAY WAYLAND_DISPLAY XAUTHORITY VORVEL_PROGRAM_FOLDER LC_ALL; do
    [[ -n "${!name:-}" ]] && session+=("$name=${!name}")
done
if [[ -d "/run/user/$uid" ]]; then
    session+=(XDG_RUNTIME_DIR="/run/user/$uid")
    [[ -S "/run/user/$uid/bus" ]] && session+=(DBUS_SESSION_BUS_ADDRESS="unix:path=/run/user/$uid/bus")
fi
exec runuser -u "$user" -- env -i "${session[@]}" "${launch[@]}"
