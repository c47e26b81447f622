#!/usr/bin/env bash
# The rules under AddressSanitizer and UndefinedBehaviorSanitizer through many random events (ticks,
# every key code, presses anywhere a single can reach, retries) in twelve games, checking the
# playfield's invariants after each; the suite runs 40,000 per game, this as many as asked.
#   scripts/random-play.sh [EVENTS]     default 1,000,000 in all
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-1000000}
per_game=$(((events + 11) / 12))
jobs=$(nproc)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target rules_tests >/dev/null
start=$(date +%s.%N)
PIRUNAMO_RANDOM_EVENTS=$per_game UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build-asan/tests/rules/rules_tests --gtest_filter='RandomPlay.*' --gtest_brief=1
end=$(date +%s.%N)
echo "random-play.sh: $((per_game * 12)) events in 12 games under ASan and UBSan, invariants held, $(awk "BEGIN { printf \"%.1f\", $end - $start }") s"
