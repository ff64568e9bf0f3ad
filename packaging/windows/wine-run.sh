#!/usr/bin/env bash
# Runs a program of the Windows build under wine: CTest's emulator for the
# cross-built tests, and the smoke test's way of starting the program.
# The DLLs are found through WINEPATH (Qt and libzip in the build's prefix,
# mingw-w64's runtime), the wine prefix is the build's own, and wine's own
# chatter is off.
set -euo pipefail
: "${TOBBELWERK_WIN_PREFIX:?the folder with the Windows Qt (set by build.sh)}"
: "${WINEPREFIX:?the wine prefix (set by build.sh)}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
windows_path() {
    local path="$1"
    printf 'Z:%s' "${path//\//\\}"
}
dirs=("$TOBBELWERK_WIN_PREFIX/bin" /usr/x86_64-w64-mingw32/lib /usr/lib/gcc/x86_64-w64-mingw32/12-posix)
winepath=""
for dir in "${dirs[@]}"; do
    winepath+="$(windows_path "$dir");"
done
export WINEPATH="${winepath%;}"
# A Qt test's report does not come through wine's console when CTest reads
# it from a pipe, so it is written to a file and shown from there.
program="${1:-}"
if [[ "$(basename "$program")" == tst_*.exe ]] && [[ " $* " != *" -o "* ]]; then
    report="$(mktemp)"
    status=0
    wine "$@" -o "$(windows_path "$report"),txt" || status=$?
    cat "$report"
    rm -f "$report"
    exit "$status"
fi
exec wine "$@"
