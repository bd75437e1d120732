#!/usr/bin/env bash
# corvane-cli register beside ledger and hledger on the same entries, and beside a minimal
# C++ register (bench/register_baseline.cpp), in one run:
#   bench/cli_vs_ledger.sh [ENTRIES] [BUILD_DIR]
# Makes a synthetic account of ENTRIES (1000000 by default) with the release build's
# make_account, exports it as a ledger journal with corvane-cli first, then times each
# program's register (output to /dev/null) with hyperfine, and prints the ratios of their
# mean times and of their CPU times (user + system, from /usr/bin/time).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
entries=${1:-1000000}
build=${2:-$root/build-release}
for tool in hyperfine ledger hledger /usr/bin/time; do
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

# The slow ones run fewer times; every command's output goes to /dev/null.
hyperfine --style basic --export-json "$work/times.json" --warmup 1 --runs 5 \
    -n corvane-cli "$cli register $account" \
    -n baseline "$build/bench/register_baseline $account" \
    --output=null
hyperfine --style basic --export-json "$work/slow.json" --runs 2 \
    -n ledger "ledger -f $work/bench.journal reg" \
    -n hledger "hledger -f $work/bench.journal reg" \
    --output=null

cpu() { # user + system seconds of one run
    /usr/bin/time -f '%U %S' -o "$work/cpu" "$@" >/dev/null
    awk '{ print $1 + $2 }' "$work/cpu"
}
best_cpu() { # the least of three runs
    local best=
    for _ in 1 2 3; do
        local t
        t=$(cpu "$@")
        best=$(awk -v a="$t" -v b="$best" 'BEGIN { print (b == "" || a < b) ? a : b }')
    done
    echo "$best"
}
cli_cpu=$(best_cpu "$cli" register "$account")
base_cpu=$(best_cpu "$build/bench/register_baseline" "$account")
ledger_cpu=$(cpu ledger -f "$work/bench.journal" reg)
hledger_cpu=$(cpu hledger -f "$work/bench.journal" reg)

python3 - "$work/times.json" "$work/slow.json" "$cli_cpu" "$base_cpu" "$ledger_cpu" \
    "$hledger_cpu" <<'PY'
import json, sys
mean = {}
for path in sys.argv[1:3]:
    for r in json.load(open(path))["results"]:
        mean[r["command"]] = r["mean"]
cpu = dict(zip(["corvane-cli", "baseline", "ledger", "hledger"], map(float, sys.argv[3:7])))
print()
print("%-12s %12s %12s" % ("", "mean wall s", "CPU s"))
for name in ["corvane-cli", "baseline", "ledger", "hledger"]:
    print("%-12s %12.3f %12.3f" % (name, mean[name], cpu[name]))
print()
print("ledger reg / corvane-cli register (wall):   %7.1f  (at least 60)" %
      (mean["ledger"] / mean["corvane-cli"]))
print("hledger reg / corvane-cli register (wall):  %7.1f" % (mean["hledger"] / mean["corvane-cli"]))
print("corvane-cli CPU / baseline CPU:             %7.2f  (at most 1)" %
      (cpu["corvane-cli"] / cpu["baseline"]))
PY
