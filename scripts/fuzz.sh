#!/usr/bin/env bash
# Fuzzes every reader of outside input for as long as asked: builds the fuzz targets with clang
# (libFuzzer, ASan, UBSan) in build-fuzz/ and runs each, side by side, for SECONDS (default 600).
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: scenario wav (default both)
# The corpus each run grows is kept in build-fuzz/corpus/TARGET and the next run starts from it
# and the seeds; an input that fails is kept in build-fuzz/findings/ and the script exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift $(($# > 0 ? 1 : 0))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scenario wav)
declare -A longest=([scenario]=262144 [wav]=65536)  # bytes: room for deep nesting and long lines

if [ "${PIRUNAMO_SKIP_DEPS:-0}" != 1 ]; then scripts/install-deps.sh --if-missing; fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

mkdir -p build-fuzz/findings
for t in "${targets[@]}"; do
  exe=build-fuzz/tests/fuzz/${t}_fuzz
  [ -x "$exe" ] && [ -n "${longest[$t]:-}" ] || { echo "fuzz.sh: no target '$t' (scenario, wav)" >&2; exit 2; }
  mkdir -p "build-fuzz/corpus/$t"
  # -timeout: an input that takes over 10 s counts as a finding; -rss_limit_mb likewise for memory.
  "$exe" -max_total_time="$seconds" -max_len="${longest[$t]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$t-" "build-fuzz/corpus/$t" "build-fuzz/tests/fuzz/seeds/$t" \
    >"build-fuzz/$t.log" 2>&1 &
done
wait || true

found=0
for t in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$t.log")
  cov=$(grep -o 'cov: [0-9]*' "build-fuzz/$t.log" | tail -1)
  echo "$t: ${seconds} s, ${runs:-?} runs, $cov, corpus $(ls "build-fuzz/corpus/$t" | wc -l) inputs"
  if grep -q '^==[0-9]*==ERROR\|^SUMMARY\|Test unit written' "build-fuzz/$t.log"; then
    found=1
    grep -m 3 'ERROR\|SUMMARY\|Test unit written' "build-fuzz/$t.log" | sed "s/^/  $t: /"
  fi
done
[ "$found" = 0 ] && echo "fuzz.sh: nothing found" || { echo "fuzz.sh: see build-fuzz/findings/ and build-fuzz/*.log" >&2; exit 1; }
