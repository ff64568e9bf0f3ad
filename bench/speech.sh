#!/usr/bin/env bash
# Speech benchmarks: press -> sound latency and idle after speaking
# (bench_speech, against a private null sink), and the program's size.
# Usage: bench/speech.sh [BUILD_DIR]   (default build-bench, built Release
# with -DTOBBELWERK_BENCH=ON by bench/run.sh or by hand)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
cmake --build "$build" --target bench_speech tobbelwerk >/dev/null
# Recording (and thrown away) only for the silent stream that keeps the null
# sink in step with the clock.
recording="$(mktemp)"
trap 'rm -f "$recording"' EXIT
QT_QPA_PLATFORM=offscreen bash "$root/tests/sound/with_pulse.sh" --record "$recording" -- "$build/bench/bench_speech"
strip -o "$build/tobbelwerk.stripped" "$build/tobbelwerk"
echo "program size: $(stat -c %s "$build/tobbelwerk.stripped") bytes stripped"
echo "libraries linked at start: $(ldd "$build/tobbelwerk" | wc -l) ($(ldd "$build/tobbelwerk" | grep -c pulse || true) of them PulseAudio)"
