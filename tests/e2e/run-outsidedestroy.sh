#!/usr/bin/env bash
# Another client destroys one of the program's windows (XDestroyWindow, as
# `xdotool windowclose` does). The main window's destroy during a render that would
# take hours ends the program as its close does: status 0, at once. A modal dialog's
# destroy ends it as Esc does: it opens again, Esc closes it, and the main window's
# close then ends the program. The main window's destroy under an open dialog ends the
# program too.
# Usage: run-outsidedestroy.sh PROGRAM TOOLS-DIR
set -euo pipefail
program=$1
close_window=$2/e2e_close_window
ping_window=$2/e2e_ping_window

source "$(dirname "$0")/xsession.sh"

runs=0
start_program() { # sets pid, log, main and the main window's X, Y, WIDTH, HEIGHT
    runs=$((runs + 1))
    log=$work/program-$runs.log
    "$program" >"$log" 2>&1 &
    pid=$!
    pids+=("$pid")
    main=$(find_window "Spiralux Tessen 1.0")
    [ -n "$main" ] || fail "no window titled 'Spiralux Tessen 1.0' ($(program_state "$pid" "$log"))"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    side=$((WIDTH - 171 - 1))
}
click_at() { # x y relative to the main window's client area
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}
type_into() { # x y text: replaces an edit box's text
    xdotool mousemove $((X + $1)) $((Y + $2)) click --repeat 3 1
    xdotool key ctrl+a BackSpace
    xdotool type --delay 10 -- "$3"
}
# The program ended within 5 s with status 0 and wrote nothing: no error of the toolkit
# about the destroyed window.
check_ended() { # what
    [ "$status" != running ] || fail "$1: the program still runs 5 s later"
    [ "$status" = 0 ] || fail "$1: exit status $status, not 0"
    [ ! -s "$log" ] || fail "$1: the program wrote: $(head -c 2000 "$log")"
}
open_dialog() { # what, title: clicks the dialog's opener; sets dialog
    case $1 in
    about) click_at $((side + 5 + 90 + 33)) $((5 + 384 + 15 + 11)) ;;
    editor) click_at $((side + 5 + 10 + 33)) $((5 + 215 + 50 + 11)) ;;
    esac
    pointer_away
    dialog=$(find_window "$2")
    [ -n "$dialog" ] || fail "$1: no window titled '$2' ($(program_state "$pid" "$log"))"
}
# The main window serves its events again: it answers a window manager's ping.
answers() { "$ping_window" "$main" 10000 || fail "$1: the main window does not answer the ping"; }

# A render that would take hours: a view around the point where the main cardioid
# meets the period-2 bulb, where every pixel takes the whole limit.
start_program
row1=$((5 + 75 + 17 + 11 + 10))
row2=$((5 + 75 + 47 + 11 + 10))
type_into $((side + 5 + 25 + 28)) $row1 -0.750000001
type_into $((side + 5 + 100 + 28)) $row1 -0.749999999
type_into $((side + 5 + 25 + 28)) $row2 -0.000000001
type_into $((side + 5 + 100 + 28)) $row2 0.000000001
type_into $((side + 5 + 100 + 28)) $((5 + 75 + 77 + 11 + 10)) 2147483647
click_at $((side + 5 + 10 + 33)) $((5 + 15 + 11 + 10))
wait_for_busy "$pid"
destroyed_at=$(date +%s%N)
xdotool windowclose "$main"
wait_for_end "$pid" 5
echo "outsidedestroy: the main window destroyed during a render: the program ended" \
    "$((($(date +%s%N) - destroyed_at) / 1000000)) ms later (status $status)"
check_ended "the main window destroyed during a render"

# Each modal dialog, destroyed from outside, then opened again and closed with Esc.
start_program
for what in about editor; do
    title="About..." name="About window"
    [ "$what" = editor ] && title="Gradient Nimbrel" name="gradient editor"
    open_dialog "$what" "$title"
    xdotool windowclose "$dialog"
    window_gone "${title//./\\.}" || fail "$name: still shown after its window was destroyed"
    answers "$name destroyed"
    open_dialog "$what" "$title"
    xdotool key Escape
    window_gone "${title//./\\.}" || fail "$name: Esc does not close it after a destroy"
    echo "outsidedestroy: the $name destroyed from outside ends as Esc would; it opens again"
done
"$close_window" "$main"
wait_for_end "$pid" 5
check_ended "the main window's close after its dialogs were destroyed"
echo "outsidedestroy: the main window closes as before after its dialogs were destroyed"

# The main window destroyed while a modal dialog is open.
start_program
open_dialog about "About..."
xdotool windowclose "$main"
wait_for_end "$pid" 5
check_ended "the main window destroyed under the About window"
echo "outsidedestroy: the main window destroyed under the About window ends the program"
echo "outsidedestroy: PASS"
