#!/usr/bin/env bash
# The real sound path: speech_check plays a round of an exercise screen
# through the real player into a private null sink, the sink is recorded, and
# the recording must hold exactly the expected clips, in order.
# Usage: run_speech_check.sh SPEECH_CHECK
set -euo pipefail
check="${1:?usage: run_speech_check.sh SPEECH_CHECK}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
rm -f "$PWD/speech_check_recording.raw" "$PWD/speech_check_expected.txt"
trap 'rm -rf "$work"' EXIT
status=0
bash "$here/with_pulse.sh" --record "$work/recording.raw" -- "$check" play "$work/expected.txt" || status=$?
[ "$status" -eq 0 ] || exit "$status"
status=0
"$check" match "$work/recording.raw" "$work/expected.txt" || status=$?
if [ "$status" -ne 0 ]; then
    # Kept for a look: s16le, 16 kHz, mono (play -t raw -r 16000 -e signed -b 16 -c 1 FILE).
    cp "$work/recording.raw" "$PWD/speech_check_recording.raw"
    cp "$work/expected.txt" "$PWD/speech_check_expected.txt"
    echo "recording kept in $PWD/speech_check_recording.raw" >&2
fi
exit "$status"
