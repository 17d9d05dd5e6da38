#!/usr/bin/env bash
# Builds the Debian package of Spiralux Tessen: a Release build with Debian's own build
# flags (hardening, no build paths in the program), then cpack -G DEB.
# Usage: scripts/build-deb.sh [BUILD-DIR [CMAKE-ARGUMENTS...]]   (default: build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${DEB_PACKAGES[@]}"
dir=${1:-build-deb}
shift || true

# Run here, in the source root, so that -ffile-prefix-map maps this folder to ".".
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
umask 022
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSPIRALUX_BUILD_TESTS=OFF -DSPIRALUX_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" "$@" >/dev/null
# Only the program's target: it brings along everything the package installs.
cmake --build "$dir" --target spiralux-tessen
(cd "$dir" && cpack -G DEB)
