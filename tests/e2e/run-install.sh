#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the installed program
# finds its help text: Help must hand the desktop the readme.txt beside the real
# executable, reached through the link in bin/.
# Usage: run-install.sh BUILD-DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/help-opener.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/spiralux-tessen libexec/spiralux-tessen/spiralux-tessen \
    libexec/spiralux-tessen/readme.txt share/applications/spiralux-tessen.desktop \
    share/icons/hicolor/128x128/apps/spiralux-tessen.png; do
    [ -e "$prefix/$file" ] || fail "cmake --install did not install $file"
done
grep -q '^Exec=spiralux-tessen$' "$prefix/share/applications/spiralux-tessen.desktop" ||
    fail "the desktop entry does not start spiralux-tessen"

check_help_opens "$prefix/bin" "$prefix/libexec/spiralux-tessen/readme.txt"
echo "install: PASS"
