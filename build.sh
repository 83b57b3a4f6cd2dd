#!/usr/bin/env bash
# Builds Halvex. Each command does its own set-up on a fresh machine.
#   ./build.sh        set up, Release build (build/release)
#   ./build.sh run    set up, Release build, start the program
#   ./build.sh test   set up, sanitizer build (build/test), run every test
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc)}

configure_and_build() {
    local dir=$1; shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel "$JOBS"
}

./tools/setup.sh
# Real data sets: the build converts some into the shipped Data/ files, the
# tests read others; without them both go on (the files are missing, the
# tests that need them are skipped).
./tools/fetch-test-data >/dev/null || echo "fetch-test-data failed: some shipped data files and data tests are missing"

case "${1:-}" in
"")
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DHALVEX_TESTS=OFF
    ./tools/make-default-navdb build/release/bin
    ;;
run)
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DHALVEX_TESTS=OFF
    ./tools/make-default-navdb build/release/bin
    shift
    exec build/release/bin/halvex "$@"
    ;;
test)
    configure_and_build build/test -DCMAKE_BUILD_TYPE=Debug -DHALVEX_SANITIZE=ON -DHALVEX_TESTS=ON
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    cd build/test
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --output-on-failure --parallel "$JOBS" --timeout 300
    ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
