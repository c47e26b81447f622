#!/usr/bin/env bash
# Installs what is needed, builds everything, and runs every test: once plain, and the
# rules once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${PIRUNAMO_SKIP_DEPS:-0}" != 1 ]; then scripts/install-deps.sh; fi

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIRUNAMO_SANITIZE=ON -DPIRUNAMO_RULES_ONLY=ON
cmake --build build-asan -j "$jobs"

# A display, and a sound server with nothing to hear for the real program to play its cues to; the
# recorded sound tests start servers of their own.
runtime=$(mktemp -d /tmp/pirunamo-test.XXXXXX)
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  XDG_RUNTIME_DIR="$runtime" pulseaudio --kill 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
xvfb_pid=$!
export PIRUNAMO_TEST_DISPLAY="$display"

chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
pulseaudio -D -n --exit-idle-time=-1 --load="module-null-sink sink_name=cues" \
  --load="module-native-protocol-unix" >"$runtime/pulse.log" 2>&1 || echo "note: no sound server started"

ctest --test-dir build --output-on-failure -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
