#!/usr/bin/env bash
# Builds every fuzz target with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# as scripts/fuzz does (without optimisation or debug information, which only cost time here),
# then runs each once over its seed corpus: the fuzz build keeps building with the compiler it
# needs, not only with the one the other tests use.
#   tests/fuzz/clang_build.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
command -v clang++ >/dev/null || {
    echo "clang++ is missing (scripts/setup installs clang and libclang-rt-dev)" >&2
    exit 1
}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF \
    "${launcher[@]}" >/dev/null
targets=()
for dir in "$src"/tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
cmake --build "$build" --target "${targets[@]/#/fuzz_}"
for target in "${targets[@]}"; do
    # -runs=0: every input of the corpus once, nothing new.
    "$build/tests/fuzz/fuzz_$target" -runs=0 "$src/tests/fuzz/corpus/$target" 2>"$build/$target.log" ||
        { cat "$build/$target.log" >&2; echo "fuzz_$target failed on its corpus" >&2; exit 1; }
    echo "fuzz_$target: $(ls "$src/tests/fuzz/corpus/$target" | wc -l) seeds"
done
