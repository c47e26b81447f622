#!/usr/bin/env bash
# Installs what is missing (Debian), builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${PIRUNAMO_BUILD_DIR:-build}
if [ "${PIRUNAMO_SKIP_DEPS:-0}" != 1 ]; then scripts/install-deps.sh --if-missing; fi

cmake --preset default -B "$build" >/dev/null
cmake --build "$build" --target pirunamo -j "$(nproc)"
exec "$build/app/pirunamo"
