#!/usr/bin/env bash
# Builds the program and the benchmarks (Release, in build-bench/) and runs
# every benchmark, printing the table. Options go to harness.py, e.g.
#   bench/run.sh --runs 7
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
# The same set-up as run.sh and test.sh: Debian packages and artwork.
source "$root/tools/setup.sh"
tobbelwerk_install_packages
tobbelwerk_install_art_packages
cmake -S "$root" -B "$build" -DTOBBELWERK_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target tobbelwerk bare_window bench_exercise xprobe bench_worksheet >/dev/null
exec python3 "$here/harness.py" --build "$build" "$@"
