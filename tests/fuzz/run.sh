#!/usr/bin/env bash
# Builds the fuzzer of the theme file reader with clang and runs it for a
# bounded time over the seed corpus in tests/fuzz/corpus (which it does not
# change: new inputs go to a scratch folder). A crash leaves its input in
# build-fuzz/artifacts/ and fails the run. So does an input that takes longer
# than 6 s (-timeout): the program reads any theme in 3 s, and this build
# runs under the sanitizers at about half that speed, so a slower input is a
# decode that is not bounded.
# Usage: tests/fuzz/run.sh [seconds, default 60] [build folder, default build-fuzz]
# The seeds are made by the theme file test:
#   build/tests/tst_themefile --write-corpus tests/fuzz/corpus
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-60}"
build="${2:-$root/build-fuzz}"

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j2 >/dev/null

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/artifacts"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/fuzz_themefile" \
    -max_total_time="$seconds" -timeout=6 -rss_limit_mb=2560 -max_len=1048576 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
    "$scratch" "$here/corpus"
