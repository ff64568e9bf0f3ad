#!/usr/bin/env bash
# Counts the instructions of one start (until the first frame is drawn) of
# Tobbelwerk and of the bare window under callgrind, on a private Xvfb with
# openbox as harness.py uses. Needs a build with -DTOBBELWERK_BENCH=ON and
# the targets startup_once and startup_once_bare:
#   bench/callgrind_startup.sh build-bench [out-dir]
# Prints the total for each; the profiles stay in out-dir (default a fresh
# temporary folder) for callgrind_annotate.
set -e
build=$(cd "${1:?usage: $0 <build-dir> [out-dir]}" && pwd)
out=${2:-$(mktemp -d -t tobbelwerk-callgrind-XXXXXX)}
mkdir -p "$out"

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
read -r -u "$fd" number
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$(mktemp -d -t tobbelwerk-runtime-XXXXXX)
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null; wait $wm $xvfb 2>/dev/null || true' EXIT
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do sleep 0.05; done

for program in startup_once_bare startup_once; do
    # A first start fills the caches (fontconfig's among them), as in harness.py.
    "$build/bench/$program" >/dev/null 2>&1
    valgrind --tool=callgrind --callgrind-out-file="$out/$program.out" \
        "$build/bench/$program" >/dev/null 2>"$out/$program.log"
    total=$(grep -m1 -E '^(summary|totals):' "$out/$program.out" | awk '{print $2}')
    printf '%-20s %6.1f M instructions\n' "$program" "$(echo "$total / 1000000" | bc -l)"
done
echo "profiles: $out"
