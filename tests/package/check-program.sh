#!/usr/bin/env bash
# The program in the Debian package: built with every hardening feature Debian 12's
# build flags give, stripped, and its debugging information in the -dbgsym package,
# found by the program's build ID.
# Usage: check-program.sh PACKAGE.deb DBGSYM.deb
set -euo pipefail
deb=$1 dbgsym=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "deb-program: FAIL: $*" >&2; failures=$((failures + 1)); }

dpkg-deb --extract "$deb" "$work/package"
dpkg-deb --extract "$dbgsym" "$work/dbgsym"
program=$work/package/usr/libexec/spiralux-tessen/spiralux-tessen

# PIE, stack protector, fortified functions, read-only relocations, immediate binding.
# Control-flow protection is no flag of Debian 12's hardening=+all.
hardening-check --nocfprotection "$program" || fail "the program lacks a hardening feature"

sections=$(readelf --section-headers --wide "$program")
grep -q '\.debug_info' <<<"$sections" && fail "the program keeps its debugging information"
grep -q '\.gnu_debuglink' <<<"$sections" || fail "the program does not name its debug file"

id=$(readelf --notes "$program" | awk '/Build ID:/ { print $3 }')
[ -n "$id" ] || fail "the program has no build ID"
[ "$(dpkg-deb --field "$dbgsym" Package)" = spiralux-tessen-dbgsym ] || fail "$dbgsym is no -dbgsym package"
[ "$(dpkg-deb --field "$dbgsym" Build-Ids)" = "$id" ] ||
    fail "the -dbgsym package names build IDs '$(dpkg-deb --field "$dbgsym" Build-Ids)', not $id"
[ "$(dpkg-deb --field "$dbgsym" Depends)" = "spiralux-tessen (= $(dpkg-deb --field "$deb" Version))" ] ||
    fail "the -dbgsym package depends on '$(dpkg-deb --field "$dbgsym" Depends)'"
debug=$work/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
if [ -f "$debug" ]; then
    readelf --section-headers --wide "$debug" 2>/dev/null | grep -q '\.debug_info' ||
        fail "the debug file holds no debugging information"
    # The debugging information knows the engine's routines by name.
    [ "$(readelf --debug-dump=info "$debug" 2>/dev/null | grep -c 'DW_AT_name.*: TFrBuilder$')" -gt 0 ] ||
        fail "the debug file does not know TFrBuilder"
else
    fail "the -dbgsym package has no /usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
fi

[ "$failures" -eq 0 ] || exit 1
echo "deb-program: PASS (build ID $id)"
