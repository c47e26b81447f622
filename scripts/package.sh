#!/usr/bin/env bash
# Builds the Debian package (build-package/pirunamo_VERSION_ARCH.deb) with Debian's hardening flags,
# and checks it: desktop entry, metainfo, manual page, and lintian with no error and no warning.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${PIRUNAMO_SKIP_DEPS:-0}" != 1 ]; then scripts/install-deps.sh --if-missing; fi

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
