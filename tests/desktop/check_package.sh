#!/bin/sh
# Builds the Debian package from the built tree (no rebuild), checks its fields and that
# unpacking it gives every desktop file:
#   check_package.sh BUILD_DIR SCRIPT_DIR
set -eu
build=$1
here=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack -G DEB failed"; }
set -- "$tmp"/out/corvane_*.deb
[ -f "$1" ] || fail "no package in $tmp/out"
deb=$1
dpkg-deb --field "$deb" Package | grep -qx corvane || fail "package name"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libc6 libstdc++6; do
    echo "$depends" | grep -q "$library" || fail "Depends lacks $library"
done
dpkg-deb --contents "$deb" | awk '{ print $NF }' | grep -q '^\./usr/bin/corvane$' ||
    fail "package lists no /usr/bin/corvane"
dpkg -x "$deb" "$tmp/root"
"$here/check_installed.sh" "$tmp/root"
