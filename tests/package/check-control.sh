#!/usr/bin/env bash
# Checks the control data and the file list of the Debian package.
# Usage: check-control.sh PACKAGE.deb
set -euo pipefail
deb=$1
failures=0
fail() { echo "deb-control: FAIL: $*" >&2; failures=$((failures + 1)); }
control=$(dpkg-deb --info "$deb" control)
field() { # name: its value, with the continuation lines of a long one
    awk -v name="$1" '/^[^ ]/ { inside = index($0, name ": ") == 1 }
        inside { print (index($0, name ": ") == 1 ? substr($0, length(name) + 3) : $0) }' <<<"$control"
}

expect_field() { # name, exact value
    [ "$(field "$1")" = "$2" ] || fail "$1 is '$(field "$1")', not '$2'"
}
expect_field Package spiralux-tessen
expect_field Version 1.0.0
expect_field Architecture "$(dpkg --print-architecture)"
expect_field Section graphics
expect_field Maintainer "Spiralux Tessen team <spiralux@example.org>"
expect_field Homepage https://example.org/spiralux/

# Depends is computed from the program's libraries: each with the version it needs.
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -Eq "(^|, )${library//+/\\+} \(>= [^)]+\)(,|$)" <<<"$depends" ||
        fail "Depends lacks a versioned $library: $depends"
done

# A synopsis in Debian's style, then a long description of indented lines.
description=$(field Description)
synopsis=$(head -n1 <<<"$description")
if [[ ! $synopsis =~ ^[a-z] ]] || [[ $synopsis =~ \.$ ]] || [ ${#synopsis} -gt 80 ]; then
    fail "the synopsis is not in Debian's style: '$synopsis'"
fi
[ "$(wc -l <<<"$description")" -ge 4 ] || fail "the long description is missing"
while IFS= read -r line; do
    [ ${#line} -le 80 ] || fail "a description line is longer than 80: '$line'"
done <<<"$description"

# The files: all under /usr, owned by root, with the program's folder, link, desktop
# integration and documentation.
listing=$(dpkg-deb --contents "$deb")
outside=$(awk '$6 != "./" && $6 !~ /^\.\/usr\//' <<<"$listing")
[ -z "$outside" ] || fail "files outside /usr: $outside"
not_root=$(awk '$2 != "root/root"' <<<"$listing")
[ -z "$not_root" ] || fail "files not owned by root: $not_root"
grep -q ' ./usr/bin/spiralux-tessen -> ../libexec/spiralux-tessen/spiralux-tessen$' <<<"$listing" ||
    fail "no link /usr/bin/spiralux-tessen to the program"
expected=(usr/libexec/spiralux-tessen/spiralux-tessen usr/libexec/spiralux-tessen/readme.txt
    usr/share/applications/spiralux-tessen.desktop
    usr/share/icons/hicolor/scalable/apps/spiralux-tessen.svg
    usr/share/metainfo/org.example.spiralux.tessen.metainfo.xml
    usr/share/man/man1/spiralux-tessen.1.gz
    usr/share/doc/spiralux-tessen/copyright usr/share/doc/spiralux-tessen/changelog.gz)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/spiralux-tessen.png")
done
for file in "${expected[@]}"; do
    grep -q " ./$file$" <<<"$listing" || fail "the package lacks /$file"
done

[ "$failures" -eq 0 ] || exit 1
echo "deb-control: PASS"
