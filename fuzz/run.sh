#!/usr/bin/env bash
# Runs every fuzz target for FUZZ_SECONDS (default 600) one after another, over its corpus in
# fuzz/corpus/<target>/. New inputs go to build-fuzz/corpus/<target>/, crashing inputs to
# build-fuzz/artifacts/; the repository's corpus is only read. Installs clang and its
# libFuzzer runtime (Debian 12: clang-14, libclang-rt-14-dev) when missing.
# Usage: fuzz/run.sh [TARGET...]   (default: all seven)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-600}
build=build-fuzz
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(input_field key_translation string_store open_sound sound_header tone_arguments
    script_parser)

tools/install-deps.sh clang-14 libclang-rt-14-dev
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DPUSTULON_FUZZ=ON \
        -DPUSTULON_TESTS=OFF
fi
cmake --build "$build" --target fuzzers

export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$PWD/tests/leak-suppressions.txt"
# An impossible size asked of the allocator (SDL converting a corrupt file's sample rate) gets
# nothing back, as the system's allocator answers it, and the library's failure path runs.
export ASAN_OPTIONS="allocator_may_return_null=1"
mkdir -p "$build/artifacts"
failed=0
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    log="$build/fuzz-$target.log"
    echo "== $target: $seconds s (log: $log)"
    if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
        result=clean
    else
        result="FAILED (see $log and $build/artifacts/)"
        failed=1
    fi
    runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log")
    echo "$target: ${runs:-no final count}, $result"
done
exit $failed
