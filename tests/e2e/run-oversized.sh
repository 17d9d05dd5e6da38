#!/usr/bin/env bash
# Another client sizes the main window far beyond the screen (with no window manager
# there to hold it to its maximum size) while a box shows its cursor, under memory
# limits that leave no room for a back buffer of that size. The program keeps running
# and answering, holds the window to its maximum size, says "Out of memory." when the
# window cannot be painted and when a render of its size cannot be allocated, paints
# again once smaller, and closes with status 0.
# Usage: run-oversized.sh PROGRAM TOOLS-DIR
set -euo pipefail
program=$1
close_window=$2/e2e_close_window
ping_window=$2/e2e_ping_window

source "$(dirname "$0")/xsession.sh"

# The largest side, in pixels, the main window may have.
max_side=8192

start_program() { # memory limit in KiB or "unlimited", scale: sets pid, main, X, Y, WIDTH, HEIGHT
    (
        ulimit -v "$1"
        QT_SCALE_FACTOR=$2 exec "$program"
    ) >"$work/program.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    main=$(find_window "Spiralux Tessen 1.0")
    [ -n "$main" ] || fail "limit $1: no main window ($(program_state "$pid" "$work/program.log"))"
    eval "$(xdotool getwindowgeometry --shell "$main")"
}
alive() { # what
    kill -0 "$pid" 2>/dev/null && return 0
    local status=0
    wait "$pid" 2>/dev/null || status=$?
    fail "$1: the program ended with status $status: $(head -c 2000 "$work/program.log")"
}
answers() { # what
    "$ping_window" "$main" 10000 || { alive "$1"; fail "$1: the main window does not answer the ping"; }
}
error_box() { # prints the id of a shown error box, if any, without waiting
    xdotool search --onlyvisible --name "^Spiralux Tessen\$" 2>/dev/null | head -n1 || true
}
window_side() { # the larger side of the main window as the X server has it
    xwininfo -id "$main" | awk '/Width:|Height:/ { if ($2 > m) m = $2 } END { print m }'
}

# From about the least address space the program starts in to more than a back buffer
# of the maximum size takes, and none; at a device pixel ratio of 1, and of 2 for the
# largest size (the maximum size is the same in device pixels).
for limit in 200 300 500 unlimited; do
    for size in 5000 8000 16384 16384@2; do
        scale=${size#*@}
        [ "$scale" = "$size" ] && scale=1
        size=${size%@*}
        what="${size}x$size at scale $scale, address space $limit"
        [ "$limit" = unlimited ] || what="$what MB"
        kib=$limit
        [ "$limit" = unlimited ] || kib=$((limit * 1024))
        start_program "$kib" "$scale"
        # The cursor shows in the first view box.
        side=$((WIDTH - (171 + 1) * scale))
        xdotool mousemove $((X + side + (5 + 25 + 28) * scale)) \
            $((Y + (5 + 75 + 17 + 11 + 10) * scale)) click 1
        pointer_away
        xdotool windowsize "$main" "$size" "$size"
        answers "$what"
        [ "$(window_side)" -le "$max_side" ] ||
            fail "$what: the window kept ${size}x$size, beyond its maximum size"
        # A back buffer of the window's size cannot fit in a smaller address space; the
        # toolkit says when it could not have one.
        held=$((size < max_side ? size : max_side))
        message=""
        if { [ "$limit" != unlimited ] && [ $((held * held * 4 / 1048576)) -ge "$limit" ]; } ||
            grep -q "failed to mmap segment" "$work/program.log"; then
            box=$(find_window "Spiralux Tessen")
            [ -n "$box" ] || fail "$what: no back buffer, and no error box says so"
            "$close_window" "$box"
            window_gone "Spiralux Tessen" || fail "$what: the error box does not close"
            message=", no back buffer: Out of memory."
        fi
        # Enter in the box starts a render, whose picture can no more fit than the
        # window's back buffer could.
        if [ "$limit" != unlimited ] &&
            [ $(((held - 181 * scale) * (held - 12 * scale) * 4 / 1048576)) -ge "$limit" ]; then
            xdotool key Return
            box=$(find_window "Spiralux Tessen")
            [ -n "$box" ] || fail "$what: a render too large for memory, and no error box says so"
            "$close_window" "$box"
            window_gone "Spiralux Tessen" || fail "$what: the render's error box does not close"
            message="$message, a render: Out of memory."
        fi
        xdotool windowsize "$main" $((667 * scale)) $((447 * scale))
        answers "$what, sized back"
        [ -z "$(error_box)" ] || fail "$what: an error box at the usual size"
        "$close_window" "$main"
        wait_for_end "$pid" 5
        [ "$status" = 0 ] || fail "$what: the close gave status $status"
        echo "oversized: $what: kept running$message; sized back and closed"
    done
done
echo "oversized: PASS"
