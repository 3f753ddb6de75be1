#!/usr/bin/env bash
# Measures how much of one core the game uses while it waits with its start-up screen shown:
# starts it in a private X server, lets it settle, and reads its CPU time (all threads, and each
# thread) over the given number of seconds (default 20). Arguments after the seconds go to the
# program (for example the scripted runner and its script).
set -euo pipefail
program=${1:-build/pustulon}
seconds=${2:-20}

# The server is ours: the process substitution execs it, so $! is its own id, and only it is
# ended on exit, never another Xvfb on the machine.
read_fd=3
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
server=$!
game=
trap 'kill $game "$server" 2>/dev/null || true' EXIT
read -r display <&$read_fd

DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$program" "${@:3}" 2>/dev/null &
game=$!
sleep 3

ticks() { awk '{ print $14 + $15 }' "$1"; }
declare -A before
for task in /proc/$game/task/*; do before[$task]=$(ticks "$task/stat"); done
total_before=$(ticks /proc/$game/stat)
sleep "$seconds"
total_after=$(ticks /proc/$game/stat)

hz=$(getconf CLK_TCK)
for task in /proc/$game/task/*; do
    used=$(( $(ticks "$task/stat") - ${before[$task]:-0} ))
    printf '  thread %-10s %s ticks\n' "$(cat "$task/comm")" "$used"
done
echo "whole process: $(( total_after - total_before )) ticks of $(( hz * seconds )) =" \
     "$(awk -v t=$(( total_after - total_before )) -v all=$(( hz * seconds )) \
        'BEGIN { printf "%.2f", 100 * t / all }')% of one core"
