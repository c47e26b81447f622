#!/bin/sh
# Runs a Windows program under Debian's Wine, quietly, in a prefix of the build's own (made on first
# use; a lock keeps parallel tests from making it twice).
prefix=${PIRUNAMO_WINEPREFIX:-${TMPDIR:-/tmp}/pirunamo-wine-$(id -u)}
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/system.reg" ]; then
  WINEDEBUG=-all WINEPREFIX="$prefix" /usr/lib/wine/wine64 cmd /c exit >/dev/null 2>&1
fi
flock -u 9
WINEDEBUG=-all WINEPREFIX="$prefix" exec /usr/lib/wine/wine64 "$@"
