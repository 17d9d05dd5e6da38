#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the installed program
# finds its help text: Help must hand the desktop the readme.txt beside the real
# executable, reached through the link in bin/.
# Usage: run-install.sh BUILD-DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/xsession.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/spiralux-tessen libexec/spiralux-tessen/spiralux-tessen \
    libexec/spiralux-tessen/readme.txt share/applications/spiralux-tessen.desktop \
    share/icons/hicolor/128x128/apps/spiralux-tessen.png; do
    [ -e "$prefix/$file" ] || fail "cmake --install did not install $file"
done
grep -q '^Exec=spiralux-tessen$' "$prefix/share/applications/spiralux-tessen.desktop" ||
    fail "the desktop entry does not start spiralux-tessen"

# The desktop's opener, replaced by one that notes what it was asked to open.
mkdir "$work/opener"
cat >"$work/opener/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
OPENER
chmod +x "$work/opener/xdg-open"

PATH="$work/opener:$prefix/bin:$PATH" spiralux-tessen >"$work/program.log" 2>&1 &
pids+=($!)
main=$(find_window "Spiralux Tessen 1.0")
[ -n "$main" ] || fail "the installed program shows no main window"
eval "$(xdotool getwindowgeometry --shell "$main")"
side=$((WIDTH - 171 - 1))
xdotool mousemove $((X + side + 5 + 10 + 33)) $((Y + 5 + 384 + 15 + 11)) click 1
for _ in $(seq 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
[ -s "$work/opened" ] || fail "Help opened nothing"
expected="file://$(realpath "$prefix/libexec/spiralux-tessen/readme.txt")"
[ "$(head -n1 "$work/opened")" = "$expected" ] ||
    fail "Help opened $(head -n1 "$work/opened"), not $expected"
echo "install: PASS ($expected)"
