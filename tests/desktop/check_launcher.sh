#!/bin/sh
# The installed launcher, with a stand-in for the program that records where it was started
# and what it was given:
#   check_launcher.sh LAUNCHER
set -eu
launcher=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/usr/bin" "$tmp/usr/libexec/corvane" "$tmp/home" "$tmp/work dir/sub" "$tmp/links"
cp "$launcher" "$tmp/usr/bin/corvane"
cat >"$tmp/usr/libexec/corvane/corvane" <<'STUB'
#!/bin/sh
{ pwd; for a in "$@"; do printf '%s\n' "$a"; done; } >"$STUB_OUT"
STUB
chmod +x "$tmp/usr/bin/corvane" "$tmp/usr/libexec/corvane/corvane"
ln -s "$tmp/usr/bin/corvane" "$tmp/links/corvane"
export STUB_OUT="$tmp/out"
work="$tmp/work dir"

expect() { # what the stand-in wrote, one line each
    printf '%s\n' "$@" >"$tmp/expected"
    diff "$tmp/expected" "$STUB_OUT" >&2 || fail "$case"
    rm -f "$STUB_OUT"
}

case="no data folder yet: ~/Corvane is made; relative names are taken from the caller"
(cd "$work" && HOME="$tmp/home" CORVANE_DATA= "$tmp/usr/bin/corvane" \
    'Épargne 2024.cor' /abs/x.cor 'sub/y.cor' '-style.cor' '')
[ -d "$tmp/home/Corvane" ] || fail "$case: no ~/Corvane"
expect "$tmp/home/Corvane" "$work/Épargne 2024.cor" /abs/x.cor "$work/sub/y.cor" \
    "$work/-style.cor"

case="CORVANE_DATA names the folder, relative to the caller; started through a link"
(cd "$work" && HOME="$tmp/home" CORVANE_DATA='data/é $x' "$tmp/links/corvane")
[ -d "$work/data/é \$x" ] || fail "$case: data folder not made"
expect "$work/data/é \$x"

case="no arguments, folder already there"
(cd / && HOME="$tmp/home" "$tmp/usr/bin/corvane")
expect "$tmp/home/Corvane"

case="a data folder that cannot be made stops before the program starts"
: >"$tmp/file"
if (HOME="$tmp/home" CORVANE_DATA="$tmp/file/data" "$tmp/usr/bin/corvane" 2>/dev/null); then
    fail "$case: launcher succeeded"
fi
[ ! -e "$STUB_OUT" ] || fail "$case: program started"
echo "launcher ok"
