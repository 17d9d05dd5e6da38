#!/bin/bash
# Times, from the outside, how long the program's windows take to answer a window
# manager's ping while input floods in: 6000 wheel notches over the picture, then 1000
# clicks on the gradient editor's Add button (three rounds each). Needs Xvfb and xdotool.
#
#   bench/floods/ping-under-floods.sh BUILD-DIR     (the program and tests/e2e_ping_window)
set -u
build=$(cd "${1:-build}" && pwd)
prog=$build/spiralux-tessen
ping=$build/tests/e2e_ping_window
[ -x "$prog" ] && [ -x "$ping" ] || { echo "build $build first (program and e2e_ping_window)"; exit 2; }
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
QT_QPA_PLATFORM=xcb "$prog" >/dev/null 2>&1 &
program=$!
cleanup() { kill "$program" "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

find_window() { # title
    for _ in $(seq 100); do
        local id
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
}

# Pings Window throughout a flood that the command in the other arguments sends.
flood() { # label window xdotool-arguments...
    local label=$1 window=$2
    shift 2
    xdotool "$@" &
    local sender=$! worst=0 count=0 start end ms
    while kill -0 "$sender" 2>/dev/null; do
        start=$(date +%s%N); "$ping" "$window" 30000; end=$(date +%s%N)
        ms=$(((end - start) / 1000000)); count=$((count + 1))
        [ "$ms" -gt "$worst" ] && worst=$ms
    done
    start=$(date +%s%N); "$ping" "$window" 30000; end=$(date +%s%N)
    echo "$label: worst of $count pings during it $worst ms, right after it $(((end - start) / 1000000)) ms"
}

main=$(find_window 'Spiralux Tessen 1.0')
[ -n "$main" ] || { echo "no main window"; exit 1; }
sleep 2 # the first render
xdotool mousemove --window "$main" 200 200
for round in 1 2 3; do
    flood "6000 wheel notches, round $round" "$main" click --repeat 6000 --delay 0 4
done

# The Edit... button of the gradient box, 124 pixels left of the window's right edge.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" $((WIDTH - 124)) 281 click 1
editor=$(find_window 'Gradient Nimbrel')
[ -n "$editor" ] || { echo "no gradient editor"; exit 1; }
xdotool mousemove --window "$editor" 308 202 # the Add button
for round in 1 2 3; do
    flood "1000 Add clicks, to $((4 + 1000 * round)) stops" "$editor" click --repeat 1000 --delay 0 1
done
