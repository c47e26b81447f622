#!/usr/bin/env bash
# The window's figures under Xvfb: the game and an empty Qt window of the same size, one after
# the other in the same run, 20 s each (or $1 seconds).
#   bench/window_bench/figures.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
seconds=${1:-20}
build=${2:-build}
bench="$build/bench/window_bench/window_bench"
[ -x "$bench" ] || { echo "figures.sh: build $bench first" >&2; exit 2; }

# The display and sound server the tests use, in a folder of this run's own.
services="$(dirname "$0")/../../tests/services/services.sh"
dir=$(mktemp -d /tmp/pirunamo-figures.XXXXXX)
trap '"$services" stop "$dir"' EXIT
"$services" start "$dir" >/dev/null

for window in game empty; do
  "$services" run "$dir" "$bench" "$window" "$seconds" "$(date +%s%N)" 2>/dev/null
done
