#!/usr/bin/env bash
# Installs the Debian packages given as arguments that are not installed yet.
# Quiet when everything is present; uses sudo when not run as root.
set -euo pipefail

missing=()
for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
# Another apt (one started at boot, say) may hold the package locks: wait for them, up
# to ten minutes. apt-get install waits by itself; update does not, and is tried again.
lock=(-o DPkg::Lock::Timeout=600)
for attempt in $(seq 120); do
    if out=$($sudo apt-get "${lock[@]}" update -qq 2>&1); then break; fi
    if [[ "$out" != *"Could not get lock"* ]] || [ "$attempt" -eq 120 ]; then
        printf '%s\n' "$out" >&2
        exit 1
    fi
    sleep 5
done
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
