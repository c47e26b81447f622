#!/usr/bin/env bash
# Installs what is needed, builds everything, and runs every test: once plain, the rules, the
# simulator and the sound files once more under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the fuzz targets (clang) for a short, fixed number of runs each.
# The tests start the display and sound servers they need themselves. Then the Debian package is
# built, checked with lintian and the desktop validators, installed, played and removed.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${PIRUNAMO_SKIP_DEPS:-0}" != 1 ]; then scripts/install-deps.sh; fi

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIRUNAMO_SANITIZE=ON -DPIRUNAMO_RULES_ONLY=ON
cmake --build build-asan -j "$jobs"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPIRUNAMO_FUZZ=ON
cmake --build build-fuzz -j "$jobs"

# The Debian package: built and checked, then installed, played and removed again (needs root).
PIRUNAMO_SKIP_DEPS=1 scripts/package.sh
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
"${sudo[@]}" /usr/bin/python3 tests/package/installed_game.py build-package/pirunamo_*.deb

ctest --test-dir build --output-on-failure -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
