#!/usr/bin/env bash
# The real program on Wayland, in compositors of its own: under weston (x11 backend in
# a private Xvfb, so that xdotool there drives real clicks and keys into the program):
# start and first render, the About window and the editor opened and closed (the
# editor also minimized and brought back by a click on the main window, both asked to
# maximize by their title bars), close by
# the title bar, and the compositor killed during a render that would take hours; under
# mutter: start, and the toolkit's Wayland plugin hidden.
# Usage: run-wayland-e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    for dir in "$work"/weston* "$work"/mutter*; do
        [ -d "$dir" ] && "$here/compositor.sh" stop x "$dir"
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "wayland-e2e: FAIL: $*" >&2
    [ -f "$work/shot.png" ] && cp "$work/shot.png" "${TMPDIR:-/tmp}/spiralux-wayland-failure.png"
    exit 1
}
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }
source "$here/../e2e/waits.sh"

background='#204060' # weston's, as compositor.sh sets it
use_weston() { # name: starts a weston and points DISPLAY, XDG_RUNTIME_DIR at it
    "$here/compositor.sh" start weston "$work/$1"
    export XDG_RUNTIME_DIR=$work/$1 WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland
    DISPLAY=":$(head -n1 "$work/$1/x11-display")"
    export DISPLAY
    for _ in $(seq 100); do # the desktop drawn
        shot
        [ "$(convert "$work/shot.png" -format '%[hex:p{800,500}]' info:)" = "${background#\#}" ] && return
        sleep 0.1
    done
    fail "weston drew no desktop"
}
# weston's pointer follows the X pointer's moves, not its place: it is sent to the
# corner first, where both stop, and then to the point.
point_at() { # x y on the screen
    xdotool mousemove 1599 999
    xdotool mousemove 0 0
    xdotool mousemove "$1" "$2"
}
click_at() { point_at "$1" "$2"; xdotool click 1; }
shot() { xdotool mousemove 1599 999; sleep 0.2; import -window root "$work/shot.png"; }
# The windows' frames (title bar included) as WxH+X+Y, largest first: what differs from
# the background, or from the screenshot given.
# Against an earlier screenshot, the main window's title bar is left out: it changes as
# the main window loses the focus to a dialog.
frames() { # [earlier screenshot]
    local mask
    if [ $# -eq 0 ]; then
        mask=(-fuzz 2% -fill black +opaque "$background" -fill white -opaque "$background" -negate)
    else
        mask=("$1" -compose difference -composite -compose over -threshold 0 -fill black
            -draw "rectangle $mx,$my $((mx + 672)),$((my + 29))" -alpha off)
    fi
    convert "$work/shot.png" "${mask[@]}" -morphology Open Square:4 \
        -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
        awk 'NR > 1 && $NF == "srgb(255,255,255)" && $4 > 2000 { print $4, $2 }' |
        sort -rn | awk '{ print $2 }'
}
# A window is taken once two screenshots in a row show it alike: a window being mapped
# or drawn shows part of itself first.
wait_for_frame() { # what, [earlier screenshot]: sets frame (the largest one)
    local what=$1 last=""
    shift
    frame=""
    for _ in $(seq 50); do
        shot
        frame=$(frames "$@" | head -n1)
        [ -n "$frame" ] && [ "$frame" = "$last" ] && return 0
        last=$frame
        sleep 0.2
    done
    fail "$what did not show (last seen: ${frame:-nothing})"
}
# The dialog gone: no window differs from the screenshot of the main window alone.
wait_for_no_dialog() { # what failed, if it stays
    for _ in $(seq 50); do
        shot
        [ -z "$(frames "$work/main.png")" ] && return 0
        sleep 0.2
    done
    fail "$1"
}
geometry() { # WxH+X+Y: sets fw fh fx fy
    IFS='x+' read -r fw fh fx fy <<<"$1"
}
# The decoration the toolkit draws: 30 pixels of title bar, 3 of border.
client_at() { # x y in the main window's client area
    click_at $((mx + 3 + $1)) $((my + 30 + $2))
}
start_program() {
    # The desktop bare first: the window found next is this program's.
    for _ in $(seq 50); do
        shot
        [ -z "$(frames)" ] && break
        sleep 0.2
    done
    [ -z "$(frames)" ] || fail "a window is left on the desktop: $(frames)"
    "$program" >"$work/program.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    # Until the desktop has settled (a window closed before may still fade out).
    for _ in $(seq 50); do
        wait_for_frame "the main window"
        geometry "$frame"
        [ "$fw" -eq $((667 + 6)) ] && [ "$fh" -eq $((447 + 33)) ] && break
        sleep 0.2
    done
    mx=$fx my=$fy
    [ "$fw" -eq $((667 + 6)) ] && [ "$fh" -eq $((447 + 33)) ] ||
        fail "the main window's frame is $frame, not 673x480"
}

use_weston weston
start_program
# The first render: the picture (the client area's left part) is not one colour.
colours=$(convert "$work/shot.png" -crop 400x300+$((mx + 3 + 40))+$((my + 30 + 60)) -unique-colors \
    -format '%w' info:)
[ "$colours" -gt 20 ] || fail "the first render shows $colours colours"
echo "wayland-e2e: weston: the main window shows, rendered ($colours colours in the picture)"

cp "$work/shot.png" "$work/main.png"
for dialog in "About 621 414 313 431" "editor 541 280 478 250"; do
    read -r name x y w h <<<"$dialog"
    client_at "$x" "$y"
    wait_for_frame "the $name window" "$work/main.png"
    geometry "$frame"
    # A dialog whose top lies over the main window's title bar shows only below it.
    if [ "$fy" -eq $((my + 30)) ] && [ "$fh" -lt $((h + 33)) ]; then
        fy=$((fy + fh - h - 33)) fh=$((h + 33))
    fi
    [ "$fw" -eq $((w + 6)) ] && [ "$fh" -eq $((h + 33)) ] ||
        fail "the $name window's frame is $frame, not $((w + 6))x$((h + 33))"
    if [ "$name" = editor ]; then
        # Minimized from its title bar (the toolkit draws the button), the modal editor
        # goes; a click on the blocked main window brings it back.
        shown=$frame
        click_at $((fx + fw - 64)) $((fy + 14))
        wait_for_no_dialog "the editor's minimize button did nothing"
        client_at 200 200
        wait_for_frame "the editor, back after a click on the main window," "$work/main.png"
        [ "$frame" = "$shown" ] || fail "the editor came back as $frame, not $shown"
        kill -0 "$pid" 2>/dev/null || fail "the program ended after the editor was minimized"
        echo "wayland-e2e: weston: the editor, minimized, is back once the main window is used"
    fi
    # Maximized from its title bar (the toolkit draws the button whatever the window's
    # size): the program lives on, and the dialog is back at its fixed size.
    click_at $((fx + fw - 40)) $((fy + 14))
    back=""
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || fail "maximizing the $name window ended the program: $(cat "$work/program.log")"
        shot
        back=$(frames "$work/main.png" | while read -r each; do
            geometry "$each"
            if [ "$fy" -eq $((my + 30)) ] && [ "$fh" -lt $((h + 33)) ]; then
                fy=$((fy + fh - h - 33)) fh=$((h + 33))
            fi
            [ "$fw" -eq $((w + 6)) ] && [ "$fh" -eq $((h + 33)) ] && echo "${fw}x$fh+$fx+$fy"
        done | head -n1 || true)
        [ -n "$back" ] && break
        sleep 0.2
    done
    [ -n "$back" ] || fail "the $name window did not come back at its fixed size after a maximize"
    geometry "$back"
    echo "wayland-e2e: weston: the $name window, asked to maximize, stays ${fw}x${fh}; the program lives on"
    xdotool key Escape
    wait_for_no_dialog "Esc did not close the $name window"
    kill -0 "$pid" 2>/dev/null || fail "the program ended with the $name window"
    echo "wayland-e2e: weston: the $name window opens at its fixed size and Esc closes it"
done

# The close button, the title bar's last.
click_at $((mx + 673 - 18)) $((my + 14))
wait_for_end "$pid" 5
[ "$status" = 0 ] || fail "closing by the title bar: status $status"
echo "wayland-e2e: weston: the title bar's close button ends the program (status 0)"

# A view beside the cusp of the main cardioid at the highest limit: no pixel escapes
# or settles within it. Then the compositor dies.
start_program
type_into() { # x y text, in the client area
    client_at "$1" "$2"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 10 -- "$3"
}
side=$((667 - 171 - 1)) row1=$((5 + 75 + 17 + 11 + 10)) row2=$((5 + 75 + 47 + 11 + 10))
# The render computes: half a processor or more. On a busy machine a key may reach the
# compositor before the click that gives its box the focus has, so the view is typed
# again if the render does not start.
busy=""
for _ in 1 2 3; do
    type_into $((side + 5 + 25 + 28)) $row1 0.2499999
    type_into $((side + 5 + 100 + 28)) $row1 0.2500001
    type_into $((side + 5 + 25 + 28)) $row2 -0.0000001
    type_into $((side + 5 + 100 + 28)) $row2 0.0000001
    type_into $((side + 5 + 100 + 28)) $((5 + 75 + 77 + 11 + 10)) 2147483647
    client_at $((side + 5 + 10 + 33)) $((5 + 15 + 11 + 10))
    for _ in $(seq 50); do
        before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
        sleep 0.2
        after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
        [ $((after - before)) -ge 10 ] && busy=yes && break
    done
    [ -n "$busy" ] && break
done
[ -n "$busy" ] || { shot; fail "the render did not start computing"; }
killed_at=$(date +%s%N)
kill -KILL -- "-$(cat "$work/weston/pgid")"
wait_for_end "$pid" 3
took=$(ms_since "$killed_at")
[ "$status" != running ] || fail "the program still runs 3 s after its compositor died"
[ "$status" = 1 ] || fail "status $status after the compositor died, not 1"
grep -qx "spiralux-tessen: the display was lost" "$work/program.log" ||
    fail "no line saying the display was lost: $(cat "$work/program.log")"
echo "wayland-e2e: weston: killed during a render, the program ends in $took ms, status 1," \
    "saying the display was lost"

# mutter: the program starts there too (it stays up until stopped).
"$here/compositor.sh" start mutter "$work/mutter"
export XDG_RUNTIME_DIR=$work/mutter WAYLAND_DISPLAY=wayland-test
unset DISPLAY QT_QPA_PLATFORM
"$program" >"$work/program.log" 2>&1 &
pid=$!
pids+=("$pid")
wait_for_end "$pid" 3
[ "$status" = running ] || fail "under mutter the program ended: $(cat "$work/program.log")"
kill -TERM "$pid"
echo "wayland-e2e: mutter: the program starts natively"

# The toolkit's Wayland plugin hidden, in a mount namespace of its own: one line naming
# the plugin and its remedies, status 1, no virtual X server suggested.
plugins=$(dirname "$(dirname "$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' | head -n1)")")/platforms
out=$(unshare --map-root-user --mount bash -c "
    mkdir -p '$work/platforms'
    for plugin in '$plugins'/*; do
        case \$plugin in *wayland*) ;; *) cp \"\$plugin\" '$work/platforms/';; esac
    done
    mount --bind '$work/platforms' '$plugins'
    exec '$program'" 2>&1 >/dev/null) && status=0 || status=$?
[ "$status" = 1 ] || fail "the plugin hidden: status $status ($out)"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "the plugin hidden: not one line: $out"
[[ "$out" == *"install qt6-wayland"*"QT_QPA_PLATFORM=xcb"* ]] ||
    fail "the plugin hidden: no remedy named: $out"
[[ "$out" != *xvfb-run* ]] || fail "the plugin hidden: a Wayland desktop sent to xvfb-run: $out"
echo "wayland-e2e: mutter: the plugin hidden: $out"
echo "wayland-e2e: PASS"
