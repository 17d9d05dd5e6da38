#!/usr/bin/env bash
# Unpacks the Debian package into a temporary root, checks that every icon has the size
# its folder names and that the other desktop files are the project's own, and runs the
# program from there in Xvfb: Help must open the packaged readme.txt beside the real
# executable, reached through the link in /usr/bin.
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

# The desktop integration and the manual page are the project's own files, unchanged.
resources=$(dirname "$0")/../../resources
for pair in applications/spiralux-tessen.desktop:spiralux-tessen.desktop \
    metainfo/org.example.spiralux.tessen.metainfo.xml:org.example.spiralux.tessen.metainfo.xml \
    icons/hicolor/scalable/apps/spiralux-tessen.svg:spiralux-tessen.svg; do
    cmp -s "$root/usr/share/${pair%%:*}" "$resources/${pair#*:}" || fail "/usr/share/${pair%%:*} differs from resources/${pair#*:}"
done
zcat "$root/usr/share/man/man1/spiralux-tessen.1.gz" | cmp -s - "$resources/spiralux-tessen.1" ||
    fail "the manual page differs from resources/spiralux-tessen.1"

entry=$root/usr/share/applications/spiralux-tessen.desktop
grep -q '^Icon=spiralux-tessen$' "$entry" || fail "the desktop entry names another icon"
grep -q '^Exec=spiralux-tessen$' "$entry" || fail "the desktop entry starts another program"

check_help_opens "$root/usr/bin" "$root/usr/libexec/spiralux-tessen/readme.txt"
echo "deb-install: PASS"
