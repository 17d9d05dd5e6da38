#!/usr/bin/env bash
# Builds the Debian packages of Spiralux Tessen as a distribution would: the upstream
# tarball from this tree, the source package from it and debian/ (dpkg-buildpackage -S),
# then the binary packages from that source package unpacked afresh (dpkg-buildpackage
# -b, which runs the test suite unless DEB_BUILD_OPTIONS says nocheck).
# Usage: scripts/build-deb.sh [OUT-DIR]   (default: build-deb)
# OUT-DIR then holds the .orig.tar.xz, .debian.tar.xz and .dsc, the program's .deb and
# its -dbgsym, and a .changes and .buildinfo each for the source and the binaries.
# SPIRALUX_JOBS (default: every core) gives the build's parallel=, unless
# DEB_BUILD_OPTIONS has one.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${DEB_PACKAGES[@]}"
started=$SECONDS
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "build-deb: needs a git checkout: the upstream tarball holds the files git knows of" >&2
    exit 1
fi

name=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
project=$(sed -n 's/^project([^ ]* VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
if [ "$upstream" != "$project" ]; then
    echo "debian/changelog is at $upstream, CMakeLists.txt at $project" >&2
    exit 1
fi
case " ${DEB_BUILD_OPTIONS:-} " in
*" parallel="*) ;;
*) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=${SPIRALUX_JOBS:-$(nproc)}" ;;
esac

mkdir -p "${1:-build-deb}"
out=$(realpath "${1:-build-deb}")
tree=$out/$name-$upstream
rm -rf "$tree" "$out/${name}_"* "$out/${name}-dbgsym_"*
umask 022

# The upstream tarball: every file git knows of here (committed or not, but not ignored),
# as it is now, without debian/; its time stamps are the changelog's.
orig=$out/${name}_$upstream.orig.tar.xz
git ls-files -z --cached --others --exclude-standard -- . ':!:debian' |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --create --xz --file "$orig" --transform "s,^,$name-$upstream/," --sort=name \
        --owner=0 --group=0 --numeric-owner --mode=u+rw,go+r,go-w \
        --mtime="@$(dpkg-parsechangelog -S Timestamp)" --null --verbatim-files-from --files-from=-

# The source package, from the tarball and debian/.
tar --extract --file "$orig" --directory "$out"
cp -r debian "$tree/"
(cd "$tree" && dpkg-buildpackage -us -uc -S)

# The binary packages, from the source package alone.
rm -rf "$tree"
dpkg-source --extract "$out/${name}_$version.dsc" "$tree"
(cd "$tree" && dpkg-buildpackage -us -uc -b)
echo "build-deb: the packages took $((SECONDS - started)) s ($DEB_BUILD_OPTIONS)"
ls -l "$out"/*.deb
