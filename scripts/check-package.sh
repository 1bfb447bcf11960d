#!/bin/bash
# Proves the package on this machine (CI, as root): installs the .deb that
# package.sh made, runs the installed /usr/bin/vorvel as an ordinary user
# (--version, and an export of a small roster with no --program-folder, whose
# PDFs are read back and whose state must land in that user's
# ~/.local/share/vorvel), then purges the package and checks that nothing of
# it is left outside the user's home.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORVEL_BUILD_DIR:-$root/build}"
user="${VORVEL_CHECK_USER:-vorvel-check}"
fail() {
    echo "check-package: $*" >&2
    exit 1
}

deb=$(ls "$build"/vorvel_*_amd64.deb)
version=$(dpkg-deb --field "$deb" Version)
export DEBIAN_FRONTEND=noninteractive
(cd "$build" && apt-get install -y ./"$(basename "$deb")")
files=$(dpkg -L vorvel)
[[ -x /usr/bin/vorvel ]] || fail "no /usr/bin/vorvel"

# A new user each time: a home with nothing in it yet.
if id "$user" >/dev/null 2>&1; then
    userdel --remove "$user" 2>/dev/null || true
fi
useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
uid=$(id -u "$user")
as_user() {
    (cd "$home" && runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin \
        LANG=C.UTF-8 XDG_RUNTIME_DIR="/tmp/vorvel-runtime-$uid" "$@")
}
as_user mkdir -p -m 700 "/tmp/vorvel-runtime-$uid"

said=$(as_user vorvel --version)
[[ "$said" == "vorvel $version" ]] || fail "vorvel --version says '$said', the package is $version"

# A roster of two and an OpenDocument template, made as the user.
work="$home/check"
as_user mkdir -p "$work"
as_user tee "$work/名册.csv" >/dev/null <<'CSV'
班级,姓名
三年级(2)班,张伟
四年级(1)班,Li Na
CSV
as_user tee "$work/奖状.fodt" >/dev/null <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text><text:p>奖状</text:p><text:p>|1| 的 |2| 同学</text:p></office:text></office:body>
</office:document>
FODT
as_user soffice --headless "-env:UserInstallation=file://$work/convert-profile" --convert-to odt --outdir "$work" \
    "$work/奖状.fodt" >/dev/null
[[ -s "$work/奖状.odt" ]] || fail "the template was not made"

as_user vorvel export --roster "$work/名册.csv" --template "$work/奖状.odt" --out "$work/pdf" \
    || fail "vorvel export ended with status $?"

# The program's office keeps running for the next run. Asked to end as a
# session's end would (so it tidies its temporary files and pipes away);
# whatever of the user's is still running then is ended.
as_user python3 - "$(cat "$home/.cache/vorvel/office-pipe")" <<'PY' || true
import sys
import uno
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
office = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % sys.argv[1])
desktop = office.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", office)
try:
    desktop.terminate()
except Exception:
    pass  # the bridge goes with the office
PY
users_processes() {
    for entry in /proc/[0-9]*; do
        [[ $(stat -c %u "$entry" 2>/dev/null) == "$uid" ]] && echo "${entry#/proc/}"
    done
    return 0
}
for _ in $(seq 100); do
    [[ -z "$(users_processes)" ]] && break
    sleep 0.2
done
for pid in $(users_processes); do
    kill "$pid" 2>/dev/null || true
done

mapfile -t pdfs < <(find "$work/pdf" -name '*.pdf')
((${#pdfs[@]} == 2)) || fail "expected 2 PDFs, found ${#pdfs[@]}"
text=$(for pdf in "${pdfs[@]}"; do pdftotext "$pdf" -; done)
for line in "三年级(2)班 的 张伟 同学" "四年级(1)班 的 Li Na 同学"; do
    grep -qF "$line" <<<"$text" || fail "no PDF says '$line': $text"
done
state="$home/.local/share/vorvel"
[[ -d "$state/打印记录" ]] || fail "no state in $state"
copies=$(find "$state/打印记录" -type f | wc -l)
((copies == 2)) || fail "expected 2 copies in $state/打印记录, found $copies"
[[ $(stat -c %U "$state") == "$user" ]] || fail "$state is not the user's"
echo "check-package: $user ran vorvel $version: 2 PDFs right, state in $state"

apt-get purge -y vorvel
status=$(dpkg-query -W -f='${db:Status-Status}' vorvel 2>/dev/null || true)
[[ -z "$status" || "$status" == not-installed ]] || fail "dpkg still has vorvel: $status"
left=()
while IFS= read -r path; do
    [[ -e "$path" && ! -d "$path" ]] && left+=("$path")
done <<<"$files"
((${#left[@]} == 0)) || fail "left after purge: ${left[*]}"
rm -rf "/tmp/vorvel-runtime-$uid"
# The Java VM the office starts keeps an empty folder of its own per user in
# /tmp (hsperfdata_<user>); it holds nothing once the office has ended.
rmdir "/tmp/hsperfdata_$user" 2>/dev/null || true
stray=$(find / \( -path /proc -o -path /sys -o -path /dev -o -path "$home" -o -path "$root" \) -prune -o \
    -user "$user" -print 2>/dev/null || true)
[[ -z "$stray" ]] || fail "left outside $home: $stray"
echo "check-package: purged; nothing of vorvel left outside $home"
