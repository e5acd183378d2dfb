#!/usr/bin/env bash
# Runs the trade-flow client against our feed service: builds what is missing,
# starts the service with its simulated market, writes the client's login file
# for the service's user in a run folder, and starts PVLK_QV_CL.exe under
# wine64 with a command line that logs on and requests SYMBOL (default SPY) at
# INTERVAL minutes (default 1). Without a DISPLAY it runs on its own Xvfb
# screen and saves a screenshot every few seconds to a file whose path it
# prints. Ends when the client is closed (or on Ctrl-C).
# Environment: SYMBOL, INTERVAL, SPEED (simulated seconds per second, 10),
# SHOT_EVERY (seconds, 3); BUILD_ROOT, or NATIVE_BUILD and WIN64_BUILD, name
# the build folders (build/native, build/win64); RUN_DIR the run folder (run).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
[ "${PVLK_SKIP_SETUP:-0}" = 1 ] || bash tools/setup.sh

BUILD=${BUILD_ROOT:-$ROOT/build}
NATIVE=${NATIVE_BUILD:-$BUILD/native}
WIN64=${WIN64_BUILD:-$BUILD/win64}
RUN=${RUN_DIR:-$ROOT/run}
NATIVE=$(realpath -m "$NATIVE"); WIN64=$(realpath -m "$WIN64"); RUN=$(realpath -m "$RUN")
CLIENT_DIR=$RUN/client
mkdir -p "$BUILD" "$RUN" "$CLIENT_DIR"
export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix}
export WINEDEBUG=-all
WINE=/usr/lib/wine/wine64

[ -f "$NATIVE/build.ninja" ] || cmake -S . -B "$NATIVE" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
[ -f "$WIN64/build.ninja" ] || cmake -S . -B "$WIN64" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake >/dev/null
ninja -C "$NATIVE" pvlk_feedservice >/dev/null
ninja -C "$WIN64" PVLK_QV_CL pvlk_make_login QorrCoreAS1 QorrCoreASR1 >/dev/null
BIN=$WIN64/bin

# The service's only user, as tools/run.sh makes it: a random password, made
# once per checkout and readable by this user alone.
if [ ! -f "$RUN/feedservice.conf" ]; then
  umask 077
  printf 'user demo %s\n' "$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')" >"$RUN/feedservice.conf"
  umask 022
fi

SERVICE_PID=""
XVFB_PID=""
SHOTS_PID=""
CLIENT_PID=""
cleanup() {
  [ -n "$CLIENT_PID" ] && kill "$CLIENT_PID" 2>/dev/null
  [ -n "$SHOTS_PID" ] && kill "$SHOTS_PID" 2>/dev/null
  [ -n "$SERVICE_PID" ] && kill "$SERVICE_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The simulated market opens at 10:30 of today's date (or the last weekday).
START_DAY=$(date +%F)
case $(date +%u) in 6) START_DAY=$(date -d yesterday +%F) ;; 7) START_DAY=$(date -d '2 days ago' +%F) ;; esac
"$NATIVE/bin/pvlk_feedservice" --config "$RUN/feedservice.conf" --start "$START_DAY 10:30:00" \
  --speed "${SPEED:-10}" --control-port 26099 >"$RUN/feedservice.log" 2>&1 &
SERVICE_PID=$!
sleep 0.5
kill -0 "$SERVICE_PID" 2>/dev/null || { cat "$RUN/feedservice.log"; echo "the feed service did not start"; exit 1; }
echo "feed service running (pid $SERVICE_PID), log in $RUN/feedservice.log"

# An X server of our own when there is none.
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      break
    fi
  done
  [ -n "$XVFB_PID" ] || { echo "no free X display for Xvfb"; exit 1; }
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
fi

[ -f "$WINEPREFIX/system.reg" ] || { "$WINE" wineboot -i >/dev/null 2>&1; "${WINE%wine64}wineserver" -w; }
# Wine draws the window frames itself (no window manager on Xvfb).
grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null ||
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

# The login file, in the client's folder. The user and password go through the
# environment only, never a command line.
PVLK_FEED_USER=$(awk '$1 == "user" { print $2; exit }' "$RUN/feedservice.conf")
PVLK_FEED_PASSWORD=$(awk '$1 == "user" { print $3; exit }' "$RUN/feedservice.conf")
export PVLK_FEED_USER PVLK_FEED_PASSWORD
(cd "$CLIENT_DIR" && "$WINE" "$BIN/pvlk_make_login.exe")
unset PVLK_FEED_PASSWORD

if [ -n "$XVFB_PID" ]; then
  SHOT=$RUN/client_screen.png
  (
    while sleep "${SHOT_EVERY:-3}"; do
      import -window root -display "$DISPLAY" "$SHOT.tmp.png" 2>/dev/null && mv -f "$SHOT.tmp.png" "$SHOT"
    done
  ) &
  SHOTS_PID=$!
  echo "screenshot of display $DISPLAY every ${SHOT_EVERY:-3} s: $SHOT"
fi

# Symbol, interval, display mode 2, all trades; not part of a cascade.
echo "starting PVLK_QV_CL.exe ${SYMBOL:-SPY} ${INTERVAL:-1} in $CLIENT_DIR (close its window to end)"
cd "$CLIENT_DIR"
"$WINE" "$BIN/PVLK_QV_CL.exe" "${SYMBOL:-SPY}" "${INTERVAL:-1}" 2 0 &
CLIENT_PID=$!
rc=0
wait "$CLIENT_PID" || rc=$?
CLIENT_PID=""
echo "PVLK_QV_CL.exe ended with exit code $rc"
