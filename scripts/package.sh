#!/usr/bin/env bash
# Builds the Debian package (build-package/pirunamo_VERSION_ARCH.deb) with Debian's hardening flags,
# and checks it: desktop entry, metainfo, manual page, and lintian with no error and no warning.
# With the argument windows, builds the Windows zip and installer instead (build-windows-package/).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${PIRUNAMO_SKIP_DEPS:-0}" != 1 ]; then scripts/install-deps.sh --if-missing; fi

# package.sh windows: the Windows game folder, its program stripped, zipped and in an installer
# (build-windows-package/pirunamo-VERSION-windows-x86_64.zip and pirunamo-VERSION-windows-x86_64-setup.exe).
if [ "${1:-}" = windows ]; then
  build=${PIRUNAMO_WINDOWS_PACKAGE_DIR:-build-windows-package}
  cmake --preset windows -B "$build" >/dev/null
  cmake --build "$build" --target pirunamo-windows -j "$(nproc)"
  build=$(cd "$build" && pwd)
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  name=pirunamo-$version-windows-x86_64
  folder=$build/folder
  rm -rf "$folder" "$build"/pirunamo-*-windows-x86_64*
  mkdir "$folder"
  # One time for the stripped program's header, the zip's entries and the installed files: the last
  # commit's, so that the same sources make the same zip and installer.
  SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
  export SOURCE_DATE_EPOCH
  x86_64-w64-mingw32-strip -o "$folder/pirunamo.exe" "$build/windows/pirunamo.exe"
  cp "$build/windows/ei.wav" "$build/windows/kurage.wav" "$folder/"
  python3 packaging/windows/game_folder.py "$version" "$folder" "$build/$name.zip"
  touch -d "@$SOURCE_DATE_EPOCH" "$folder"/*
  makensis -V2 -WX -INPUTCHARSET UTF8 -DVERSION="$version" -DFOLDER="$folder" \
    -DICON="$build/windows/resources/pirunamo.ico" -DOUTFILE="$build/$name-setup.exe" packaging/windows/pirunamo.nsi
  echo "package.sh: $build/$name.zip"
  echo "package.sh: $build/$name-setup.exe"
  exit 0
fi

build=${PIRUNAMO_PACKAGE_DIR:-build-package}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Build type None: Debian's flags alone, as its own packages are built.
cmake --preset package -B "$build" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --target pirunamo icons compressed_docs -j "$(nproc)"
rm -f "$build"/pirunamo_*.deb
(cd "$build" && cpack >/dev/null)
deb=$(ls "$build"/pirunamo_*.deb)

desktop-file-validate packaging/org.example.pirunamo.desktop
appstreamcli validate --pedantic --strict --no-net packaging/org.example.pirunamo.metainfo.xml
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l packaging/pirunamo.6 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
lintian --fail-on error,warning --allow-root "$deb"
echo "package.sh: $deb"
