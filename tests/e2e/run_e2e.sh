#!/usr/bin/env bash
# End-to-end session of the real program in a real X server: its own Xvfb,
# Debian's openbox as window manager, input only as real X events through
# xdotool, and everything read back from screenshots and window properties.
#
# Usage: run_e2e.sh <path to tobbelwerk> <folder for the screenshots> [--no-window-manager|--class-only]
#
# With --no-window-manager the X server runs alone, as in a bare X session or
# a kiosk login, and a short session checks that the frame covers the screen.
#
# Every click goes to a place computed from the program's layout in twips
# (15 twips per pixel) and from the origins of the real windows, so nothing
# depends on where a screenshot happened to show something.
set -euo pipefail

program="${1:?usage: run_e2e.sh <tobbelwerk> <shots-dir>}"
shots="${2:?usage: run_e2e.sh <tobbelwerk> <shots-dir>}"
window_manager=openbox
[ "${3:-}" = "--no-window-manager" ] && window_manager=""
# --class-only: only the class session (the Windows program under wine runs
# this one; the program may then be a script that starts it, and
# E2E_WINDOW_SECONDS gives its first window longer than 20 seconds).
class_only=""
[ "${3:-}" = "--class-only" ] && class_only=yes

for tool in Xvfb openbox xdotool xprop xwininfo convert import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (./test.sh installs it)"
        exit 77
    fi
done

mkdir -p "$shots"
rm -f "$shots"/*.png
work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
app_pid=""

cleanup() {
    local pid
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

# --- the environment: nothing of the caller's desktop leaks in ---------------

unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_STYLE_OVERRIDE
unset WAYLAND_DISPLAY SESSION_MANAGER
export QT_FONT_DPI=96
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/config"  # openbox and Qt read Debian's defaults
export XDG_CACHE_HOME="$work/cache"
export XDG_DATA_HOME="$work/data"  # the teacher's own themes
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

failures=0
step=0

now_ms() { date +%s%3N; }

note() { echo "[e2e] $*"; }

# A numbered screenshot of the whole display, kept for a person to look at.
shot() {
    step=$((step + 1))
    local file
    file="$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")"
    import -window root "$file"
    last_shot="$file"
}

fail() {
    echo "[e2e] FAIL: $*" >&2
    failures=$((failures + 1))
}

abort() {
    echo "[e2e] FAIL: $*" >&2
    shot "failure" || true
    exit 1
}

check() {  # check <description> <command...>
    local what="$1"
    shift
    if "$@"; then
        note "ok: $what"
    else
        fail "$what"
    fi
}

# wait_for <seconds> <description> <command...>: polls the command.
wait_for() {
    local seconds="$1" what="$2"
    shift 2
    local end=$(($(now_ms) + seconds * 1000))
    until "$@"; do
        if [ "$(now_ms)" -gt "$end" ]; then
            abort "timed out after ${seconds}s waiting for: $what"
        fi
        sleep 0.05
    done
}

# Twips to whole pixels, to the nearest pixel, halves away from zero: the
# program's own rounding.
px() {
    awk -v t="$1" 'BEGIN { v = t / 15; if (v < 0) printf "%d", -int(-v + 0.5); else printf "%d", int(v + 0.5) }'
}

# The centring rule of the inner screens: (display - outer size) / 2 twips.
centred() {  # centred <display pixels> <outer twips>
    awk -v d="$1" -v o="$2" 'BEGIN { v = (d * 15 - o) / 2 / 15; printf "%d", int(v + 0.5) }'
}

# --- pixels ----------------------------------------------------------------

pixel_of() {  # pixel_of <png> <x> <y>  ->  r,g,b
    convert "${1}[1x1+$2+$3]" -depth 8 -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info:
}

same_colour() {  # same_colour r,g,b r,g,b (each channel within 3)
    awk -v a="$1" -v b="$2" 'BEGIN {
        split(a, x, ","); split(b, y, ",");
        for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < -3 || d > 3) exit 1 }
        exit 0 }'
}

# The colour at a point of the live display, from a fresh capture.
live_pixel() {
    import -window root -crop "1x1+$1+$2" "$work/probe.png"
    pixel_of "$work/probe.png" 0 0
}

pixel_is() {  # pixel_is <x> <y> <r,g,b>: on the display right now
    same_colour "$(live_pixel "$1" "$2")" "$3"
}

pixel_is_not() {
    ! same_colour "$(live_pixel "$1" "$2")" "$3"
}

shot_pixel_is() {  # shot_pixel_is <x> <y> <r,g,b>: on the last screenshot
    local got
    got="$(pixel_of "$last_shot" "$1" "$2")"
    if same_colour "$got" "$3"; then
        return 0
    fi
    echo "[e2e]   pixel ($1,$2) of $(basename "$last_shot") is $got, expected $3" >&2
    return 1
}

shot_pixel_is_not() {  # shot_pixel_is_not <x> <y> <r,g,b>: on the last screenshot
    ! same_colour "$(pixel_of "$last_shot" "$1" "$2")" "$3"
}

# Share (0..1) of the pixels of a rectangle that differ between two shots.
changed_share() {  # changed_share <before> <after> <x> <y> <w> <h> [mask rectangles x0,y0,x1,y1 ...]
    local before="$1" after="$2" x="$3" y="$4" w="$5" h="$6"
    shift 6
    local draw=()
    local m
    for m in "$@"; do
        draw+=(-draw "rectangle ${m}")
    done
    convert "$before" "$after" -compose difference -composite -fill black "${draw[@]}" \
        -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -threshold 2% \
        -format '%[fx:mean]' info:
}

# --- windows ---------------------------------------------------------------

win_geometry() {  # win_geometry <id>  ->  "x y width height" of its client area
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 }
        END { print x, y, w, h }'
}

win_mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
win_unmapped() { ! win_mapped "$1"; }
win_title() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
active_window() { xprop -root _NET_ACTIVE_WINDOW | awk '{ print $NF }'; }
# (No window is active for a moment while one closes: xprop then says so
# in words.)
is_active() {
    local active
    active="$(active_window)"
    [[ "$active" == 0x* ]] && [ "$((active))" -eq "$(($1))" ]
}
# The program's visible windows (its menus are windows of their own).
app_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | sort | tr '\n' ' '; }
app_windows_are() { [ "$(app_windows)" = "$1" ]; }
app_windows_are_not() { [ "$(app_windows)" != "$1" ]; }
# The topmost of the windows the window manager manages.
topmost_window() { xprop -root _NET_CLIENT_LIST_STACKING | awk '{ print $NF }'; }
is_topmost() { [ "$(($(topmost_window)))" -eq "$(($1))" ]; }

find_window() {  # find_window <exact title>  ->  window id, once it is shown
    local id=""
    local end=$(($(now_ms) + ${E2E_WINDOW_SECONDS:-20} * 1000))
    while [ -z "$id" ]; do
        id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)"
        if [ -z "$id" ]; then
            [ "$(now_ms)" -lt "$end" ] || abort "no window titled '$1'"
            sleep 0.05
        fi
    done
    echo "$id"
}

click() {  # click <x> <y>: a real button press and release at that point
    xdotool mousemove --sync "$1" "$2" click 1
}

app_running() { kill -0 "$app_pid" 2>/dev/null; }
app_ended() { ! app_running; }

start_program() {  # start_program [arguments of the program]
    "$program" "$@" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    frame="$(find_window " Alle kinderen moeten alle kansen krijgen.")"
    wait_for 10 "the main frame to be active" is_active "$frame"
}

# The exit status of the program once it has ended by itself.
program_status() {
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    echo "$status"
}

# --- the X server and the window manager -------------------------------------

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
display_ready() { [ -s "$work/display" ]; }
wait_for 20 "Xvfb to start" display_ready
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
note "display $DISPLAY"

if [ -n "$window_manager" ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_for 20 "openbox to manage the display" wm_ready
fi

read -r display_w display_h < <(xdotool getdisplaygeometry)

# --- the layout, in twips ------------------------------------------------------

# Colours as r,g,b.
client_colour="234,226,138"
white="255,255,255"
navy="0,0,128"
chooser_back="0,0,192"
credits_back="111,111,111"
keyboard_band="58,110,165"
check_face="192,255,192"
exit_face="128,0,0"
word_face="128,128,255"
right_green="0,255,0"
wrong_red="255,0,0"

# Outer sizes of the inner screens: client area plus a 45-twip border.
welcome_outer_w=$((11160 + 90)); welcome_outer_h=$((6720 + 90))
chooser_outer_w=$((8085 + 90)); chooser_outer_h=$((4695 + 90))
credits_outer_w=$((10185 + 90)); credits_outer_h=$((5925 + 90))
inner_border=3  # pixels

# The chooser's buttons inside its Frame1 (at 360, 240), 1215 x 975 each.
declare -A chooser_button=(
    [familie]="480 480" [zee]="1860 480" [tuin]="3240 480"
    [lente]="480 1680" [pasen]="1920 1680" [exit]="3240 1680"
)

# The exercise screens, in the order the test opens them.
themes=(familie vakantie tuin lente pasen)
declare -A opened_by=([familie]=familie [vakantie]=zee [tuin]=tuin [lente]=lente [pasen]=pasen)
declare -A caption=(
    [familie]="thema : familie" [vakantie]="thema : vakantie" [tuin]="thema : tuin"
    [lente]="thema : lente en water" [pasen]="thema : Pasen"
)
declare -A back_colour=(  # 0x00BBGGRR of the design as r,g,b
    [familie]="255,255,170" [vakantie]="125,190,255" [lente]="196,255,196"
    [pasen]="248,231,137" [tuin]="185,92,0"
)
# Left Top Width Height of the controls that are clicked or looked at.
declare -A txttest_rect=(
    [familie]="840 3360 5055 855" [vakantie]="960 3120 5055 855" [lente]="840 3360 5055 855"
    [pasen]="840 3360 5055 855" [tuin]="960 3120 5055 855"
)
declare -A create_left=([familie]=6840 [vakantie]=6360 [lente]=6360 [pasen]=6360 [tuin]=6360)
declare -A check_left=([familie]=8640 [vakantie]=8340 [lente]=8340 [pasen]=8340 [tuin]=8340)
exit_left=10320
bottom_buttons_top=6240; bottom_button_w=1215; bottom_button_h=735
declare -A key_top=([familie]=120 [vakantie]=240 [lente]=120 [pasen]=240 [tuin]=240)
key_w=460; key_h=615
word_left=240; word_top=7200; word_w=600; word_h=615
# Entry 0 of the word lists of the themes that are spelt.
declare -A word0=([familie]=ik [vakantie]=auto)
# The reward animals: picture size in pixels, and Left Top per theme.
animal_names=(konijn poes paard hond geit koe muis kikker)
declare -A animal_size=(
    [konijn]="155 99" [poes]="145 79" [paard]="135 133" [hond]="99 125"
    [geit]="132 100" [koe]="138 101" [muis]="90 100" [kikker]="103 101"
)
declare -A animal_at=(
    [familie:konijn]="0 2040" [vakantie:konijn]="-120 3360" [lente:konijn]="0 1920" [pasen:konijn]="0 2040" [tuin:konijn]="0 1920"
    [familie:poes]="4200 5640" [vakantie:poes]="4080 5760" [lente:poes]="4560 5520" [pasen:poes]="4200 5760" [tuin:poes]="4080 5760"
    [familie:paard]="6000 4080" [vakantie:paard]="6240 4200" [lente:paard]="6240 4320" [pasen:paard]="6120 4200" [tuin:paard]="6240 4200"
    [familie:hond]="5040 1560" [vakantie:hond]="4800 1320" [lente:hond]="4920 1560" [pasen:hond]="4800 1560" [tuin:hond]="4800 1320"
    [familie:geit]="2640 1920" [vakantie:geit]="2520 1680" [lente:geit]="2640 1920" [pasen:geit]="2400 1920" [tuin:geit]="2520 1680"
    [familie:koe]="9840 4800" [vakantie:koe]="9720 4680" [lente:koe]="9720 4680" [pasen:koe]="9840 4680" [tuin:koe]="9720 4680"
    [familie:muis]="120 5760" [vakantie:muis]="120 5640" [lente:muis]="120 5760" [pasen:muis]="120 5760" [tuin:muis]="120 5640"
    [familie:kikker]="2280 5640" [vakantie:kikker]="2520 5640" [lente:kikker]="2400 5640" [pasen:kikker]="2280 5760" [tuin:kikker]="2520 5640"
)

# --- places on the display -------------------------------------------------------

# The frame's client area begins below its menu bar: the first row of the
# client colour under the top edge of the frame window.
frame_client_origin() {
    local fx fy
    read -r fx fy _ _ < <(win_geometry "$frame")
    shot "frame"
    local row
    row="$(convert "${last_shot}[1x120+$((fx + 2))+$fy]" -depth 8 txt:- |
        awk -v want="($client_colour)" 'NR > 1 && row == "" { split($1, p, "[,:]"); if ($2 == want) row = p[2] } END { print row }')"
    [ -n "$row" ] || abort "no client area colour below the frame's menu bar"
    client_x=$fx
    client_y=$((fy + row))
    menu_bar_h=$row
}

# Top-left pixel of an inner screen's client area: centred in the frame's
# client area by the display size, inside a 3-pixel border.
inner_client() {  # inner_client <outer w twips> <outer h twips>  ->  "x y"
    echo "$((client_x + $(centred "$display_w" "$1") + inner_border))" \
        "$((client_y + $(centred "$display_h" "$2") + inner_border))"
}

# Centre of a rectangle given in twips inside a client area at (ox, oy).
centre_of() {  # centre_of <ox> <oy> <left> <top> <width> <height>
    echo "$(($1 + $(px "$3") + $(px "$5") / 2))" "$(($2 + $(px "$4") + $(px "$6") / 2))"
}

at() {  # at <ox> <oy> <left twips> <top twips>  ->  "x y"
    echo "$(($1 + $(px "$3")))" "$(($2 + $(px "$4")))"
}

# ==============================================================================
# Without a window manager: nobody maximizes the frame, so it takes the whole
# screen itself, and the welcome screen, the chooser and the credits screen
# lie inside it. Ends through the chooser's exit button and the countdown.
# ==============================================================================

if [ -z "$window_manager" ]; then
    note "no window manager: $program"
    "$program" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    frame="$(find_window " Alle kinderen moeten alle kansen krijgen.")"
    check "no window manager runs" sh -c "! xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
    check "the frame covers the screen" [ "$(win_geometry "$frame")" = "0 0 $display_w $display_h" ]
    frame_client_origin
    check "the client area begins below the menu bar" [ "$client_y" -gt 0 ]

    # A screen lies inside the frame when its far corner does: the pixel just
    # inside its bottom-right border is not the client area's colour.
    inside_corner() {  # inside_corner <outer w twips> <outer h twips>  ->  "x y"
        local x y
        read -r x y < <(inner_client "$1" "$2")
        echo "$((x + $(px "$1") - 2 * inner_border - 2))" "$((y + $(px "$2") - 2 * inner_border - 2))"
    }
    read -r wx wy < <(inner_client "$welcome_outer_w" "$welcome_outer_h")
    read -r band_x band_y < <(at "$wx" "$wy" 300 6300)
    wait_for 10 "the welcome screen" pixel_is "$band_x" "$band_y" "$navy"
    shot "no-wm-welcome"
    read -r sx sy < <(inside_corner "$welcome_outer_w" "$welcome_outer_h")
    check "the welcome screen lies inside the frame" eval '[ "$sx" -lt "$display_w" ] && [ "$sy" -lt "$display_h" ] && shot_pixel_is_not "$sx" "$sy" "$client_colour"'

    read -r bx by < <(centre_of "$wx" "$wy" 3600 1080 3855 3495)
    click "$bx" "$by"
    read -r cx cy < <(inner_client "$chooser_outer_w" "$chooser_outer_h")
    wait_for 10 "the chooser after the start button" pixel_is "$((cx + 10))" "$((cy + 10))" "$chooser_back"
    shot "no-wm-chooser"
    read -r sx sy < <(inside_corner "$chooser_outer_w" "$chooser_outer_h")
    check "the chooser lies inside the frame" shot_pixel_is "$sx" "$sy" "$chooser_back"

    read -r bx by < <(centre_of "$((cx + $(px 360)))" "$((cy + $(px 240)))" 3240 1680 1215 975)
    click "$bx" "$by"
    read -r kx ky < <(inner_client "$credits_outer_w" "$credits_outer_h")
    wait_for 5 "the credits screen" pixel_is "$((kx + 4))" "$((ky + 4))" "$credits_back"
    shot "no-wm-credits"
    read -r sx sy < <(inside_corner "$credits_outer_w" "$credits_outer_h")
    check "the credits screen lies inside the frame" shot_pixel_is_not "$sx" "$sy" "$client_colour"
    wait_for 20 "the program to end by itself" app_ended
    status="$(program_status)"
    check "the program exits with status 0" [ "$status" -eq 0 ]
    check "the program wrote no warnings" [ ! -s "$work/app.err" ]
    [ -s "$work/app.err" ] && sed 's/^/[tobbelwerk] /' "$work/app.err" >&2
    if [ "$failures" -gt 0 ]; then
        echo "[e2e] $failures check(s) failed; screenshots in $shots" >&2
        exit 1
    fi
    note "all checks passed; screenshots in $shots"
    exit 0
fi

# ==============================================================================
# Session 1: welcome, Ctrl+S, every theme, answers, the frame's rules, credits.
# ==============================================================================

if [ -z "$class_only" ]; then
note "session 1: $program"
start_program
frame_client_origin
note "frame client area at $client_x,$client_y below a ${menu_bar_h}-pixel menu bar"

check "frame title" [ "$(win_title "$frame")" = " Alle kinderen moeten alle kansen krijgen." ]
check "frame opens maximized" sh -c "xprop -id $frame _NET_WM_STATE | grep -q MAXIMIZED_VERT"

read -r wx wy < <(inner_client "$welcome_outer_w" "$welcome_outer_h")
# Label5, the navy band along the bottom of the welcome screen; it lies
# outside the chooser, so it shows whether the welcome screen is gone too.
read -r band_x band_y < <(at "$wx" "$wy" 300 6300)
wait_for 10 "the welcome screen" pixel_is "$band_x" "$band_y" "$navy"
shot "welcome"
read -r sx sy < <(at "$wx" "$wy" 2100 900)
check "welcome screen: the start button's yellow panel" shot_pixel_is "$sx" "$sy" "255,255,128"
read -r sx sy < <(at "$client_x" "$client_y" 150 150)
check "frame client area colour" shot_pixel_is "$sx" "$sy" "$client_colour"

# Ctrl+S ("Basis") leads from the welcome screen to the chooser.
xdotool key ctrl+s
read -r cx cy < <(inner_client "$chooser_outer_w" "$chooser_outer_h")
wait_for 10 "the chooser after Ctrl+S" pixel_is "$((cx + 10))" "$((cy + 10))" "$chooser_back"
wait_for 5 "the welcome screen to disappear" pixel_is "$band_x" "$band_y" "$client_colour"
shot "chooser-after-ctrl-s"
fi

# The chooser's Frame1 lies at 360, 240 inside it.
chooser_button_centre() {
    local left top
    read -r left top <<<"${chooser_button[$1]}"
    centre_of "$((cx + $(px 360)))" "$((cy + $(px 240)))" "$left" "$top" 1215 975
}

if [ -z "$class_only" ]; then
# While the frame is enabled its menu opens (the window list included).
menu_x=$((client_x + 20))
menu_y=$((client_y - menu_bar_h / 2))
windows_before="$(app_windows)"
click "$menu_x" "$menu_y"
wait_for 5 "the menu OPENEN to open" app_windows_are_not "$windows_before"
shot "menu-open-on-chooser"
xdotool key Escape
wait_for 5 "the menu to close" app_windows_are "$windows_before"
fi

# Places inside an exercise screen's client area (ex, ey).
ex_centre() { centre_of "$ex" "$ey" "$@"; }
ex_at() { at "$ex" "$ey" "$@"; }
letter_key() {  # letter_key <theme> <letter>: centre of its on-screen key
    local i=$(($(printf '%d' "'$2") - 97))
    ex_centre "$((i * key_w))" "${key_top[$1]}" "$key_w" "$key_h"
}
word_button() { ex_centre "$((word_left + $2 * word_w))" "$word_top" "$word_w" "$word_h"; }
create_button() { ex_centre "${create_left[$1]}" "$bottom_buttons_top" "$bottom_button_w" "$bottom_button_h"; }
check_button() { ex_centre "${check_left[$1]}" "$bottom_buttons_top" "$bottom_button_w" "$bottom_button_h"; }
exit_button() { ex_centre "$exit_left" "$bottom_buttons_top" "$bottom_button_w" "$bottom_button_h"; }
# A point on a picture button's face beside its centred picture.
face_point() {  # face_point <left twips> <top twips>
    ex_at "$1" "$2" | awk '{ print $1 + 4, $2 + 4 }'
}
# A point inside the answer box, left of its centred text.
answer_point() {
    local l t w h
    read -r l t w h <<<"${txttest_rect[$1]}"
    ex_at "$((l + 150))" "$((t + 150))"
}
answer_box() {  # the answer box as a rectangle x0,y0,x1,y1 on the display
    local l t w h
    read -r l t w h <<<"${txttest_rect[$1]}"
    echo "$((ex + $(px "$l"))),$((ey + $(px "$t"))),$((ex + $(px "$l") + $(px "$w") - 1)),$((ey + $(px "$t") + $(px "$h") - 1))"
}
bottom_button_box() {
    echo "$((ex + $(px "$1"))),$((ey + $(px $bottom_buttons_top))),$((ex + $(px "$1") + $(px $bottom_button_w) - 1)),$((ey + $(px $bottom_buttons_top) + $(px $bottom_button_h) - 1))"
}

open_theme() {  # open_theme <theme>: from the chooser, checks title, size, colour
    local theme="$1"
    read -r bx by < <(chooser_button_centre "${opened_by[$theme]}")
    click "$bx" "$by"
    exercise="$(find_window "${caption[$theme]}")"
    read -r ex ey ew eh < <(win_geometry "$exercise")
    wait_for 10 "${caption[$theme]} to be active" is_active "$exercise"
    shot "$theme-opened"
    check "$theme: title" [ "$(win_title "$exercise")" = "${caption[$theme]}" ]
    check "$theme: client area 794 x 531" [ "$ew x $eh" = "794 x 531" ]
    check "$theme: belongs to the frame" sh -c "xprop -id $exercise WM_TRANSIENT_FOR | grep -q '$(printf '0x%x' "$frame")'"
    read -r px_ py_ < <(ex_at 3000 600)
    check "$theme: back colour" shot_pixel_is "$px_" "$py_" "${back_colour[$theme]}"
}

leave_theme() {  # leave_theme <theme>: the exit button back to the chooser
    read -r bx by < <(exit_button)
    click "$bx" "$by"
    wait_for 10 "${caption[$1]} to close" win_unmapped "$exercise"
    wait_for 10 "the chooser after leaving $1" pixel_is "$((cx + 10))" "$((cy + 10))" "$chooser_back"
    wait_for 10 "the frame to be active again" is_active "$frame"
    shot "$1-left"
}

build_word_row() {  # build_word_row <theme>
    read -r bx by < <(create_button "$1")
    click "$bx" "$by"
    read -r fx fy < <(face_point "$word_left" "$word_top")
    wait_for 5 "the word row on $1" pixel_is "$fx" "$fy" "$word_face"
    read -r fx fy < <(face_point "$exit_left" "$bottom_buttons_top")
    wait_for 5 "the exit button on $1" pixel_is "$fx" "$fy" "$exit_face"
}

choose_word() {  # choose_word <theme> <index>
    read -r bx by < <(word_button "$1" "$2")
    click "$bx" "$by"
    read -r kx ky < <(ex_at 3000 900)  # the keyboard band below the keys
    wait_for 5 "the letter keyboard on $1" pixel_is "$kx" "$ky" "$keyboard_band"
    read -r ax ay < <(answer_point "$1")
    wait_for 5 "a white answer box on $1" pixel_is "$ax" "$ay" "$white"
}

press_keys() {  # press_keys <theme> <letters>: on-screen letter keys
    local i
    for ((i = 0; i < ${#2}; i++)); do
        read -r kx ky < <(letter_key "$1" "${2:i:1}")
        click "$kx" "$ky"
    done
}

wait_check_button() {
    read -r fx fy < <(face_point "${check_left[$1]}" "$bottom_buttons_top")
    wait_for 5 "the check button on $1" pixel_is "$fx" "$fy" "$check_face"
}

# Presses the check button; expects green with one new animal, or red with
# white text and no animal.
check_answer() {  # check_answer <theme> right|wrong <label>
    local theme="$1" expect="$2" label="$3"
    wait_check_button "$theme"
    shot "$theme-$label-typed"
    local before="$last_shot"
    read -r bx by < <(check_button "$theme")
    click "$bx" "$by"
    read -r ax ay < <(answer_point "$theme")
    if [ "$expect" = right ]; then
        wait_for 5 "a green answer box on $theme" pixel_is "$ax" "$ay" "$right_green"
    else
        wait_for 5 "a red answer box on $theme" pixel_is "$ax" "$ay" "$wrong_red"
    fi
    read -r fx fy < <(face_point "$exit_left" "$bottom_buttons_top")
    wait_for 5 "the exit button after the check on $theme" pixel_is "$fx" "$fy" "$exit_face"
    sleep 0.2
    shot "$theme-$label-checked"
    local after="$last_shot"

    local masks=("$(answer_box "$theme")" "$(bottom_button_box "${check_left[$theme]}")" "$(bottom_button_box "$exit_left")")
    local shown=() animal l t w h x0 y0 share
    for animal in "${animal_names[@]}"; do
        read -r w h <<<"${animal_size[$animal]}"
        read -r l t <<<"${animal_at[$theme:$animal]}"
        x0=$((ex + $(px "$l"))); y0=$((ey + $(px "$t")))
        if [ "$x0" -lt "$ex" ]; then w=$((w - (ex - x0))); x0=$ex; fi
        share="$(changed_share "$before" "$after" "$x0" "$y0" "$w" "$h" "${masks[@]}")"
        if awk -v s="$share" 'BEGIN { exit !(s > 0.15) }'; then
            shown+=("$animal")
        fi
    done
    if [ "$expect" = right ]; then
        check "$theme $label: one animal appears (${shown[*]:-none})" [ "${#shown[@]}" -eq 1 ]
    else
        check "$theme $label: no animal appears (${shown[*]:-none})" [ "${#shown[@]}" -eq 0 ]
        # White text on red: the typed letters show as white pixels.
        local l2 t2 w2 h2
        read -r l2 t2 w2 h2 <<<"${txttest_rect[$theme]}"
        local white_share
        white_share="$(convert "${after}[$(px "$w2")x$(px "$h2")+$((ex + $(px "$l2")))+$((ey + $(px "$t2")))]" \
            -fuzz 10% -fill black +opaque white -colorspace gray -threshold 50% -format '%[fx:mean]' info:)"
        check "$theme $label: white text in the red box" awk -v s="$white_share" 'BEGIN { exit !(s > 0.002) }'
    fi
}

if [ -z "$class_only" ]; then
for theme in "${themes[@]}"; do
    open_theme "$theme"
    build_word_row "$theme"
    case "$theme" in
    familie)
        # On-screen letter keys: "ik" is right, "broe" is wrong.
        choose_word "$theme" 0
        check "familie: the keyboard goes to the exercise screen" [ "$(xdotool getwindowfocus)" -eq "$((exercise))" ]
        press_keys "$theme" "${word0[$theme]}"
        check_answer "$theme" right "keys-right"
        choose_word "$theme" 1
        press_keys "$theme" "broe"
        check_answer "$theme" wrong "keys-wrong"

        # The frame is disabled: a click on it leaves the exercise screen
        # above it and active, its menu does not open, Ctrl+S does nothing.
        windows_before="$(app_windows)"
        click "$((client_x + 40))" "$((client_y + 600))"
        sleep 0.5
        wait_for 5 "the exercise screen to be active after a click on the frame" is_active "$exercise"
        check "familie: stays above the frame after a click on it" is_topmost "$exercise"
        click "$menu_x" "$menu_y"
        sleep 0.7
        shot "familie-menu-is-dead"
        check "familie: the frame's menu does not open" app_windows_are "$windows_before"
        wait_for 5 "the exercise screen to be active after a click on the menu" is_active "$exercise"
        xdotool key ctrl+s
        sleep 0.5
        check "familie: Ctrl+S leaves the exercise screen open" win_mapped "$exercise"
        check "familie: Ctrl+S opens nothing" app_windows_are "$windows_before"

        # A close request from the window manager is ignored, and a
        # minimised exercise screen comes straight back.
        xdotool key alt+F4
        sleep 0.7
        check "familie: Alt+F4 is ignored" win_mapped "$exercise"
        check "familie: still active after Alt+F4" is_active "$exercise"
        xdotool windowminimize "$exercise"
        sleep 0.3
        wait_for 5 "the minimised exercise screen to come back" win_mapped "$exercise"
        wait_for 5 "the exercise screen to be active again" is_active "$exercise"
        shot "familie-after-close-and-minimise"
        ;;
    vakantie)
        # The real keyboard: "auto" is right, "huiz" is wrong.
        choose_word "$theme" 0
        xdotool type --delay 40 "${word0[$theme]}"
        check_answer "$theme" right "typed-right"
        choose_word "$theme" 1
        xdotool type --delay 40 "huiz"
        check_answer "$theme" wrong "typed-wrong"
        ;;
    esac
    leave_theme "$theme"
done

# The chooser's exit button: the credits screen counts down and the program
# ends by itself on the 151st tick of 75 ms.
read -r bx by < <(chooser_button_centre exit)
xdotool mousemove --sync "$bx" "$by"
t0="$(now_ms)"
xdotool click 1
read -r kx ky < <(inner_client "$credits_outer_w" "$credits_outer_h")
wait_for 5 "the credits screen" pixel_is "$((kx + 4))" "$((ky + 4))" "$credits_back"
shot "credits"
sleep 5
app_running && shot "credits-counting"
wait_for 20 "the program to end by itself" app_ended
t1="$(now_ms)"
status="$(program_status)"
elapsed="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", (b - a) / 1000 }')"
note "the program ended ${elapsed}s after the exit button, status $status"
check "countdown ends between 10.8 and 12.3 s (${elapsed}s)" awk -v e="$elapsed" 'BEGIN { exit !(e >= 10.8 && e <= 12.3) }'
check "program exits with status 0" [ "$status" -eq 0 ]
check "program wrote no warnings" [ ! -s "$work/app.err" ]
[ -s "$work/app.err" ] && sed 's/^/[tobbelwerk] /' "$work/app.err" >&2
shot "after-end"

# ==============================================================================
# Session 2: the start button, then a close request on the main frame.
# ==============================================================================

note "session 2: closing the main frame"
start_program
frame_client_origin
read -r wx wy < <(inner_client "$welcome_outer_w" "$welcome_outer_h")
read -r band_x band_y < <(at "$wx" "$wy" 300 6300)
wait_for 10 "the welcome screen" pixel_is "$band_x" "$band_y" "$navy"
# The start button "Klik hier en start !" inside Frame1 at 0, 0.
read -r bx by < <(centre_of "$wx" "$wy" 3600 1080 3855 3495)
click "$bx" "$by"
read -r cx cy < <(inner_client "$chooser_outer_w" "$chooser_outer_h")
wait_for 10 "the chooser after the start button" pixel_is "$((cx + 10))" "$((cy + 10))" "$chooser_back"
shot "session2-chooser"
xdotool key alt+F4
wait_for 10 "the program to end after Alt+F4 on the frame" app_ended
status="$(program_status)"
check "closing the frame ends the program with status 0" [ "$status" -eq 0 ]
check "closing the frame wrote no warnings" [ ! -s "$work/app.err" ]
[ -s "$work/app.err" ] && sed 's/^/[tobbelwerk] /' "$work/app.err" >&2

# ==============================================================================
# Session 3: a colleague's theme file opened from the file manager, which
# names it on the command line; then a damaged one.
# ==============================================================================

note "session 3: theme files from outside"
convert -size 300x200 xc:'rgb(200,120,40)' "$work/blad.png"
python3 - "$work/herfst.spelthema" "$work/blad.png" <<'PY'
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("thema.json", json.dumps({"formaat": 1, "naam": "Herfst", "kleur": "#ffcc88",
        "woorden": [{"woord": "blad", "plaatje": "plaatjes/blad.png", "ster": [0.5, 0.5]}]}))
    z.write(sys.argv[2], "plaatjes/blad.png")
PY
"$program" "$work/herfst.spelthema" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
frame="$(find_window " Alle kinderen moeten alle kansen krijgen.")"
own="$(find_window "thema : Herfst")"
shot "session3-own-theme"
check "the theme file was added to the teacher's themes" [ -f "$XDG_DATA_HOME/tobbelwerk/themas/herfst.spelthema" ]
read -r ox oy _ _ < <(win_geometry "$own")
wait_for 10 "the own theme's colour" pixel_is "$((ox + 5))" "$((oy + 200))" "255,204,136"
# Its only word, then the letters b, l, a, d and the check: right.
read -r x y < <(centre_of "$ox" "$oy" 6840 6240 1215 735)
click "$x" "$y"
read -r x y < <(centre_of "$ox" "$oy" 240 7200 600 615)
read -r fx fy < <(at "$ox" "$oy" 300 7260)
wait_for 10 "the word button" pixel_is "$fx" "$fy" "$word_face"
click "$x" "$y"
for letter in b l a d; do
    index=$(($(printf '%d' "'$letter") - 97))
    read -r x y < <(centre_of "$ox" "$oy" "$((index * key_w))" 120 "$key_w" "$key_h")
    click "$x" "$y"
done
read -r x y < <(centre_of "$ox" "$oy" 8640 6240 1215 735)
click "$x" "$y"
read -r tx ty < <(at "$ox" "$oy" 1000 3700)
wait_for 10 "the answer box to turn green" pixel_is "$tx" "$ty" "$right_green"
shot "session3-right"
read -r x y < <(centre_of "$ox" "$oy" 10320 6240 1215 735)
click "$x" "$y"
wait_for 10 "the own theme's screen to close" win_unmapped "$own"
wait_for 10 "the frame to be active again" is_active "$frame"
xdotool key alt+F4
wait_for 10 "the program to end" app_ended
status="$(program_status)"
check "the own theme session ends with status 0" [ "$status" -eq 0 ]

head -c 2000 /dev/urandom >"$work/kapot.spelthema"
"$program" "$work/kapot.spelthema" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
frame="$(find_window " Alle kinderen moeten alle kansen krijgen.")"
message="$(find_window "Eigen thema")"
shot "session3-bad-file"
check "a damaged theme file is refused with a message" win_mapped "$message"
wait_for 10 "the message to be active" is_active "$message"
xdotool key Return
wait_for 10 "the message to close" win_unmapped "$message"
frame_client_origin
read -r wx wy < <(inner_client "$welcome_outer_w" "$welcome_outer_h")
read -r band_x band_y < <(at "$wx" "$wy" 300 6300)
wait_for 10 "the welcome screen after the refused file" pixel_is "$band_x" "$band_y" "$navy"
check "nothing was added for the damaged file" [ ! -e "$XDG_DATA_HOME/tobbelwerk/themas/kapot.spelthema" ]
xdotool key alt+F4
wait_for 10 "the program to end after the refused file" app_ended
status="$(program_status)"
check "the program goes on after a refused file and ends with status 0" [ "$status" -eq 0 ]

# ==============================================================================
# Session 4: the teacher's unsaved work when the program is closed. "Thema
# maken" from the menu, a name and a word typed (no picture yet), then the
# frame closed: "Annuleren" (Escape) keeps the program and the work, "Bewaren"
# (Enter, the default) keeps the unfinished theme as a draft and ends; the
# next start finds it.
# ==============================================================================

note "session 4: unsaved work when the program is closed"
open_editor() {
    # The menu OPENEN at the left of the menu bar, then its item
    # "Thema &maken of wijzigen…" by its mnemonic.
    click "$((client_x + 30))" "$((client_y - menu_bar_h / 2))"
    sleep 0.3
    xdotool key m
    editor="$(find_window "Thema maken")"
    wait_for 10 "the theme editor to be active" is_active "$editor"
}
drafts() { find "$XDG_DATA_HOME/tobbelwerk/concepten" -name '*.spelconcept' 2>/dev/null | wc -l; }
start_program
frame_client_origin
open_editor
xdotool type --delay 40 "Winter"
xdotool key alt+w
xdotool type --delay 40 "sneeuw"
xdotool key Return
wait_for 10 "the editor's title to show unsaved work" sh -c "xdotool getwindowname $editor | grep -q 'Winter'"
shot "session4-editor"
xdotool windowactivate --sync "$frame"
xdotool key alt+F4
question="$(find_window "Thema maken")"
wait_for 10 "the question to be active" is_active "$question"
shot "session4-question"
xdotool key Escape
wait_for 10 "the question to close after Annuleren" win_unmapped "$question"
sleep 0.5
check "Annuleren keeps the program running" app_running
check "Annuleren writes nothing" [ "$(drafts)" -eq 0 ]
xdotool windowactivate --sync "$frame"
xdotool key alt+F4
question="$(find_window "Thema maken")"
wait_for 10 "the question to be active again" is_active "$question"
xdotool key Return
wait_for 10 "the program to end after Bewaren" app_ended
status="$(program_status)"
check "Bewaren ends the program with status 0" [ "$status" -eq 0 ]
check "Bewaren kept the unfinished theme as a draft" [ "$(drafts)" -eq 1 ]
draft_file="$(find "$XDG_DATA_HOME/tobbelwerk/concepten" -name '*.spelconcept' | head -n 1)"
check "the draft holds the theme's word" python3 -c "import sys, zipfile; sys.exit('sneeuw' not in zipfile.ZipFile(sys.argv[1]).read('thema.json').decode())" "$draft_file"

start_program
frame_client_origin
open_editor
shot "session4-editor-again"
check "the draft is still there after a new start" [ "$(drafts)" -eq 1 ]
xdotool windowactivate --sync "$frame"
xdotool key alt+F4
wait_for 10 "the program to end without a question" app_ended
status="$(program_status)"
check "nothing unsaved: the program ends with status 0" [ "$status" -eq 0 ]
fi

# ==============================================================================
# Session 5: the class. Three children imported from a spreadsheet file into a
# class folder of the test's own; the start button leads to "Wie ben jij?",
# a child touches her picture, plays a word, the badge in the frame's corner
# leads back for the next child; the export holds both children's checks.
# ==============================================================================

note "session 5: the class"
# A data folder of its own: session 3's own theme would make the chooser taller.
export XDG_DATA_HOME="$work/data-class"
mkdir -p "$XDG_DATA_HOME"
class_dir="$work/klas"
mkdir -p "$class_dir"
printf 'naam;plaatje;nummer\nZo\xc3\xab;;\nDaan;vis;12\nIJsbrand;;\n' >"$work/leerlingen.csv"
check "the class is imported" "$program" --groep-import "$work/leerlingen.csv" --groep-map "$class_dir"
start_program --groep-map "$class_dir"
frame_client_origin
read -r wx wy < <(inner_client "$welcome_outer_w" "$welcome_outer_h")
read -r band_x band_y < <(at "$wx" "$wy" 300 6300)
wait_for 10 "the welcome screen" pixel_is "$band_x" "$band_y" "$navy"
shot "class-welcome"
read -r bx by < <(centre_of "$wx" "$wy" 3600 1080 3855 3495)
click "$bx" "$by"

# "Wie ben jij?" with three children: 120-pixel buttons (1800 twips) in one
# row, 240 twips apart, below an 840-twip title, in a client area of
# 6600 x 3645 twips; by name: Daan, IJsbrand, Zoë.
who_outer_w=$((6600 + 90)); who_outer_h=$((3645 + 90))
read -r wbx wby < <(inner_client "$who_outer_w" "$who_outer_h")
sign_button() { centre_of "$wbx" "$wby" "$((360 + $1 * 2040))" 1200 1800 1800; }
read -r tx ty < <(at "$wbx" "$wby" 1260 1275)  # inside the first button's white face, above its picture
wait_for 10 "Wie ben jij?" pixel_is "$((wbx + 10))" "$((wby + 10))" "$chooser_back"
wait_for 5 "the first child's button" pixel_is "$tx" "$ty" "$white"
wait_for 5 "the welcome screen to go" pixel_is "$band_x" "$band_y" "$client_colour"
shot "class-wie-ben-jij"

# The badge: the chosen child's picture, 60 pixels, at 240, 120 twips in the
# frame's client area.
read -r badge_x badge_y < <(centre_of "$client_x" "$client_y" 240 120 900 900)
read -r badge_top_x badge_top_y < <(at "$client_x" "$client_y" 690 180)
play_word() {  # play_word <child's button> <theme> <word index> <letters> right|wrong
    read -r bx by < <(sign_button "$1")
    click "$bx" "$by"
    read -r cx cy < <(inner_client "$chooser_outer_w" "$chooser_outer_h")
    wait_for 10 "the chooser after a child's picture" pixel_is "$((cx + 10))" "$((cy + 10))" "$chooser_back"
    wait_for 5 "the child's badge" pixel_is "$badge_top_x" "$badge_top_y" "$white"
    shot "class-chooser-child-$1"
    # A theme not opened before in this run, so it starts as designed.
    open_theme "$2"
    build_word_row "$2"
    check "class: the badge stays visible while she plays" shot_pixel_is "$badge_top_x" "$badge_top_y" "$white"
    choose_word "$2" "$3"
    press_keys "$2" "$4"
    check_answer "$2" "$5" "class-child-$1"
    leave_theme "$2"
}
play_word 2 familie 0 ik right
click "$badge_x" "$badge_y"
wait_for 10 "Wie ben jij? after the badge" pixel_is "$tx" "$ty" "$white"
check "class: the badge is gone on Wie ben jij?" pixel_is_not "$badge_top_x" "$badge_top_y" "$white"
shot "class-next-child"
play_word 0 vakantie 0 aut wrong
xdotool key alt+F4
wait_for 10 "the program to end after the class session" app_ended
status="$(program_status)"
check "the class session ends with status 0" [ "$status" -eq 0 ]
check "the class is exported" "$program" --groep-export "$work/uit.csv" --groep-map "$class_dir"
check "the export holds Zoë's right check" grep -q '^Zoë;;[0-9-]*;[0-9:]*;[^;]*;familie;schrijven;ik;ik;ja;1;' "$work/uit.csv"
check "the export holds Daan's wrong check" grep -q '^Daan;12;[0-9-]*;[0-9:]*;[^;]*;vakantie;schrijven;auto;aut;nee;1;' "$work/uit.csv"
check "the export holds nothing of IJsbrand" sh -c "! grep -q '^IJsbrand;' '$work/uit.csv'"

if [ "$failures" -gt 0 ]; then
    echo "[e2e] $failures check(s) failed; screenshots in $shots" >&2
    exit 1
fi
note "all checks passed; screenshots in $shots"
