#!/usr/bin/env bash
# Reading the slowest theme the limits allow, for each kind of picture: as
# many entries of the largest picture of that kind as the pixels per theme
# let through, each decoded. Prints the time of one read and the peak memory
# of the process (a fresh process per run), median of N runs (default 3).
# Targets: at most 3 s and 200 MB for any file within the format's 20 MB.
# Usage: bench/worst_pictures.sh [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="${TOBBELWERK_BENCH_BUILD:-$root/build-bench}"
runs="${1:-3}"
# A new build folder is a Release build; an existing one (TOBBELWERK_BENCH_BUILD)
# keeps its type (RelWithDebInfo optimises the same).
type=()
[ -f "$build/CMakeCache.txt" ] || type=(-DCMAKE_BUILD_TYPE=Release)
cmake -S "$root" -B "$build" -DTOBBELWERK_BENCH=ON "${type[@]}" >/dev/null
cmake --build "$build" -j2 --target bench_themefile >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
kinds=(jpeg-baseline jpeg-progressive png-grey-interlaced png-palette png-colour png-16-bit)
# A progressive CMYK JPEG at its pixel limit (12.5 million), made by
# ImageMagick where it is installed: Qt writes no CMYK.
if command -v convert >/dev/null; then
    convert -size 3540x3540 xc:'rgb(120,160,100)' -colorspace CMYK -interlace JPEG -quality 90 "$work/cmyk.jpg"
    kinds+=(jpeg-progressive-cmyk)
fi
for kind in "${kinds[@]}"; do
    picture=()
    [ "$kind" = jpeg-progressive-cmyk ] && picture=("$work/cmyk.jpg")
    "$build/bench/bench_themefile" worst "$kind" "$work/$kind.spelthema" "${picture[@]}"
    : >"$work/figures"
    for _ in $(seq "$runs"); do
        "$build/bench/bench_themefile" read "$work/$kind.spelthema" >>"$work/figures"
    done
    grep -m1 '^result' "$work/figures"
    for key in read_ms peak_rss_mib; do
        grep "^$key " "$work/figures" | awk '{print $2}' | sort -n | awk -v key="$key" '
            { v[NR] = $1 }
            END { printf "  %-13s median %s (min %s, max %s, %d runs)\n", key, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
    done
done
