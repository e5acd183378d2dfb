#!/usr/bin/env bash
# Runs a Windows test program under wine64; ctest uses it as the cross-compiling emulator.
# The prefix and display come from the environment (tools/test.sh sets both once).
set -u
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-pvlk}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
WINE=/usr/lib/wine/wine64
if [ ! -d "$WINEPREFIX" ]; then
  "$WINE" wineboot -i >/dev/null 2>&1 || true
fi
# Without a window manager Wine waits 2 s whenever a shown window is hidden.
grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null ||
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$WINE" "$@"
fi
exec "$WINE" "$@"
