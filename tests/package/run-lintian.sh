#!/usr/bin/env bash
# Lintian, with every tag it has (-I --pedantic), on the source and binary uploads:
# the .changes files and all they list (.dsc, the tarballs, .buildinfo, both .debs).
# Beyond the overrides in debian/, with their reasons there, only these may show:
# - initial-upload-closes-no-bugs: a first upload closes the bug asking for the
#   package; none has been filed.
# - upstream-metadata-missing-repository: the project publishes no address of its
#   repository.
# Usage: run-lintian.sh FILE.changes...
set -euo pipefail
expected='^(W: spiralux-tessen: initial-upload-closes-no-bugs |I: spiralux-tessen source: upstream-metadata-missing-repository )'
output=$(lintian --display-info --pedantic --display-experimental "$@" 2>&1 | grep -v '^running with root privileges' || true)
printf '%s\n' "$output"
unexpected=$(grep -Ev "$expected" <<<"$output" | grep . || true)
if [ -n "$unexpected" ]; then
    echo "lintian: FAIL: tags beyond the expected ones" >&2
    exit 1
fi
echo "lintian: PASS"
