#!/usr/bin/env bash
# Runs a Windows test program under wine64; ctest uses it as the cross-compiling emulator.
# The prefix and display come from the environment (tools/test.sh sets both once);
# without a display it runs on an Xvfb of its own that picks a free display.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/tools/common.sh"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-pvlk}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
[ -n "${XENVIRONMENT:-}" ] || pvlk_x_resources "$WINEPREFIX"
pvlk_wine_prefix
if [ -z "${DISPLAY:-}" ]; then
  XVFB_PID=""
  pvlk_start_xvfb XVFB_PID || exit 1
  "$WINE64" "$@"
  rc=$?
  kill "$XVFB_PID" 2>/dev/null
  exit $rc
fi
exec "$WINE64" "$@"
