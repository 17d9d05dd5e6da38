#!/usr/bin/env bash
# Starts or stops one Wayland compositor for the tests, on a runtime folder of its own
# with the socket "wayland-test" in it:
# - weston: its x11 backend inside a private Xvfb, which gives it a seat (a keyboard and
#   a pointer that xdotool on that Xvfb drives), the display kept in DIR/x11-display;
#   no animations, so that a window on the screen is one that is there (a closed window
#   fading out looks like the one opened after it);
# - mutter, GNOME's compositor, headless with one virtual monitor, under its own D-Bus
#   session;
# both of 1600 x 1000 pixels; and
# - weston-scaled: weston headless, one output of 1280 x 1024 pixels at scale 2.
# A start first stops what an earlier run left there.
# Usage: compositor.sh start|stop weston|mutter|weston-scaled DIR
set -euo pipefail
action=$1 kind=$2 dir=$3

stop() {
    [ -f "$dir/pgid" ] || return 0
    local group
    group=$(cat "$dir/pgid")
    kill -TERM -- "-$group" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 -- "-$group" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL -- "-$group" 2>/dev/null || true
    rm -f "$dir/pgid"
}

start_weston() {
    cat >"$dir/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff204060
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
[keyboard]
keymap_layout=us
INI
    exec 3>"$dir/x11-display"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
    exec 3>&-
    for _ in $(seq 100); do [ -s "$dir/x11-display" ] && break; sleep 0.1; done
    [ -s "$dir/x11-display" ] || { echo "compositor: Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$(head -n1 "$dir/x11-display")" weston --config="$dir/weston.ini" \
        --backend=x11-backend.so --width=1600 --height=1000 --socket=wayland-test >"$dir/weston.log" 2>&1 &
}

start_weston-scaled() {
    weston --backend=headless-backend.so --width=640 --height=512 --scale=2 --idle-time=0 \
        --socket=wayland-test >"$dir/weston.log" 2>&1 &
}

start_mutter() {
    dbus-run-session -- mutter --wayland --headless --no-x11 --virtual-monitor 1600x1000 \
        --wayland-display=wayland-test >"$dir/mutter.log" 2>&1 &
}

case $action in
stop) stop ;;
start)
    mkdir -p "$dir"
    chmod 700 "$dir"
    stop
    rm -f "$dir"/wayland-test "$dir"/wayland-test.lock "$dir/x11-display"
    export XDG_RUNTIME_DIR=$dir
    unset WAYLAND_DISPLAY DISPLAY
    # A process group of its own, which stop ends whole (Xvfb, D-Bus and helpers too);
    # nothing of it holds the caller's output open.
    setsid bash -c "echo \$\$ >'$dir/pgid'; $(declare -f start_weston start_weston-scaled start_mutter); \
        dir='$dir'; start_$kind; wait" </dev/null >/dev/null 2>&1 &
    # The windows' tests wait for the compositor to activate a window where it has a
    # seat to activate it for (tests/support/fixture.cpp).
    case $kind in weston | mutter) touch "$dir/seat" ;; *) rm -f "$dir/seat" ;; esac
    for _ in $(seq 200); do
        [ -S "$dir/wayland-test" ] && [ -f "$dir/pgid" ] && exit 0
        sleep 0.1
    done
    echo "compositor: $kind did not open its socket: $(tail -n 5 "$dir"/*.log 2>/dev/null)" >&2
    stop
    exit 1
    ;;
esac
