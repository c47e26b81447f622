#!/usr/bin/env bash
# Builds the page and serves it.
#   web.sh build   the site, in build-web/site (the web preset)
#   web.sh serve   serves build-web/site on http://127.0.0.1:8080/
#   web.sh         both
# Installs what is missing first, unless PIRUNAMO_SKIP_DEPS=1.
set -euo pipefail
cd "$(dirname "$0")/.."

build() {
  if [ "${PIRUNAMO_SKIP_DEPS:-0}" != 1 ]; then scripts/install-deps.sh --if-missing; fi
  cmake --preset web >/dev/null
  cmake --build --preset web
}

serve() {
  echo "web.sh: the game is at http://127.0.0.1:8080/"
  exec python3 -m http.server --bind 127.0.0.1 --directory build-web/site 8080
}

case "${1:-}" in
  build) build ;;
  serve) serve ;;
  "") build && serve ;;
  *) echo "usage: web.sh [build|serve]" >&2; exit 2 ;;
esac
