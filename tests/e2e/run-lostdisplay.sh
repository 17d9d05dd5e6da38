#!/usr/bin/env bash
# The display dies while a render runs that would take hours: the program must end
# within a few seconds, with status 1 and one line of its own saying the display was
# lost. A SIGTERM or SIGHUP during such a render ends it at once, as the system's
# default action does.
# Usage: run-lostdisplay.sh PROGRAM
set -euo pipefail
program=$1

source "$(dirname "$0")/xsession.sh"
xvfb_pid=${pids[0]}

# The main window's side column: the view and iteration boxes and the Start button.
start_render() { # sets pid: a program showing a render that runs for hours
    "$program" >"$work/program.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    local main
    main=$(find_window "Spiralux Tessen 1.0")
    [ -n "$main" ] || fail "no window titled 'Spiralux Tessen 1.0'"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    local side=$((WIDTH - 171 - 1)) row1=$((5 + 75 + 17 + 11 + 10)) row2=$((5 + 75 + 47 + 11 + 10))
    # A view around the point where the main cardioid meets the period-2 bulb: no point
    # escapes or settles within the limit, so every pixel takes the whole of it.
    type_into $((side + 5 + 25 + 28)) $row1 -0.750000001
    type_into $((side + 5 + 100 + 28)) $row1 -0.749999999
    type_into $((side + 5 + 25 + 28)) $row2 -0.000000001
    type_into $((side + 5 + 100 + 28)) $row2 0.000000001
    type_into $((side + 5 + 100 + 28)) $((5 + 75 + 77 + 11 + 10)) 2147483647
    xdotool mousemove $((X + side + 5 + 10 + 33)) $((Y + 5 + 15 + 11 + 10)) click 1
    wait_for_busy "$pid"
}
type_into() { # x y text, relative to the client area held in X, Y
    xdotool mousemove $((X + $1)) $((Y + $2)) click --repeat 3 1
    xdotool key ctrl+a BackSpace
    xdotool type --delay 10 -- "$3"
}

for signal in TERM HUP; do
    start_render
    sent_at=$(date +%s%N)
    kill -"$signal" "$pid"
    wait_for_end "$pid" 2
    [ "$status" != running ] || fail "SIG$signal during a render did not end the program"
    echo "lostdisplay: SIG$signal during a render ends the program in" \
        "$((($(date +%s%N) - sent_at) / 1000000)) ms (status $status)"
done

start_render
killed_at=$(date +%s%N)
kill -KILL "$xvfb_pid"
wait_for_end "$pid" 5
echo "lostdisplay: ended $((($(date +%s%N) - killed_at) / 1000000)) ms after the display died"
[ "$status" != running ] || fail "the program still runs 5 s after its display died"
[ "$status" = 1 ] || fail "exit status $status after the display died, not 1"
grep -qx "spiralux-tessen: the display was lost" "$work/program.log" ||
    fail "no line saying the display was lost: $(cat "$work/program.log")"
cat "$work/program.log"
echo "lostdisplay: the program ends with status 1 when its display dies during a render"
echo "lostdisplay: PASS"
