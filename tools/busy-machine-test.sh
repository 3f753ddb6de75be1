#!/usr/bin/env bash
# Runs `make test` RUNS times (default 3) while stress-ng keeps the machine busy: two processor
# hogs, one writing to disk and one churning 1 GB of memory, as on a shared CI runner or a
# laptop compiling something else. Prints each run's result and time; fails when any run
# fails. Not part of CI: run it before closing work that adds or changes end-to-end tests.
#   tools/busy-machine-test.sh [make target]   (default: test; e.g. test-address)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-3}
target=${1:-test}
tools/install-deps.sh stress-ng
mkdir -p build-busy
stress-ng --cpu 2 --io 1 --vm 1 --vm-bytes 1G --temp-path build-busy --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null || true' EXIT

failed=0
results=()
for run in $(seq "$runs"); do
    log=build-busy/run-$run.log
    echo "== busy run $run of $runs: make $target (log: $log)"
    started=$(date +%s)
    if make "$target" >"$log" 2>&1; then
        result=passed
    else
        result=FAILED
        failed=1
    fi
    summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no test summary")
    results+=("run $run: $result in $(($(date +%s) - started)) s, $summary, load $(cut -d' ' -f1-3 /proc/loadavg)")
    echo "${results[-1]}"
    grep -E '\(Failed\)|\(Timeout\)|\*\*\*' "$log" || true
done
printf '%s\n' "${results[@]}"
exit $failed
