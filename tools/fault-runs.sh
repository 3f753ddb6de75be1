#!/usr/bin/env bash
# The fault runs in full: closes the game's window at 200 random moments (PUSTULON_FAULT_RUNS
# sets another number), floods the runner with 10,000 key presses and plays the game through
# broken sound files; prints the figures (slowest exit of each phase, resident memory around
# the flood). Uses the build in BUILD (default build), which `make build` makes.
# Usage: tools/fault-runs.sh   (PUSTULON_FAULT_SEED=n repeats a sequence of moments)
set -euo pipefail
cd "$(dirname "$0")/.."
export PUSTULON_BUILD_DIR="$PWD/${BUILD:-build}"
export PUSTULON_FAULT_RUNS="${PUSTULON_FAULT_RUNS:-200}"
cd tests/e2e
/usr/bin/python3 -m unittest -v test_faults test_game.BrokenSoundFilesTest
