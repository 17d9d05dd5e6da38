#!/usr/bin/env bash
# Starts the program where no display can be reached: it must say so in one line that
# names the xvfb-run way, and exit with status 1, rather than abort in the toolkit. The
# same holds with the X11 platform asked for by name, and with a WAYLAND_DISPLAY that
# leads to no compositor.
# Usage: run-nodisplay.sh PROGRAM
set -uo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

check() { # what, env arguments...
    local what=$1
    shift
    local out status
    out=$(timeout 20 env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "$@" "$program" \
        2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1 ($out)"
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "$what: not one line: $out"
    [[ "$out" == *"xvfb-run -a spiralux-tessen"* ]] || fail "$what: no xvfb-run hint: $out"
    [[ "$out" == *display* ]] || fail "$what: the display is not named: $out"
    echo "$what: $out"
}

check "DISPLAY unset" -u DISPLAY
# A display number nobody serves: no socket, no lock file.
free=""
for n in $(seq 990 999); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then free=$n; break; fi
done
[ -n "$free" ] || fail "no unused display number"
check "DISPLAY without a server" DISPLAY=":$free"
check "QT_QPA_PLATFORM=xcb, DISPLAY unset" -u DISPLAY QT_QPA_PLATFORM=xcb
check "QT_QPA_PLATFORM=xcb:nograb, DISPLAY unset" -u DISPLAY QT_QPA_PLATFORM=xcb:nograb
check "QT_QPA_PLATFORM=xcb, DISPLAY without a server" DISPLAY=":$free" QT_QPA_PLATFORM=xcb

# Wayland sockets that lead nowhere: a name with no socket, a path with no socket, and a
# file left where a socket was.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
touch "$runtime/wayland-stale"
for wayland in wayland-spiralux-none /nonexistent/wayland-0 wayland-stale; do
    check "WAYLAND_DISPLAY=$wayland, DISPLAY unset" -u DISPLAY XDG_RUNTIME_DIR="$runtime" \
        WAYLAND_DISPLAY="$wayland"
done
check "WAYLAND_DISPLAY=wayland-stale, DISPLAY without a server" DISPLAY=":$free" \
    XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-stale
check "WAYLAND_DISPLAY and no XDG_RUNTIME_DIR, DISPLAY unset" -u DISPLAY -u XDG_RUNTIME_DIR \
    WAYLAND_DISPLAY=wayland-0
check "QT_QPA_PLATFORM=wayland;xcb, neither reachable" DISPLAY=":$free" \
    XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-stale "QT_QPA_PLATFORM=wayland;xcb"

# What the toolkit cannot start: one line of the program's, status 1, never an abort.
# Its own -platform and -display arguments are not handed to it: the program takes no
# command line, so they change nothing.
one_line() { # what, expected text, env arguments and program arguments...
    local what=$1 text=$2
    shift 2
    local out status
    out=$(timeout 20 env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "$@" 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1 ($out)"
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "$what: not one line: $out"
    [[ "$out" == "spiralux-tessen: "*"$text"* ]] || fail "$what: '$text' not said: $out"
    echo "$what: $out"
    said=$out
}
one_line "QT_QPA_PLATFORM=junk" "no platform 'junk'" -u DISPLAY QT_QPA_PLATFORM=junk "$program"
one_line "QT_QPA_PLATFORM=linuxfb, no frame buffer" "linuxfb" -u DISPLAY QT_QPA_PLATFORM=linuxfb \
    "$program"
one_line "-platform junk" "DISPLAY is not set" -u DISPLAY "$program" -platform junk
one_line "-display, DISPLAY unset" "DISPLAY is not set" -u DISPLAY "$program" -display ":$free"
one_line "-display beside an unserved DISPLAY" "cannot open the display ':$free'" DISPLAY=":$free" \
    "$program" -display ":$free"

# A Wayland session: the real cause, and no virtual X server.
desktop() { # what, expected text, env arguments...
    local what=$1 text=$2
    shift 2
    one_line "$what" "$text" "$@" "$program"
    [[ "$said" != *xvfb-run* ]] || fail "$what: a desktop session sent to xvfb-run: $said"
}
desktop "Wayland session, compositor gone" "cannot reach the Wayland display 'wayland-stale'" \
    -u DISPLAY XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-stale
echo "PASS"
