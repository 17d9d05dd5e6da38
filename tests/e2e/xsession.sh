# Shared by the end-to-end scripts: a private X server on a free display, cleanup of
# everything started, and waiting for windows by their exact title.
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/waits.sh"

fail() {
    echo "e2e: FAIL: $*" >&2
    [ -f "$work/shot.png" ] && cp "$work/shot.png" "${TMPDIR:-/tmp}/spiralux-e2e-failure.png" &&
        echo "e2e: last screenshot kept in ${TMPDIR:-/tmp}/spiralux-e2e-failure.png" >&2
    exit 1
}

# A free display, chosen by the server itself. It never resets: a server whose last
# client leaves (a program that ends, one xdotool call) otherwise resets itself and may
# refuse the next program's connection meanwhile.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

# Puts the pointer in the screen's corner, off every picture: the server starts it in
# the middle of the screen, over the main window's picture, and a pointer resting there
# may bring up the picture's tooltip over the part the screenshots compare.
pointer_away() { xdotool mousemove 1279 1023; }
pointer_away


find_window() { # exact title
    local id=""
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

program_state() { # pid log: whether the program still runs, and what it wrote
    if kill -0 "$1" 2>/dev/null; then printf 'still running'; else printf 'ended'; fi
    printf '; its output: %s' "$(head -c 2000 "$2" | tr '\n' '|')"
}

window_gone() { # exact title (a regular expression): true once no such window shows
    for _ in $(seq 150); do
        [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
        sleep 0.1
    done
    return 1
}
