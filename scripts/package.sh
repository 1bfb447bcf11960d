#!/bin/bash
# Builds the Debian package vorvel_<version>_amd64.deb into the build folder
# and checks it: lintian with no error, the desktop entry and the AppStream
# metainfo valid. Installs what it needs first (as root, like the others).
# The program is built in the build folder (the one test.sh uses, made when
# missing): CPack packs what the install rules name, stripped, with the
# Depends of the libraries it links from dpkg-shlibdeps.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORVEL_BUILD_DIR:-$root/build}"
export LANG="${LANG:-C.UTF-8}"

"$root/scripts/install-packages.sh"
"$root/scripts/install-packages.sh" "$root/scripts/package-tools.txt"
"$root/scripts/build.sh" vorvel vorvel_documents

cd "$build"
rm -f vorvel_*_amd64.deb
cpack -G DEB
deb=$(ls vorvel_*_amd64.deb)

# The desktop files as the package installs them.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
lintian --fail-on error "$deb"

dpkg-deb --field "$deb" Package Version Depends Recommends
echo "package: $build/$deb"
