#!/usr/bin/env bash
# Import of a theme of 19 phone photos of 12 megapixels: makes the theme file
# once, then imports it N times (default 5), each in a fresh process, and
# prints the median and the spread of the time and of the peak memory. cpu_ms
# is the process's whole CPU time (start-up included), which a loaded machine
# does not stretch as it does the wall time.
# Usage: bench/themefile.sh [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
runs="${1:-5}"
cmake -S "$root" -B "$build" -DTOBBELWERK_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target bench_themefile >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
"$build/bench/bench_themefile" make "$work/uitstapje.spelthema"
for _ in $(seq "$runs"); do
    "$build/bench/bench_themefile" import "$work/uitstapje.spelthema" >>"$work/figures"
done
grep -m1 '^picture' "$work/figures"
grep -m1 '^saved_mib' "$work/figures"
grep -m1 '^voices' "$work/figures"
for key in import_ms cpu_ms voice_cpu_ms peak_rss_mib rss_before_mib; do
    grep "^$key " "$work/figures" | awk '{print $2}' | sort -n | awk -v key="$key" '
        { v[NR] = $1 }
        END { printf "%-15s median %s (min %s, max %s, %d runs)\n", key, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
done
