#!/usr/bin/env bash
# Builds the programs and benchmarks (release, in build-bench/) and prints the table of every
# performance figure with its goal. Takes a few minutes: the idle figures wait 10 s each.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${1:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPUSTULON_BENCHMARKS=ON >/dev/null
cmake --build "$build" >/dev/null
/usr/bin/python3 bench/figures.py "$build"
