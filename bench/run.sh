#!/usr/bin/env bash
# Builds the programs and benchmarks (release, in build-bench/) and prints the table of every
# performance figure with its goal. Takes a few minutes: the idle figures wait 10 s each.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${1:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPUSTULON_BENCHMARKS=ON >/dev/null
cmake --build "$build" >/dev/null
# The web edition's site, for its figures in the browser.
tools/build-web.sh >/dev/null
[ -d tests/web/node_modules ] ||
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
/usr/bin/python3 bench/figures.py "$build"
