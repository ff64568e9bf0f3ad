#!/usr/bin/env bash
# Runs a command with a private PulseAudio sound server whose only output is
# a null sink "ci" in the clips' own format (16 kHz, mono, 16-bit), so that
# what the program plays can be recorded sample for sample.
# Usage: with_pulse.sh [--record FILE] -- COMMAND [ARGS...]
# With --record, FILE receives the raw samples (s16le, 16 kHz, mono) that
# reached the sink while COMMAND ran. Exit status: COMMAND's, or 77 when the
# sound server's programs are not installed.
set -euo pipefail

record=""
while [ $# -gt 0 ]; do
    case "$1" in
        --record) record="$2"; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: with_pulse.sh [--record FILE] -- COMMAND..." >&2; exit 2; }
for tool in pulseaudio pactl pacat parec; do
    command -v "$tool" >/dev/null || { echo "with_pulse.sh: $tool is not installed" >&2; exit 77; }
done

work="$(mktemp -d)"
helpers=()
cleanup() {
    local pid
    for pid in "${helpers[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -f "$XDG_RUNTIME_DIR/pulse/pid" ]; then
        pid="$(cat "$XDG_RUNTIME_DIR/pulse/pid")"
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
unset DBUS_SESSION_BUS_ADDRESS

pulseaudio --daemonize=yes -n --exit-idle-time=-1 --use-pid-file=yes \
    --log-target="file:$work/pulse.log" \
    --load="module-native-protocol-unix auth-anonymous=1" \
    --load="module-null-sink sink_name=ci rate=16000 channels=1 format=s16le" 2>>"$work/pulse.log" || {
    echo "with_pulse.sh: the sound server did not start:" >&2
    cat "$work/pulse.log" >&2
    exit 1
}
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl info >/dev/null 2>&1 || { echo "with_pulse.sh: the sound server does not answer" >&2; exit 1; }
pactl set-default-sink ci

if [ -n "$record" ]; then
    # An idle null sink runs ahead of the clock; a silent stream keeps it
    # playing in step, and recording starts only once samples flow.
    pacat -p -d ci --latency-msec=10 --raw --rate=16000 --channels=1 --format=s16le /dev/zero &
    helpers+=($!)
    parec -d ci.monitor --rate=16000 --channels=1 --format=s16le --raw --latency-msec=10 >"$record" &
    helpers+=($!)
    for _ in $(seq 200); do
        [ "$(stat -c %s "$record")" -gt 3200 ] && break
        sleep 0.02
    done
fi

status=0
"$@" || status=$?
if [ -n "$record" ]; then
    # What is still on its way from the sink to the recorder.
    sleep 0.5
fi
exit "$status"
