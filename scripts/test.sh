#!/usr/bin/env bash
# Checks the format and the layer order, then builds and runs every test: the suites
# plainly, all of them again under AddressSanitizer with UBSan, the threaded suite under
# ThreadSanitizer, and the fuzz targets for a minute each.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
fuzz_seconds=${ONDIVAR_FUZZ_SECONDS:-60}

scripts/install-deps.sh

echo "== format"
git ls-files -co --exclude-standard -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

scripts/check.sh  # the layer order, the plain build and its tests

configure() {  # folder, cmake arguments...
    local folder=$1
    shift
    cmake -S . -B "$folder" -G Ninja -Wno-dev "$@" >/dev/null
}

echo "== AddressSanitizer and UBSan"
configure build-asan -DONDIVAR_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug
ninja -C build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" \
    ctest --test-dir build-asan -j "$jobs" --output-on-failure

echo "== ThreadSanitizer (threaded suite)"
configure build-tsan -DONDIVAR_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug
ninja -C build-tsan -j "$jobs" ondivar_threaded_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan -L threaded -j "$jobs" --output-on-failure

echo "== libFuzzer (${fuzz_seconds} s per target, ${jobs} at a time)"
configure build-fuzz -DONDIVAR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build-fuzz -j "$jobs"
fuzz_one() {  # target; its corpus is a copy, so the seeds in the repository stay as they are
    local target=$1 name corpus status=0
    name=$(basename "$target")
    corpus=$(mktemp -d)
    cp fuzz/corpus/"${name%_fuzz}"/* "$corpus"/ 2>/dev/null || true
    if [[ "$name" == nmea_fuzz || "$name" == screens_fuzz ]]; then
        cp tests/data/nmea/*.log "$corpus"/  # real receivers' output as seeds
    fi
    "$target" -max_total_time="$fuzz_seconds" -timeout=5 -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" >"$target.log" 2>&1 || status=$?
    rm -rf "$corpus"
    return "$status"
}
export -f fuzz_one
export fuzz_seconds
# Each target still runs its full time; side by side they finish in half the wall time.
fuzz_status=0
printf '%s\n' build-fuzz/*_fuzz | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1"' _ {} ||
    fuzz_status=$?
for target in build-fuzz/*_fuzz; do
    echo "-- $(basename "$target")"
    tail -n 12 "$target.log"
done
if ((fuzz_status != 0)); then
    echo "a fuzz target found a fault: its log is above" >&2
    exit 1
fi
echo "== every suite passed"
