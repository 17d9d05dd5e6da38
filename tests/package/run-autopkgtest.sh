#!/usr/bin/env bash
# The package's own tests (debian/tests) through autopkgtest on this machine, with the
# null virtualisation server: it installs the package and what the tests need, and runs
# them against the installed program. Then the package is removed, which must leave
# none of its files, and purged, which must leave no trace of it in dpkg.
# Installs and removes on this system: uses sudo when not run as root, and one run at a
# time on the machine holds the lock.
# Usage: run-autopkgtest.sh PACKAGE.deb SOURCE.dsc
set -euo pipefail
deb=$(realpath "$1") dsc=$(realpath "$2")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
fail() { echo "autopkgtest: FAIL: $*" >&2; exit 1; }
name=$(dpkg-deb --field "$deb" Package)
state() { dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null || echo not-installed; }

exec 9>"${TMPDIR:-/tmp}/spiralux-tessen-autopkgtest.lock"
flock 9
[ "$(state)" = not-installed ] ||
    echo "autopkgtest: $name $(dpkg-query -W -f='${Version}' "$name") was installed here; the tests replace it, then remove it"

status=0
$sudo autopkgtest --env="SPIRALUX_JOBS=${SPIRALUX_JOBS:-$(nproc)}" "$deb" "$dsc" -- null || status=$?
[ "$status" -eq 0 ] || fail "autopkgtest ended with status $status (2: a test was skipped, 4: one failed)"
[ "$(state)" = installed ] || fail "$name is not installed after the tests"
[ "$(dpkg-query -W -f='${Version}' "$name")" = "$(dpkg-deb --field "$deb" Version)" ] ||
    fail "the installed $name is not the one tested"

# What the package installed: its own folders must go too, the ones it shares stay.
installed=$(dpkg-query -L "$name")
lock=(-o DPkg::Lock::Timeout=600)
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" remove -y -qq "$name" >/dev/null
left=$(while read -r path; do
    [ "$path" = /. ] && continue
    if [ -e "$path" ] || [ -L "$path" ]; then
        [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1 && continue
        echo "$path"
    fi
done <<<"$installed")
[ -z "$left" ] || fail "removing $name left: $left"
# apt no longer knows a package that is neither installed nor in an archive.
$sudo dpkg --purge "$name" >/dev/null 2>&1
[ "$(state)" = not-installed ] || fail "$name is $(state) after the purge"
echo "autopkgtest: removing $name left none of its $(wc -l <<<"$installed") paths, the purge no trace"
echo "autopkgtest: PASS"
