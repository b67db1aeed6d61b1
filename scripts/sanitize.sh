#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (leak checks on) into
# ./build-asan and runs the whole test suite there. Any finding ends its test with a failure.
# Then builds the fuzz targets with Clang into ./build-fuzz and runs each for FUZZ_SECONDS.
# JOBS sets the parallel build and test jobs (default: all cores). `sanitize.sh fuzz` runs only
# the fuzz part, `sanitize.sh tests` only the sanitized test suite. `sanitize.sh fuzz-compile`
# only compiles the fuzz targets with the same Clang, unoptimised and without the sanitizers,
# into ./build-fuzz-compile: the quick check CI runs so that the fuzz part cannot stop building
# unseen.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
part="${1:-all}"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

if [ "$part" = fuzz-compile ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz-compile -G Ninja -DCMAKE_BUILD_TYPE=None \
        "${launcher[@]}" -DFUZZ=ON -DCMAKE_CXX_FLAGS="-O0 -g0" >/dev/null
    cmake --build build-fuzz-compile -j"$jobs" --target fuzz_all
    exit 0
fi

if [ "$part" != fuzz ]; then
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 1200)
fi
if [ "$part" = tests ]; then exit 0; fi

# The loaders' fuzz targets (Clang's libFuzzer), each run for FUZZ_SECONDS on a copy of its kept
# corpus; a finding stops the script with the input that caused it.
fuzz_seconds="${FUZZ_SECONDS:-20}"
fuzz_flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
# -O1 and line tables only: the build takes half the time and the reports keep their lines.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "${launcher[@]}" -DFUZZ=ON -DCMAKE_CXX_FLAGS="$fuzz_flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_all
for dir in fuzz/corpus/*/; do
    entry="$(basename "$dir")"
    work="build-fuzz/corpus/$entry"
    mkdir -p "$work"
    cp -n "$dir"* "$work"/ 2>/dev/null || true
    echo "fuzz_$entry: ${fuzz_seconds}s"
    QT_QPA_PLATFORM=offscreen "build-fuzz/fuzz/fuzz_$entry" -max_total_time="$fuzz_seconds" \
        -rss_limit_mb=4096 -artifact_prefix="build-fuzz/fuzz_$entry-" "$work" 2>&1 | tail -n 3
    test "${PIPESTATUS[0]}" -eq 0
done
