#!/usr/bin/env bash
# The window's figures under Xvfb: the game and an empty Qt window of the same size, one after
# the other in the same run, 20 s each (or $1 seconds).
#   bench/window_bench/figures.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
seconds=${1:-20}
build=${2:-build}
bench="$build/bench/window_bench/window_bench"
[ -x "$bench" ] || { echo "figures.sh: build $bench first" >&2; exit 2; }

display=:$((150 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1

for window in game empty; do
  DISPLAY=$display "$bench" "$window" "$seconds" "$(date +%s%N)" 2>/dev/null
done
