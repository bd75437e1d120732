#!/usr/bin/env bash
# corvane-cli register beside ledger and hledger on the same entries, and beside a minimal
# C++ register (bench/register_baseline.cpp), in one run:
#   bench/cli_vs_ledger.sh [ENTRIES] [BUILD_DIR]
# Makes a synthetic account of ENTRIES (1000000 by default) with the release build's
# make_account, exports it as a ledger journal with corvane-cli first, then times each
# program's register (output to /dev/null) with hyperfine, and prints the ratios of their wall
# times (the least of the runs) and of their CPU times (user + system).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
entries=${1:-1000000}
build=${2:-$root/build-release}
for tool in hyperfine ledger hledger python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup" >&2; exit 1; }
done
if [ ! -x "$build/src/corvane-cli" ] || [ ! -x "$build/bench/make_account" ] ||
    [ ! -x "$build/bench/register_baseline" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF \
        -DCORVANE_BENCH=ON >/dev/null
    cmake --build "$build" --target corvane-cli make_account register_baseline
fi
cli=$build/src/corvane-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
account=$work/bench.cor
"$build/bench/make_account" "$entries" "$account"
"$cli" export "$account" --format ledger -o "$work/bench.journal"
echo "account: $entries entries, $(du -h "$account" | cut -f1); journal: $(du -h "$work/bench.journal" | cut -f1)"

# The slow ones run fewer times; every command's output goes to /dev/null. hyperfine keeps
# each command's wall time and its user and system CPU time.
hyperfine --style basic --export-json "$work/fast.json" --warmup 1 --runs 5 --output=null \
    -n corvane-cli "$cli register $account" \
    -n baseline "$build/bench/register_baseline $account"
hyperfine --style basic --export-json "$work/ledger.json" --runs 2 --output=null \
    -n ledger "ledger -f $work/bench.journal reg"
hyperfine --style basic --export-json "$work/hledger.json" --runs 1 --output=null \
    -n hledger "hledger -f $work/bench.journal reg"

python3 - "$work/fast.json" "$work/ledger.json" "$work/hledger.json" <<'PY'
import json, sys
wall, cpu = {}, {}
for path in sys.argv[1:]:
    for r in json.load(open(path))["results"]:
        wall[r["command"]] = min(r["times"])
        cpu[r["command"]] = r["user"] + r["system"]
print()
print("%-12s %14s %14s" % ("", "least wall s", "mean CPU s"))
for name in ["corvane-cli", "baseline", "ledger", "hledger"]:
    print("%-12s %14.3f %14.3f" % (name, wall[name], cpu[name]))
print()
print("ledger reg / corvane-cli register (wall):   %7.1f  (at least 60)" %
      (wall["ledger"] / wall["corvane-cli"]))
print("hledger reg / corvane-cli register (wall):  %7.1f" % (wall["hledger"] / wall["corvane-cli"]))
print("ledger reg / corvane-cli register (CPU):    %7.1f" % (cpu["ledger"] / cpu["corvane-cli"]))
print("hledger reg / corvane-cli register (CPU):   %7.1f" % (cpu["hledger"] / cpu["corvane-cli"]))
print("corvane-cli CPU / baseline CPU:             %7.2f  (at most 1)" %
      (cpu["corvane-cli"] / cpu["baseline"]))
PY
