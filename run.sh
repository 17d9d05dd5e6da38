#!/usr/bin/env bash
# Installs what is missing, builds, and launches Spiralux Tessen.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target spiralux-tessen

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Spiralux Tessen needs a desktop session; without one, start it as: xvfb-run -a build/spiralux-tessen" >&2
    exit 1
fi
exec build/spiralux-tessen "$@"
