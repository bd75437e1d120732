#!/bin/sh
# cmake --install of the built tree into a temporary root, then the files are checked:
#   check_install_tree.sh BUILD_DIR SCRIPT_DIR
set -eu
build=$1
here=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/usr" >/dev/null
"$here/check_installed.sh" "$tmp"
