#!/usr/bin/env bash
# Drives the real program through the accessibility bus, as a screen reader
# would: starts a private display (Xvfb for X11, or a headless Weston for
# Wayland), a private D-Bus session with the AT-SPI bus, then runs
# walk.py, which finds the controls by their names and presses them.
#
# Usage: run_atspi.sh PROGRAM [xcb|wayland]
# Exit status 77 (skipped) only when the AT-SPI bus cannot be started here.
set -euo pipefail

# Other tests start X servers beside this one, and now and then the display
# this run was given stops answering under the program (the server's own
# log then shows nothing); such a run says so with status 75 and is run once
# more. Any other failure stands.
if [ -z "${TOBBELWERK_ATSPI_AGAIN:-}" ]; then
    status=0
    TOBBELWERK_ATSPI_AGAIN=1 bash "$0" "$@" || status=$?
    if [ "$status" -eq 75 ]; then
        echo "=== the display went away under the program; once more ===" >&2
        status=0
        TOBBELWERK_ATSPI_AGAIN=2 bash "$0" "$@" || status=$?
    fi
    exit "$status"
fi

program="$(realpath "${1:?usage: run_atspi.sh PROGRAM [xcb|wayland]}")"
platform="${2:-xcb}"
here="$(cd "$(dirname "$0")" && pwd)"

# Debian's python3 carries the pyatspi bindings, whatever python3 comes first
# in PATH.
python=/usr/bin/python3
if ! "$python" -c 'import pyatspi' 2>/dev/null; then
    echo "python3-pyatspi is not installed (tools/setup.sh installs it)" >&2
    exit 1
fi

work="$(mktemp -d)"
pids=()
cleanup() {
    local status=$? pid
    if [ "$status" -ne 0 ] && [ -s "$work/xvfb.log" ]; then
        echo "--- Xvfb ---"
        tail -n 20 "$work/xvfb.log"
    fi >&2
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A runtime directory of our own: the Wayland socket and the AT-SPI bus
# live there.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

case "$platform" in
xcb)
    # Xvfb picks a free display number itself; another server starting at
    # the same moment (other tests run beside this one) can still take it,
    # so make sure it answers. -noreset: the
    # server stays as it is when a client leaves.
    for attempt in 1 2 3; do
        rm -f "$work/display"
        exec 3>"$work/display"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
        xvfb=$!
        exec 3>&-
        for _ in $(seq 100); do
            [ -s "$work/display" ] && break
            sleep 0.1
        done
        if [ -s "$work/display" ] && kill -0 "$xvfb" 2>/dev/null \
            && xdpyinfo -display ":$(head -n 1 "$work/display")" >/dev/null 2>&1; then
            pids+=("$xvfb")
            break
        fi
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
        rm -f "$work/display"
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; } >&2
    export DISPLAY=":$(head -n 1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
    ;;
wayland)
    command -v weston >/dev/null || { echo "weston is not installed (tools/setup.sh installs it)" >&2; exit 1; }
    weston --backend=headless-backend.so --socket=tobbelwerk-wayland --idle-time=0 \
        --width=1024 --height=768 >"$work/weston.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/tobbelwerk-wayland" ] && break
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/tobbelwerk-wayland" ] || { echo "weston did not start:"; cat "$work/weston.log"; exit 1; } >&2
    export WAYLAND_DISPLAY=tobbelwerk-wayland
    export QT_QPA_PLATFORM=wayland
    # What the program asks of the compositor, for the checks of walk.py.
    export WAYLAND_DEBUG=client
    ;;
*)
    echo "unknown platform: $platform" >&2
    exit 2
    ;;
esac

# Qt talks to the AT-SPI bus whenever it is there, without a screen reader
# having asked for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0

dbus-run-session -- bash -s "$program" "$python" "$here/walk.py" "$work" <<'SESSION'
set -uo pipefail
program="$1"; python="$2"; walk="$3"; work="$4"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
launcher=$!
for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done
if ! dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1; then
    echo "SKIP: the AT-SPI bus did not start here:"
    cat "$work/atspi.log"
    kill "$launcher" 2>/dev/null
    exit 77
fi
"$python" "$walk" "$program" "$work"
status=$?
if [ "$status" -ne 0 ] && [ -n "${DISPLAY:-}" ] && ! xdpyinfo >/dev/null 2>&1; then
    echo "--- display $DISPLAY does not answer any more ---"
    status=75
fi
kill "$launcher" 2>/dev/null
wait "$launcher" 2>/dev/null
exit $status
SESSION
