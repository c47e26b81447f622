#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing the game need: the one list.
#   install-deps.sh               always (apt-get update, then install)
#   install-deps.sh --if-missing  only when one of them is not installed yet
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang clang-format libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libpulse-dev libsamplerate0-dev nlohmann-json3-dev
  fonts-ipafont-gothic fonts-liberation2 fontconfig
  python3 python3-fonttools
  xvfb xauth xdotool x11-utils imagemagick python3-xlib weston qt6-wayland
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus sox
  dpkg-dev lintian desktop-file-utils appstream man-db stress-ng
  emscripten g++-mingw-w64-x86-64 wine64 nsis
  chromium chromium-driver python3-selenium firefox-esr webkit2gtk-driver python3-websocket node-terser
)

if [ "${1:-}" = --if-missing ]; then
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
  done
  [ "${#missing[@]}" -gt 0 ] || exit 0
  echo "install-deps.sh: installing what is missing (${missing[*]})"
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${packages[@]}"
