#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite, then again
# under AddressSanitizer + UndefinedBehaviorSanitizer, then the threaded code under
# ThreadSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
scripts/ensure-locale.sh

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
jobs=${SPIRALUX_JOBS:-$(nproc)} # parallel build and test jobs

configure() { # build-dir, extra cmake arguments...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPIRALUX_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

echo "== Build and full suite"
configure build
ctest --test-dir build --output-on-failure -j "$jobs" -LE e2e-wayland

# The windows' tests and the end-to-end test again on Wayland, in the compositors ctest
# starts itself; on their own, since the rest of the suite loading every processor makes
# the compositors late.
echo "== Wayland: the windows' tests and the end-to-end test under weston and mutter"
ctest --test-dir build --output-on-failure -j 4 -L e2e-wayland

echo "== Debian packages: dpkg-buildpackage, Debian's checks, the package's own tests installed"
SPIRALUX_JOBS=$jobs scripts/build-deb.sh build-deb
cmake -S tests/package -B build-deb/checks -DDEB_DIR=build-deb >/dev/null
SPIRALUX_JOBS=$jobs ctest --test-dir build-deb/checks --output-on-failure -j "$jobs" -L package

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
configure build-asan -DSPIRALUX_SANITIZE=address,undefined -DSPIRALUX_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1 \
LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE e2e

echo "== ThreadSanitizer"
# Qt itself is not instrumented: accesses made inside its libraries (its own thread
# pool among them) are not ours to check, everything compiled here is.
configure build-tsan -DSPIRALUX_SANITIZE=thread -DSPIRALUX_BUILD_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:allocator_may_return_null=1 \
    ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L "engine|platform|ui"

echo "== Fuzzing the number texts (short run)"
CC=clang CXX=clang++ configure build-fuzz -DSPIRALUX_BUILD_FUZZ=ON -DSPIRALUX_BUILD_UI=OFF \
    -DSPIRALUX_BUILD_BENCH=OFF -DSPIRALUX_SANITIZE=address,undefined
rm -rf build-fuzz/corpus && cp -r tests/fuzz/corpus build-fuzz/corpus
if ! build-fuzz/numbers_fuzz -runs=300000 -seed=1 -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/corpus \
    >build-fuzz/fuzz.log 2>&1; then
    tail -n 40 build-fuzz/fuzz.log
    exit 1
fi
grep 'stat::number_of_executed_units' build-fuzz/fuzz.log

echo "== All tests passed"
