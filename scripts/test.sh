#!/usr/bin/env bash
# Installs what is needed, builds everything, and runs every test: once plain, the rules, the
# simulator and the sound files once more under AddressSanitizer and UndefinedBehaviorSanitizer, the
# fuzz targets (clang) for a short, fixed number of runs each, and the core with pirunamo-sim built
# for the browser (run under Node) and for Windows (run under Wine) on the simulator's scenarios, and
# the page itself in Chromium, Firefox and WebKitGTK, beside the desktop window where they must agree (the plain
# build makes the page for them with the web preset's settings).
# The tests start the display and sound servers they need themselves. Then the Debian package is
# built, checked with lintian and the desktop validators, installed, played and removed, and the
# Windows zip and installer are built, installed, played and uninstalled under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# Each step says how long it took, so a slow CI run shows where its time went.
began=$SECONDS
step() { echo "test.sh: $1 took $((SECONDS - began)) s"; began=$SECONDS; }

if [ "${PIRUNAMO_SKIP_DEPS:-0}" != 1 ]; then scripts/install-deps.sh; fi
step "installing the packages"

# Every build is named once, in CMakePresets.json.
for preset in default asan fuzz wasm windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  step "building $preset"
done

# The Debian package: built and checked, then installed, played and removed again (needs root).
PIRUNAMO_SKIP_DEPS=1 scripts/package.sh
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
"${sudo[@]}" /usr/bin/python3 tests/package/installed_game.py build-package/pirunamo_*.deb
step "the Debian package"

# The Windows zip and installer, packed from the windows preset's program built above (the same
# preset that package.sh windows builds with): installed, played and uninstalled under Wine.
PIRUNAMO_SKIP_DEPS=1 PIRUNAMO_WINDOWS_PACKAGE_DIR=build-windows scripts/package.sh windows
services=$(mktemp -d)
tests/services/services.sh start "$services" >/dev/null
tests/services/services.sh run "$services" /usr/bin/python3 tests/package/windows_install.py \
  build-windows/pirunamo-*-setup.exe build-windows/pirunamo-*-windows-x86_64.zip ||
  { tests/services/services.sh stop "$services"; exit 1; }
tests/services/services.sh stop "$services"
step "the Windows package"

for preset in default asan fuzz wasm windows; do
  ctest --preset "$preset" -j "$jobs"
  step "testing $preset"
done
