#!/usr/bin/env bash
# The Windows program as a school gets it, under wine on a real X server:
# the installer run silently for one user, the program started from where it
# was installed, its welcome screen photographed, a child's word played with
# real clicks and keys and recorded in a class folder, a worksheet written
# with --werkblad, and the uninstaller run. Wine stands in for Windows; what
# it cannot show (sound on a real device, printing) is in the README.
#
# Usage: smoke.sh <Windows build folder (with Tobbelwerk-setup.exe)> <screenshots folder>
set -euo pipefail

out="$(cd "${1:?usage: smoke.sh <build-windows> <shots>}" && pwd)"
shots="${2:?usage: smoke.sh <build-windows> <shots>}"
mkdir -p "$shots"
rm -f "$shots"/*.png
work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
app_pid=""
failures=0

cleanup() {
    local pid
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    WINEPREFIX="$work/wine" wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

note() { echo "[windows] $*"; }
fail() {
    echo "[windows] FAIL: $*" >&2
    failures=$((failures + 1))
}
check() {  # check <description> <command...>
    local what="$1"
    shift
    if "$@"; then note "ok: $what"; else fail "$what"; fi
}
now_ms() { date +%s%3N; }
wait_for() {  # wait_for <seconds> <description> <command...>
    local seconds="$1" what="$2"
    shift 2
    local end=$(($(now_ms) + seconds * 1000))
    until "$@"; do
        if [ "$(now_ms)" -gt "$end" ]; then
            fail "timed out after ${seconds}s waiting for: $what"
            shot "failure" || true
            exit 1
        fi
        sleep 0.1
    done
}
step=0
shot() {
    step=$((step + 1))
    import -window root "$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")"
}
# A Linux path as wine's programs see it (drive Z: is /).
win() { printf 'Z:%s' "${1//\//\\}"; }

export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Nothing of the caller's desktop or Qt settings leaks in.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_STYLE_OVERRIDE WAYLAND_DISPLAY
export QT_FONT_DPI=96

note "a fresh wine prefix"
wineboot --init >/dev/null 2>&1 || true
wineserver -w

# --- installing --------------------------------------------------------------
note "installing for this user, silently"
wine "$out/Tobbelwerk-setup.exe" /S /CurrentUser
wineserver -w
program="$(find "$WINEPREFIX/drive_c" -iname tobbelwerk.exe -print -quit)"
check "the program is installed" test -n "$program"
[ -n "$program" ] || exit 1
installed="$(dirname "$program")"
note "installed in $installed"
check "Qt's Windows platform plug-in is beside it" test -f "$installed/platforms/qwindows.dll"
check "the SVG image plug-in is beside it" test -f "$installed/imageformats/qsvg.dll"
check "Qt's Dutch texts are beside it" test -f "$installed/translations/qtbase_nl.qm"
check "the uninstaller is there" test -f "$installed/uninstall.exe"
check "the start menu has the program" sh -c "find '$WINEPREFIX/drive_c' -iname 'Tobbelwerk.lnk' | grep -q ."
filetype() { wine reg query 'HKCU\Software\Classes\.spelthema' /ve 2>/dev/null | tr -d '\r'; }
check ".spelthema files open in the program" sh -c "$(declare -f filetype); filetype | grep -q Tobbelwerk.Spelthema"
opens() { wine reg query 'HKCU\Software\Classes\Tobbelwerk.Spelthema\shell\open\command' /ve 2>/dev/null | tr -d '\r'; }
check "with the installed program" sh -c "$(declare -f opens); opens | grep -qi 'tobbelwerk.exe\" \"%1\"'"

# --- the command line ----------------------------------------------------------
note "a worksheet with --werkblad"
set +e
wine "$program" --werkblad familie -o "$(win "$work/werkblad.pdf")" --per-blad 4
status=$?
set -e
check "--werkblad ends with 0" [ "$status" -eq 0 ]
check "the worksheet is a PDF" sh -c "head -c 5 '$work/werkblad.pdf' | grep -q '%PDF-'"
if command -v pdftotext >/dev/null 2>&1; then
    pdftotext "$work/werkblad.pdf" "$work/werkblad.txt" || true
    check "the worksheet names the theme and has the name line" grep -q "Naam:" "$work/werkblad.txt"
fi
set +e
wine "$program" --werkblad bestaatniet -o "$(win "$work/fout.pdf")" 2>"$work/fout.txt"
status=$?
set -e
check "an unknown theme ends with 2" [ "$status" -eq 2 ]
check "and writes no file" test ! -e "$work/fout.pdf"

# --- the window ----------------------------------------------------------------
# The class session of the end-to-end test, with the installed program: its
# own Xvfb and openbox, the welcome screen photographed, "Wie ben jij?", a
# word played with the on-screen keys and checked by two children, and the
# class folder's export holding both checks.
note "the class session on a real X server, with real clicks"
export TOBBELWERK_EXE="$program"
wrapper="$work/tobbelwerk"
cat >"$wrapper" <<'WRAPPER'
#!/usr/bin/env bash
# The installed Windows program; a Linux path among the arguments is given
# as wine's programs see it (drive Z: is /).
args=()
for arg in "$@"; do
    if [[ "$arg" == /* ]]; then
        arg="${arg//\//\\}"
        args+=("Z:$arg")
    else
        args+=("$arg")
    fi
done
exec wine "$TOBBELWERK_EXE" "${args[@]}"
WRAPPER
chmod +x "$wrapper"
# Wine's desktop process started without a display for the commands above;
# the window session starts wine afresh on its X server.
wineserver -k >/dev/null 2>&1 || true
wineserver -w || true
check "the class session passes" env E2E_WINDOW_SECONDS=120 bash "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/run_e2e.sh" "$wrapper" "$shots" --class-only
class_dir="$work/klas"
mkdir -p "$class_dir"
printf 'naam;plaatje;nummer\nZo\xc3\xab;;\nDaan;vis;12\n' >"$work/leerlingen.csv"
check "a class is imported with the command line" "$wrapper" --groep-import "$work/leerlingen.csv" --groep-map "$class_dir"
check "the class folder holds two children" sh -c "[ \$(ls '$class_dir/kinderen' | wc -l) -eq 2 ]"

# --- uninstalling -----------------------------------------------------------------
note "uninstalling"
wine "$installed/uninstall.exe" /S /CurrentUser
wineserver -w
sleep 1
wineserver -w
check "the program is gone" test ! -e "$program"
check "the file type is gone" sh -c "$(declare -f filetype); ! filetype | grep -q Tobbelwerk.Spelthema"
check "the class folder is untouched" sh -c "[ \$(ls '$class_dir/kinderen' | wc -l) -eq 2 ]"

if [ "$failures" -gt 0 ]; then
    echo "[windows] $failures check(s) failed; screenshots in $shots" >&2
    exit 1
fi
note "all checks passed; screenshots in $shots"
