#!/usr/bin/env bash
# Builds Halvex. Each command does its own set-up on a fresh machine.
#   ./build.sh        set up, Release build (build/release)
#   ./build.sh run    set up, Release build, start the program
#   ./build.sh test   set up, sanitizer build (build/test), run every test
#                     (HALVEX_TEST_SCREEN=1600x1000, HALVEX_TEST_WM=openbox:
#                     the display tests' screen and window manager)
#   ./build.sh fuzz [SECONDS]
#                     set up clang, build the fuzz targets with sanitizers
#                     (build/fuzz), make their seeds and run each target for
#                     SECONDS (default 60); findings go to build/fuzz/findings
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
    # Shared subsystem libraries keep the build to a third of its static size.
    configure_and_build build/test -DCMAKE_BUILD_TYPE=Debug -DHALVEX_SANITIZE=ON -DHALVEX_TESTS=ON \
        -DHALVEX_SHARED_LIBS=ON
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    cd build/test
    # Each display test starts an X server of its own (tools/with-test-display;
    # HALVEX_TEST_SCREEN and HALVEX_TEST_WM choose its screen and a window
    # manager).
    ctest --output-on-failure --parallel "$JOBS" --timeout 300
    ;;
fuzz)
    ./tools/setup.sh fuzz
    seconds=${2:-60}
    CC=clang CXX=clang++ cmake -S "$ROOT" -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DHALVEX_SANITIZE=ON -DHALVEX_TESTS=OFF -DHALVEX_FUZZ=ON >/dev/null
    cmake --build build/fuzz --parallel "$JOBS" --target fuzz-all
    cd build/fuzz
    rm -rf seeds findings
    ./bin/fuzz-seeds seeds
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    found=0
    for target in seeds/*; do
        name=$(basename "$target")
        mkdir -p "corpus/$name" "findings/$name"
        if ./bin/fuzz-"$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="findings/$name/" "corpus/$name" "$target" >"findings/$name.log" 2>&1; then
            result=ok
        else
            result="FINDING (see build/fuzz/findings/$name)"
            found=1
        fi
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "findings/$name.log")
        echo "fuzz-$name: ${runs:-?} executions in ${seconds} s: $result"
    done
    exit $found
    ;;
*)
    echo "usage: $0 [run|test|fuzz [SECONDS]]" >&2
    exit 2
    ;;
esac
