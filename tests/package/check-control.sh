#!/usr/bin/env bash
# Checks the control data, the compression and the file list of the Debian package.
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
expect_field Version 1.0.0-1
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

# What the program uses when it is there: the windows' font metrics, the toolkit's
# Wayland platform, and the desktop's opener for Help and the About links.
expect_field Recommends "fonts-liberation2, qt6-wayland, xdg-utils"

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
    usr/share/doc/spiralux-tessen/copyright usr/share/doc/spiralux-tessen/changelog.Debian.gz
    usr/share/lintian/overrides/spiralux-tessen)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/spiralux-tessen.png")
done
for file in "${expected[@]}"; do
    grep -q " ./$file$" <<<"$listing" || fail "the package lacks /$file"
done

# Help opens the text beside the program, which is no program itself.
grep -Eq '^-rw-r--r-- .* \./usr/libexec/spiralux-tessen/readme\.txt$' <<<"$listing" ||
    fail "readme.txt is not 0644: $(grep readme.txt <<<"$listing")"
# Nothing but the packaged program is executable.
executables=$(awk '$1 ~ /^-..x/ { print $6 }' <<<"$listing")
[ "$executables" = ./usr/libexec/spiralux-tessen/spiralux-tessen ] || fail "executable files: $executables"

# Installed-Size counts what the files take on disk, in KiB: each file and link rounded
# up, each folder 1, and dpkg adds its own folder of the package's control files.
taken=$(awk '$1 ~ /^-/ { kib += int(($3 + 1023) / 1024) } $1 !~ /^-/ { kib += 1 } END { print kib }' <<<"$listing")
size=$(field Installed-Size)
if [ "$size" -lt "$taken" ] || [ "$size" -gt $((taken + 4)) ]; then
    fail "Installed-Size is $size KiB, the files take $taken"
fi
echo "deb-control: Installed-Size $size KiB, the files take $taken"

# Debian's compression: xz for both members.
members=$(ar t "$deb" | tr '\n' ' ')
[ "$members" = "debian-binary control.tar.xz data.tar.xz " ] || fail "the members are $members"

[ "$failures" -eq 0 ] || exit 1
echo "deb-control: PASS"
