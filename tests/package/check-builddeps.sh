#!/usr/bin/env bash
# The build dependencies: those debian/control declares are installed
# (dpkg-checkbuilddeps), and every package the package build took a header, a library
# or a tool from is one of those or comes with them, as its .buildinfo lists them
# (Installed-Build-Depends): a dependency left undeclared shows as a package outside.
# Usage: check-builddeps.sh SOURCE-DIR PACKAGE-TREE BUILDINFO
set -euo pipefail
source=$1 tree=$(realpath "$2") buildinfo=$3
failures=0
fail() { echo "build-depends: FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$source" && dpkg-checkbuilddeps) || fail "dpkg-checkbuilddeps: unmet build dependencies"

obj=$(echo "$tree"/obj-*)
[ -f "$obj/build.ninja" ] || { echo "build-depends: FAIL: no build tree in $tree" >&2; exit 1; }
# The headers each object was compiled with, and the tools and libraries the build ran
# and linked, outside the package's own tree.
used=$({
    ninja -C "$obj" -t deps | awk '$1 ~ /^\// { print $1 }'
    ninja -C "$obj" -t commands | tr ' ' '\n' | grep '^/'
    grep -ho '"/usr/[^"]*"' "$obj"/CMakeFiles/*_autogen.dir/AutogenInfo.json | tr -d '"'
} | grep -v "^$tree/" | sort -u | while read -r path; do
    if [ -f "$path" ]; then realpath "$path"; fi
done | sort -u)
echo "build-depends: $(wc -l <<<"$used") files used from outside the tree"

# Their packages, from dpkg's file lists (which name some files of merged /usr by their
# /lib paths).
owners=$(sed 's,^/usr/lib/,/lib/,' <<<"$used" | cat - <(echo "$used") |
    grep -F -x -f - /var/lib/dpkg/info/*.list | sed 's,^.*/\([^/:]*\)\(:[^/]*\)\?\.list:,\1 ,' || true)
stray=$(comm -23 <(echo "$used") <(awk '{ print $2 }' <<<"$owners" | sed 's,^/lib/,/usr/lib/,' | sort -u))
[ -z "$stray" ] || fail "files of no package: $stray"
packages=$(awk '{ print $1 }' <<<"$owners" | sort -u)

installed=$(awk '/^Installed-Build-Depends:/ { inside = 1; next } /^[^ ]/ { inside = 0 }
    inside { sub(/^ /, ""); sub(/ .*/, ""); sub(/:.*/, ""); print }' "$buildinfo" | sort -u)
[ -n "$installed" ] || fail "$buildinfo lists no Installed-Build-Depends"
outside=$(comm -23 <(echo "$packages") <(echo "$installed"))
[ -z "$outside" ] || fail "the build used packages that no build dependency brings: $outside"
echo "build-depends: the build used $(wc -l <<<"$packages") packages:" $packages

[ "$failures" -eq 0 ] || exit 1
echo "build-depends: PASS"
