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
contents=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
for file in /usr/bin/corvane /usr/bin/corvane-cli /usr/share/man/man1/corvane.1.gz \
    /usr/share/man/man1/corvane-cli.1.gz /usr/share/doc/corvane/copyright \
    /usr/share/doc/corvane/changelog.Debian.gz; do
    echo "$contents" | grep -qx ".$file" || fail "package lists no $file"
done
# Debian's own checker: no error and no warning (an override in the package must say why).
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian.log" 2>&1 ||
        { cat "$tmp/lintian.log" >&2; fail "lintian reports errors or warnings"; }
    cat "$tmp/lintian.log"
else
    fail "lintian is not installed (scripts/setup installs it)"
fi
# The changelog names the package's version.
version=$(dpkg-deb --field "$deb" Version)
dpkg -x "$deb" "$tmp/root"
zcat "$tmp/root/usr/share/doc/corvane/changelog.Debian.gz" | head -n 1 |
    grep -q "^corvane ($version) " || fail "changelog does not start with version $version"
grep -qx 'License: GPL-3.0-or-later' "$tmp/root/usr/share/doc/corvane/copyright" ||
    fail "copyright names no GPL-3.0-or-later"
"$here/check_installed.sh" "$tmp/root"
