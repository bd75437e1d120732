#!/bin/sh
# Checks an installed tree (ROOT/usr/...) for every file the desktop needs and validates them:
#   check_installed.sh ROOT
set -eu
root=$1
usr=$root/usr
id=io.github.corvane.Corvane
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$usr/bin/corvane" ] || fail "no launcher bin/corvane"
head -n 1 "$usr/bin/corvane" | grep -qx '#!/bin/sh' || fail "bin/corvane is not the launcher"
[ -x "$usr/libexec/corvane/corvane" ] || fail "no program libexec/corvane/corvane"
[ -f "$usr/share/doc/corvane/README.md" ] || fail "no README"
[ -x "$usr/bin/corvane-cli" ] || fail "no bin/corvane-cli"
"$usr/bin/corvane-cli" --version | grep -q '^corvane-cli ' || fail "corvane-cli does not run"
for page in corvane corvane-cli; do
    file=$usr/share/man/man1/$page.1.gz
    [ -f "$file" ] || fail "no manual page $page.1.gz"
    # groff must format it without a warning; the exit codes are documented.
    warnings=$(zcat "$file" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1) ||
        fail "$page.1 does not format"
    [ -z "$warnings" ] || fail "$page.1: $warnings"
done
zcat "$usr/share/man/man1/corvane-cli.1.gz" | grep -q '^\.SH EXIT STATUS' ||
    fail "corvane-cli.1 documents no exit codes"
grep -qx 'License: GPL-3.0-or-later' "$usr/share/doc/corvane/copyright" || fail "no copyright file"

desktop=$usr/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
for line in 'Name=Corvane' 'GenericName=Checkbook Register' 'Categories=Office;Finance;' \
    'MimeType=application/x-corvane-account;' 'Exec=corvane %f' "Icon=$id"; do
    grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
done

metainfo=$usr/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo"
appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "metainfo names no GPL-3.0-or-later"
# The tree as a whole: the metainfo's desktop entry and icon must be there.
appstreamcli validate-tree --no-net "$root" || fail "installed tree does not validate"

# The MIME package compiles, and the database then knows ".cor" files and their first line.
mime=$(mktemp -d)
trap 'rm -rf "$mime"' EXIT
mkdir "$mime/packages"
cp "$usr/share/mime/packages/$id.xml" "$mime/packages/" || fail "no MIME package"
update-mime-database "$mime" 2>/dev/null || fail "MIME package does not compile"
grep -qxF '50:application/x-corvane-account:*.cor' "$mime/globs2" || fail "no *.cor glob"
grep -qF '[50:application/x-corvane-account]' "$mime/magic" || fail "no magic"
grep -qxF 'application/x-corvane-account text/plain' "$mime/subclasses" || fail "no subclass"

# Every icon at the size its folder names.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for size in 16 22 24 32 48 64 128 256; do
    for icon in apps/$id mimetypes/application-x-corvane-account; do
        file=$usr/share/icons/hicolor/${size}x$size/$icon.png
        [ -f "$file" ] || fail "no $file"
        [ "$(png_size "$file")" = "${size}x$size" ] || fail "$file is $(png_size "$file")"
    done
done
# And scalable, as whole-pixel squares of the same drawing.
for icon in apps/$id mimetypes/application-x-corvane-account; do
    file=$usr/share/icons/hicolor/scalable/$icon.svg
    [ -f "$file" ] || fail "no $file"
    grep -q '<svg .*viewBox="0 0 32 32"' "$file" || fail "$file is not a 32 by 32 drawing"
    grep -q '<rect ' "$file" || fail "$file draws nothing"
done
echo "installed tree complete: $root"
