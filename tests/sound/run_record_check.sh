#!/usr/bin/env bash
# The real recorder: no microphone without a sound server; none either on a
# server whose only source is the monitor of its null sink; then a sine
# source of 440 Hz as the default source, recorded and measured.
# Usage: run_record_check.sh RECORD_CHECK
set -euo pipefail
check="${1:?usage: run_record_check.sh RECORD_CHECK}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== no sound server"
PULSE_SERVER="unix:$work/no-server-here" XDG_RUNTIME_DIR="$work" timeout 30 "$check" missing

echo "== a server with only a monitor, then a sine source"
# shellcheck disable=SC2016
bash "$here/with_pulse.sh" -- bash -euc '
    echo "default source: $(pactl get-default-source)"
    timeout 30 "$1" missing
    pactl load-module module-sine-source source_name=mikrofoon rate=16000 frequency=440 >/dev/null
    pactl set-default-source mikrofoon
    echo "default source: $(pactl get-default-source)"
    timeout 60 "$1" tone 440
' run_record_check "$check"
