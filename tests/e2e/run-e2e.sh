#!/usr/bin/env bash
# Drives the real program in a real X server, as a person would: waits for the main
# window, compares the rendered picture on screen with the engine's own render, and
# clicks and types through the render cycle.
# Usage: run-e2e.sh PROGRAM-DIR TOOLS-DIR [SCREENSHOT-OUT]
set -euo pipefail
program=$1/spiralux-tessen
reference=$2/e2e_reference
close_window=$2/e2e_close_window
screenshot_out=${3:-}

source "$(dirname "$0")/xsession.sh"

# The program reports how long each render took, from Start to its end handler.
QT_LOGGING_RULES="spiralux.render.debug=true" "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)

main=$(find_window "Spiralux Tessen 1.0")
[ -n "$main" ] || fail "no window titled 'Spiralux Tessen 1.0' ($(program_state $program_pid "$work/program.log"))"
[ "$(xdotool getwindowname "$main")" = "Spiralux Tessen 1.0" ] || fail "wrong title"
eval "$(xdotool getwindowgeometry --shell "$main")" # X, Y, WIDTH, HEIGHT
echo "e2e: main window at $X,$Y size ${WIDTH}x$HEIGHT"

# The paint area lies inside Panel1's one-pixel bevel, 6 pixels from the client corner.
paint_x=$((X + 6))
paint_y=$((Y + 6))
paint_w=$((WIDTH - 179 - 2))
paint_h=$((HEIGHT - 10 - 2))

shoot() { import -window root "$work/shot.png"; }
crop_paint_area() { # rows, output
    convert "$work/shot.png" -crop "${paint_w}x$1+$paint_x+$paint_y" +repage "$2"
}
differing_pixels() { # a, b
    compare -metric AE "$1" "$2" null: 2>&1 || true
}
# Waits until the top ROWS rows of the paint area equal the reference picture.
wait_for_picture() { # reference.ppm rows what
    local diff=""
    for _ in $(seq 150); do
        shoot
        crop_paint_area "$2" "$work/area.png"
        diff=$(differing_pixels "$work/area.png" "$1")
        [ "$diff" = "0" ] && return 0
        sleep 0.2
    done
    fail "$3: the paint area differs from the engine's render in $diff pixels"
}
click_at() { # x y relative to the window's client area
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}
type_into() { # x y text: replaces an edit box's text
    xdotool mousemove $((X + $1)) $((Y + $2)) click --repeat 3 1
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 "$3"
}
# Places of the side column's controls within the client area.
side=$((WIDTH - 171 - 1))
start_button="$((side + 5 + 10 + 33)) $((5 + 15 + 11 + 10))"
stop_button="$((side + 5 + 90 + 33)) $((5 + 15 + 11 + 10))"
iterations_box="$((side + 5 + 100 + 28)) $((5 + 75 + 77 + 11 + 10))"

"$reference" "$paint_w" "$paint_h" 0 0 100 -2 2 -2 2 >"$work/default.ppm"
wait_for_picture "$work/default.ppm" "$paint_h" "first render"
echo "e2e: the first render matches the engine's render of the default view"
echo "e2e: default render time (Start to end handler): $(grep -m1 -o 'render .* ms' "$work/program.log" || echo unknown)"
[ -n "$screenshot_out" ] && convert "$work/shot.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$screenshot_out"

# Start renders what the boxes say.
type_into $iterations_box 30
click_at $start_button
"$reference" "$paint_w" "$paint_h" 0 0 30 -2 2 -2 2 >"$work/n30.ppm"
wait_for_picture "$work/n30.ppm" "$paint_h" "render with 30 iterations"
echo "e2e: Start renders the typed iteration limit"

# A slow render, stopped once the progress bar has moved: the finished top rows stay,
# the rows below are black.
bar="146x17+$((X + side + 5 + 10))+$((Y + 5 + 45))"
shoot
convert "$work/shot.png" -crop "$bar" +repage "$work/bar-idle.png"
type_into $iterations_box 3000000
click_at $start_button
for _ in $(seq 150); do
    shoot
    convert "$work/shot.png" -crop "$bar" +repage "$work/bar.png"
    [ "$(differing_pixels "$work/bar.png" "$work/bar-idle.png")" != "0" ] && break
    sleep 0.1
done
click_at $stop_button
"$reference" "$paint_w" "$paint_h" 0 0 3000000 -2 2 -2 2 1 >"$work/top-row.ppm"
wait_for_picture "$work/top-row.ppm" 1 "top row of the stopped render"
shoot
convert "$work/shot.png" -crop "${paint_w}x1+$paint_x+$((paint_y + paint_h - 1))" +repage \
    -format '%[fx:maxima.r+maxima.g+maxima.b]' info: >"$work/bottom"
[ "$(cat "$work/bottom")" = "0" ] || fail "the stopped render's bottom row is not black"
echo "e2e: Stop ends the render with the finished rows on top and black below"

# Start works again after the stop.
type_into $iterations_box 100
click_at $start_button
wait_for_picture "$work/default.ppm" "$paint_h" "render after Stop"
echo "e2e: Start renders again after Stop"

# A rubber band from (100, 50) to (200, 150) of the paint area zooms in to it.
xdotool mousemove $((paint_x + 100)) $((paint_y + 50)) mousedown 1 \
    mousemove $((paint_x + 150)) $((paint_y + 100)) mousemove $((paint_x + 200)) $((paint_y + 150)) \
    mouseup 1
pointer_away
# The boxes then hold the rectangle's view, as the program writes it.
zoomed_view="-1.17695473251029 -0.353909465020576 -1.54022988505747 -0.620689655172414"
"$reference" "$paint_w" "$paint_h" 0 0 100 $zoomed_view >"$work/zoomed.ppm"
wait_for_picture "$work/zoomed.ppm" "$paint_h" "render after the rubber-band zoom"
echo "e2e: a rubber-band zoom renders the rectangle's view"

# The gradient editor: Edit..., Add (a stop midway between the first two), OK; the
# next render uses the new gradient.
click_at $((side + 5 + 10 + 33)) $((5 + 215 + 50 + 11))
editor=$(find_window "Gradient Nimbrel")
[ -n "$editor" ] || fail "Edit... opened no window titled 'Gradient Nimbrel'"
eval "$(xdotool getwindowgeometry --shell --prefix E "$editor")"
xdotool mousemove $((EX + 255 + 53)) $((EY + 190 + 12)) click 1
xdotool mousemove $((EX + 365 + 52)) $((EY + 190 + 12)) click 1
pointer_away
window_gone "Gradient Nimbrel" || fail "OK did not close the editor"
click_at $start_button
edited="0:000000,0.25:00007F,0.5:0000FF,0.99:00FFFF,1:000000"
"$reference" "$paint_w" "$paint_h" 0 "$edited" 100 $zoomed_view >"$work/edited.ppm"
wait_for_picture "$work/edited.ppm" "$paint_h" "render with the edited gradient"
echo "e2e: a stop added in the editor colours the next render"

# About: the slideshow shows changing pictures; after OK the main window still renders.
click_at $((side + 5 + 90 + 33)) $((5 + 384 + 15 + 11))
about=$(find_window "About...")
[ -n "$about" ] || fail "About opened no window titled 'About...'"
eval "$(xdotool getwindowgeometry --shell --prefix A "$about")"
slide() { # output: the slideshow's picture area
    import -window root "$work/shot.png"
    convert "$work/shot.png" -crop "295x231+$((AX + 9))+$((AY + 9))" +repage "$1"
}
slide "$work/slide0.png"
changes=0
for _ in $(seq 100); do
    sleep 0.3
    slide "$work/slide1.png"
    if [ "$(differing_pixels "$work/slide0.png" "$work/slide1.png")" != "0" ]; then
        changes=$((changes + 1))
        cp "$work/slide1.png" "$work/slide0.png"
        [ "$changes" -ge 3 ] && break
    fi
done
[ "$changes" -ge 3 ] || fail "the About slideshow showed no changing pictures"
xdotool mousemove $((AX + 109 + 52)) $((AY + 398 + 12)) click 1
pointer_away
window_gone "About\.\.\." || fail "OK did not close About"
type_into $iterations_box 60
click_at $start_button
"$reference" "$paint_w" "$paint_h" 0 "$edited" 60 $zoomed_view >"$work/after-about.ppm"
wait_for_picture "$work/after-about.ppm" "$paint_h" "render after About"
echo "e2e: About plays its slideshow, closes, and the main window renders on"

# One wheel notch (button 4) at (150, 100) of the picture zooms in about that point, to
# the view the wheel test of the ui suite names for a 486 x 435 picture.
[ "${paint_w}x$paint_h" = "486x435" ] || fail "the paint area is ${paint_w}x$paint_h, not 486x435"
xdotool mousemove $((paint_x + 150)) $((paint_y + 100)) click 4
pointer_away
wheeled_view="-1.13461701298921 -0.448745956747786 -1.50499845862509 -0.738714933720879"
"$reference" "$paint_w" "$paint_h" 0 "$edited" 60 $wheeled_view >"$work/wheeled.ppm"
wait_for_picture "$work/wheeled.ppm" "$paint_h" "render after a wheel notch"
echo "e2e: a wheel notch zooms in about the pointer"

# Alt+Left goes back to the view before, and renders it again.
xdotool key alt+Left
wait_for_picture "$work/after-about.ppm" "$paint_h" "render after Alt+Left"
echo "e2e: Alt+Left renders the view before the notch"

kill -0 "$program_pid" 2>/dev/null || fail "the program has exited"
"$close_window" "$main"
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end when its window closed"

# At a device pixel ratio of 2 the program opens inside the 1280 x 1024 screen (its
# design width is more than half the screen's) and shows the first picture rendered at
# the paint area's size in device pixels, one picture pixel per screen pixel.
QT_SCALE_FACTOR=2 "$program" >"$work/program-scaled.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
main=$(find_window "Spiralux Tessen 1.0")
[ -n "$main" ] ||
    fail "at scale 2: no window titled 'Spiralux Tessen 1.0' ($(program_state $program_pid "$work/program-scaled.log"))"
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "e2e: at scale 2 the main window is at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ] ||
    fail "at scale 2 the main window does not lie inside the screen"
# The logical layout, doubled: the paint area starts 6 logical pixels into the client
# area and is 181 narrower and 12 lower than it.
paint_x=$((X + 12))
paint_y=$((Y + 12))
paint_w=$((WIDTH - 362))
paint_h=$((HEIGHT - 24))
"$reference" "$paint_w" "$paint_h" 0 0 100 -2 2 -2 2 >"$work/scaled.ppm"
wait_for_picture "$work/scaled.ppm" "$paint_h" "first render at scale 2"
echo "e2e: at scale 2 the first render matches the engine's render at the device size"
"$close_window" "$main"
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "at scale 2 the program did not end when its window closed"
echo "e2e: PASS"
