#!/usr/bin/env bash
# Without a sound server the program stays silent: the same round as the
# real-sound check finishes, ends with status 0 and prints at most one line.
# Usage: run_without_server.sh SPEECH_CHECK
set -euo pipefail
check="${1:?usage: run_without_server.sh SPEECH_CHECK}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export PULSE_SERVER="unix:$work/no-server-here"
# Only the program's own words count: Qt's notes about the offscreen
# platform (it cannot raise windows) are no output of the program.
export XDG_RUNTIME_DIR="$work" QT_LOGGING_RULES="default.warning=false"
status=0
timeout 60 "$check" play "$work/expected.txt" 2>"$work/stderr" || status=$?
cat "$work/stderr" >&2
[ "$status" -eq 0 ] || { echo "FAIL: status $status (124: it hung)" >&2; exit 1; }
lines="$(wc -l <"$work/stderr")"
[ "$lines" -le 1 ] || { echo "FAIL: $lines lines on stderr" >&2; exit 1; }
echo "ok: silent, status 0, $lines line(s) on stderr"
