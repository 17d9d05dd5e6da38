#!/usr/bin/env bash
# Unpacks the Debian package into a temporary root, checks that every icon has the size
# its folder names, and runs the program from there in Xvfb: Help must open the packaged
# readme.txt beside the real executable, reached through the link in /usr/bin.
# Usage: run-unpacked.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
source "$(dirname "$0")/../e2e/xsession.sh"
source "$(dirname "$0")/../e2e/help-opener.sh"

root=$work/root
dpkg-deb --extract "$deb" "$root"
for size in 16 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/spiralux-tessen.png
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] ||
        fail "the ${size} px icon is $(identify -format '%wx%h' "$icon")"
done

entry=$root/usr/share/applications/spiralux-tessen.desktop
grep -q '^Icon=spiralux-tessen$' "$entry" || fail "the desktop entry names another icon"
grep -q '^Exec=spiralux-tessen$' "$entry" || fail "the desktop entry starts another program"

check_help_opens "$root/usr/bin" "$root/usr/libexec/spiralux-tessen/readme.txt"
echo "deb-install: PASS"
