#!/usr/bin/env bash
# Installs what is missing (Debian), builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${PIRUNAMO_BUILD_DIR:-build}
needed=(g++ cmake ninja-build libgtest-dev qt6-base-dev qt6-qpa-plugins libpulse-dev libsamplerate0-dev
  fonts-ipafont-gothic fonts-liberation2)

missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ] && [ "${PIRUNAMO_SKIP_DEPS:-0}" != 1 ]; then
  echo "play.sh: installing missing packages (${missing[*]}) and the rest of scripts/install-deps.sh"
  scripts/install-deps.sh
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target pirunamo -j "$(nproc)"
exec "$build/app/pirunamo"
