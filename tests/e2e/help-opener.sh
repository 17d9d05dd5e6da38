# shellcheck shell=bash
# Shared by the install tests (source xsession.sh first): starts spiralux-tessen from the
# given bin/ folder, as the desktop entry does, with the desktop's opener replaced by one
# that notes what it was asked to open; clicks Help and checks that the readme.txt beside
# the real executable was opened.
check_help_opens() { # bin folder, the readme.txt Help must open
    local bindir=$1 readme=$2
    mkdir -p "$work/opener"
    cat >"$work/opener/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
OPENER
    chmod +x "$work/opener/xdg-open"

    PATH="$work/opener:$bindir:$PATH" spiralux-tessen >"$work/program.log" 2>&1 &
    pids+=($!)
    local main
    main=$(find_window "Spiralux Tessen 1.0")
    [ -n "$main" ] || fail "the installed program shows no main window: $(cat "$work/program.log")"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    local side=$((WIDTH - 171 - 1))
    xdotool mousemove $((X + side + 5 + 10 + 33)) $((Y + 5 + 384 + 15 + 11)) click 1
    for _ in $(seq 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
    [ -s "$work/opened" ] || fail "Help opened nothing"
    local expected
    expected="file://$(realpath "$readme")"
    [ "$(head -n1 "$work/opened")" = "$expected" ] ||
        fail "Help opened $(head -n1 "$work/opened"), not $expected"
    echo "Help opened $expected"
}
