#!/usr/bin/env bash
# The program at the edges of its resources, in a real X server. Under a limit on its
# user's threads (a throw-away user: the limit does not bind root) its window answers
# the window manager's ping before and during a render, and a close ends it. Under a
# small address space it either runs with a window that answers, or ends within
# seconds with a line of its own, never an abort or a crash; where it runs, it answers
# during a render too. A WAYLAND_DISPLAY that leads nowhere does not keep it from the
# X server.
# Usage: run-limits.sh PROGRAM TOOLS-DIR
set -euo pipefail
program=$1
ping_window=$2/e2e_ping_window
close_window=$2/e2e_close_window
source "$(dirname "$0")/xsession.sh"

# Whether the process PID still runs; kill -0 would say no to another user's process
# when not run as root.
alive() { [ -e "/proc/$1" ]; }

# Waits until the program PID shows its main window (prints its id) or ends (prints
# nothing); fails when neither happens within 20 s.
window_or_end() { # pid
    local id
    for _ in $(seq 200); do
        alive "$1" || return 0
        id=$(xdotool search --onlyvisible --name "^Spiralux Tessen 1\.0\$" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "the program shows no window and does not end"
}
answers() { "$ping_window" "$1" 10000 || fail "$2: the window does not answer the ping"; }
threads_of() { awk '/^Threads:/ { print $2 }' "/proc/$1/status"; }
# Closes the window as a window manager does; the program's process must end within
# 10 s, and the child that started it (the program itself, or sudo) with status 0.
close_and_wait() { # window pid child what
    "$close_window" "$1"
    for _ in $(seq 100); do alive "$2" || break; sleep 0.1; done
    alive "$2" && fail "$4: the process did not end when its window closed"
    local status=0
    wait "$3" || status=$?
    [ "$status" -eq 0 ] || fail "$4: exit status $status after the close"
}

# The iteration box and Start, as in run-e2e.sh.
start_slow_render() { # window
    eval "$(xdotool getwindowgeometry --shell "$1")"
    local side=$((WIDTH - 171 - 1))
    xdotool mousemove $((X + side + 5 + 100 + 28)) $((Y + 5 + 75 + 77 + 11 + 10)) click --repeat 3 1
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 3000000
    xdotool mousemove $((X + side + 5 + 10 + 33)) $((Y + 5 + 15 + 11 + 10)) click 1
}

# A user limited in threads (made and removed through sudo when not run as root).
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo -n"
# It runs a copy of the program and its help text, kept with its home in a folder of
# /tmp that it may enter: a build tree inside a private folder (a home folder of mode
# 0700, say) is out of its reach.
shared=$(mktemp -d /tmp/spiralux-limits.XXXXXX)
trap 'cleanup; rm -rf "$shared"' EXIT
chmod 755 "$shared"
# An installed program is reached through a link; its help text lies beside the real one.
real=$(readlink -f "$program")
cp "$real" "$(dirname "$real")/readme.txt" "$shared/"
chmod -R a+rX "$shared"
user=spiralux-e2e-$$
# Another program may hold the user database's lock for a moment.
for attempt in $(seq 50); do
    $sudo useradd --system --no-create-home --shell /usr/sbin/nologin "$user" && break
    [ "$attempt" -lt 50 ] || fail "cannot create the user $user"
    sleep 0.2
done
trap 'cleanup; $sudo rm -rf "$shared"; $sudo userdel "$user" 2>/dev/null || true' EXIT
home=$shared/home
mkdir "$home"
$sudo chown "$user" "$home"
$sudo chmod 700 "$home"
for limit in 10 16; do
    what="threads limited to $limit"
    # The shell that becomes the program notes its process id first.
    rm -f "$work/nproc.pid"
    $sudo sh -c 'echo $$ >"$1"; shift; exec "$@"' sh "$work/nproc.pid" \
        prlimit --nproc=$limit setpriv --reuid="$user" --regid="$user" --clear-groups \
        env HOME="$home" XDG_RUNTIME_DIR="$home" "$shared/$(basename "$real")" \
        >"$work/nproc.log" 2>&1 &
    child=$!
    pids+=($child)
    for _ in $(seq 100); do [ -s "$work/nproc.pid" ] && break; sleep 0.1; done
    pid=$(cat "$work/nproc.pid")
    main=$(window_or_end $pid)
    [ -n "$main" ] || fail "$what: the program ended: $(cat "$work/nproc.log")"
    answers "$main" "$what, before Start"
    start_slow_render "$main"
    answers "$main" "$what, during a render"
    echo "limits: $what: the window answers before and during a render with $(threads_of $pid) threads"
    close_and_wait "$main" $pid $child "$what"
done
echo "limits: under a thread limit the window answers and a close ends the program"

# A small address space: a window that answers, or a line of its own.
for megabytes in 100 200 300; do
    what="address space of $megabytes MB"
    (ulimit -v $((megabytes * 1024)) && exec "$program") >"$work/memory.log" 2>&1 &
    pid=$!
    pids+=($pid)
    main=$(window_or_end $pid)
    if [ -z "$main" ]; then
        status=0
        wait $pid || status=$?
        lines=$(grep -c '^spiralux-tessen: ' "$work/memory.log" || true)
        case $status in 0 | 134 | 139) fail "$what: exit status $status: $(cat "$work/memory.log")" ;; esac
        [ "$lines" -eq 1 ] || fail "$what: no line of its own: $(cat "$work/memory.log")"
        echo "limits: $what: ends with status $status: $(grep '^spiralux-tessen: ' "$work/memory.log")"
        continue
    fi
    answers "$main" "$what, before Start"
    start_slow_render "$main"
    answers "$main" "$what, during a render"
    echo "limits: $what: the window answers before and during a render with $(threads_of $pid) threads"
    close_and_wait "$main" $pid $pid "$what"
done

# A Wayland socket that leads nowhere, with a real X server beside it.
XDG_RUNTIME_DIR=$home WAYLAND_DISPLAY=wayland-spiralux-none "$program" >"$work/wayland.log" 2>&1 &
pid=$!
pids+=($pid)
main=$(window_or_end $pid)
[ -n "$main" ] || fail "with a stray WAYLAND_DISPLAY: the program ended: $(cat "$work/wayland.log")"
answers "$main" "with a stray WAYLAND_DISPLAY"
close_and_wait "$main" $pid $pid "with a stray WAYLAND_DISPLAY"
echo "limits: a stray WAYLAND_DISPLAY leaves the program on the X server"
echo "limits: PASS"
