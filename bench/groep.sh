#!/usr/bin/env bash
# The class with a long history: 30 children x 2,000 checks (made once by
# bench_groep generate), then the overview and the export N times each
# (default 5), each in a fresh process; prints the median and the spread of
# time and peak memory, and the GUI thread's cost of a record while every
# write to the folder takes 200 ms; then "Wie ben jij?" shown after the
# click, a check's record through the screens' road and the teacher's
# window, with the same class. cpu_ms is the process's whole CPU time
# (start-up included), which a loaded machine does not stretch.
# Usage: bench/groep.sh [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
runs="${1:-5}"
cmake -S "$root" -B "$build" -DTOBBELWERK_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target bench_groep bench_groepwindow >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench="$build/bench/bench_groep"
"$bench" generate "$work/klas"
du -sh "$work/klas" | awk '{print "class folder " $1}'
for _ in $(seq "$runs"); do
    "$bench" overview "$work/klas" | sed 's/^peak_rss_mib/overview_peak_rss_mib/; s/^cpu_ms/overview_cpu_ms/' >>"$work/figures"
    "$bench" export "$work/klas" "$work/uit.csv" | sed 's/^peak_rss_mib/export_peak_rss_mib/; s/^cpu_ms/export_cpu_ms/' >>"$work/figures"
done
grep -m1 '^records' "$work/figures"
grep -m1 '^export_rows' "$work/figures"
grep -m1 '^export_mib' "$work/figures"
for key in overview_ms overview_cpu_ms overview_peak_rss_mib export_ms export_cpu_ms export_peak_rss_mib; do
    grep "^$key " "$work/figures" | awk '{print $2}' | sort -n | awk -v key="$key" '
        { v[NR] = $1 }
        END { printf "%-22s median %s (min %s, max %s, %d runs)\n", key, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
done
"$bench" pick "$work/klas"
"$bench" record "$work/klas"
# A class over every bound on the results (40 MiB of short records, one
# child with 80 MiB more): what reading keeps, read and exported.
"$bench" generate-full "$work/vol"
for _ in $(seq "$runs"); do
    "$bench" export "$work/vol" "$work/vol.csv" | sed 's/^/full_/' >>"$work/full"
done
grep -m1 '^full_export_rows' "$work/full"
for key in full_export_ms full_cpu_ms full_peak_rss_mib; do
    grep "^$key " "$work/full" | awk '{print $2}' | sort -n | awk -v key="$key" '
        { v[NR] = $1 }
        END { printf "%-22s median %s (min %s, max %s, %d runs)\n", key, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
done
# The class on screen (offscreen: the program's own work, without an X server's).
window_bench="$build/bench/bench_groepwindow"
QT_QPA_PLATFORM=offscreen "$window_bench" wiebenjij "$work/klas"
QT_QPA_PLATFORM=offscreen "$window_bench" record "$work/klas"
QT_QPA_PLATFORM=offscreen "$window_bench" window "$work/klas"
