#!/usr/bin/env bash
# Runs the trade-flow client against our feed service: builds what is missing,
# starts the service with its simulated market and the burst files of the
# symbol, writes the client's login file and BurstLocation.txt in a run folder,
# and starts PVLK_QV_CL.exe under wine64 with a command line that logs on and
# requests SYMBOL (default SPY) at INTERVAL minutes (default 1). Without a
# DISPLAY it runs on its own Xvfb screen and saves a screenshot every few
# seconds to a file whose path it prints. Ends when the client is closed (or on
# Ctrl-C).
#
# The service listens on free ports, which the client's feed libraries take
# from PVLK_BAR_DATA_PORT and PVLK_STREAMING_PORT (the client itself still asks
# for 26011 and 26007), so two checkouts can run their demos side by side. Its
# control port is written to RUN_DIR/feedctl.port for tools/feedctl.
#
# Environment: SYMBOL, INTERVAL, SPEED (simulated seconds per second, 10),
# SHOT_EVERY (seconds, 3), JOBS (build parallelism); BUILD_ROOT, or
# NATIVE_BUILD and WIN64_BUILD, name the build folders (build/native,
# build/win64); RUN_DIR the run folder (run); WINEPREFIX the demo's Wine prefix
# (build/demo-wineprefix, apart from the tests' so that a test run never ends
# the demo's Wine processes).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
source tools/common.sh
[ "${PVLK_SKIP_SETUP:-0}" = 1 ] || bash tools/setup.sh

SYMBOL=${SYMBOL:-SPY}
INTERVAL=${INTERVAL:-1}
BUILD=${BUILD_ROOT:-$ROOT/build}
NATIVE=${NATIVE_BUILD:-$BUILD/native}
WIN64=${WIN64_BUILD:-$BUILD/win64}
RUN=${RUN_DIR:-$ROOT/run}
NATIVE=$(realpath -m "$NATIVE"); WIN64=$(realpath -m "$WIN64"); RUN=$(realpath -m "$RUN")
CLIENT_DIR=$RUN/client
mkdir -p "$BUILD" "$RUN" "$CLIENT_DIR"
export WINEPREFIX=${WINEPREFIX:-$BUILD/demo-wineprefix}
export WINEDEBUG=-all

[ -f "$NATIVE/build.ninja" ] || cmake -S . -B "$NATIVE" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
[ -f "$WIN64/build.ninja" ] || cmake -S . -B "$WIN64" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake >/dev/null
echo "building the feed service and the client (JOBS=$PVLK_JOBS)"
ninja -C "$NATIVE" -j "$PVLK_JOBS" pvlk_feedservice >/dev/null
ninja -C "$WIN64" -j "$PVLK_JOBS" PVLK_QV_CL pvlk_make_login QorrCoreAS1 QorrCoreASR1 >/dev/null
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
  rm -f "$RUN/feedctl.port"
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export PVLK_BAR_DATA_PORT=$(pvlk_free_port) PVLK_STREAMING_PORT=$(pvlk_free_port)
CONTROL_PORT=$(pvlk_free_port)

# The simulated market opens at 10:30 of today's date (or the last weekday).
START_DAY=$(date +%F)
case $(date +%u) in 6) START_DAY=$(date -d yesterday +%F) ;; 7) START_DAY=$(date -d '2 days ago' +%F) ;; esac
"$NATIVE/bin/pvlk_feedservice" --config "$RUN/feedservice.conf" --start "$START_DAY 10:30:00" \
  --speed "${SPEED:-10}" --control-port "$CONTROL_PORT" --burst-folder "$RUN/bursts" --burst-symbol "$SYMBOL" \
  >"$RUN/feedservice.log" 2>&1 &
SERVICE_PID=$!
export FEEDCTL_PORT=$CONTROL_PORT
for _ in $(seq 50); do tools/feedctl clock show >/dev/null 2>&1 && break; sleep 0.1; done
tools/feedctl clock show >/dev/null 2>&1 || { cat "$RUN/feedservice.log"; echo "the feed service did not start"; exit 1; }
echo "$CONTROL_PORT" >"$RUN/feedctl.port"
echo "feed service running (pid $SERVICE_PID), log in $RUN/feedservice.log"
echo "speed up its clock while it runs: tools/feedctl clock speed 60$([ "$RUN" = "$ROOT/run" ] || echo " (with FEEDCTL_PORT=$CONTROL_PORT)")"

# An X server of our own when there is none.
if [ -z "${DISPLAY:-}" ]; then
  pvlk_start_xvfb XVFB_PID
fi
pvlk_x_resources "$RUN"
pvlk_wine_prefix

# The login file, in the client's folder. The user and password go through the
# environment only, never a command line.
PVLK_FEED_USER=$(awk '$1 == "user" { print $2; exit }' "$RUN/feedservice.conf")
PVLK_FEED_PASSWORD=$(awk '$1 == "user" { print $3; exit }' "$RUN/feedservice.conf")
export PVLK_FEED_USER PVLK_FEED_PASSWORD
(cd "$CLIENT_DIR" && "$WINE64" "$BIN/pvlk_make_login.exe")
unset PVLK_FEED_PASSWORD

# The burst files: the service keeps them in RUN/bursts/Data_Burst; the client
# finds the folder through BurstLocation.txt, as a Windows path (drive Z: is /).
printf 'Z:%s\r\n' "$(printf '%s' "$RUN/bursts" | tr '/' '\\')" >"$CLIENT_DIR/BurstLocation.txt"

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
echo "starting PVLK_QV_CL.exe $SYMBOL $INTERVAL in $CLIENT_DIR (close its window to end)"
cd "$CLIENT_DIR"
"$WINE64" "$BIN/PVLK_QV_CL.exe" "$SYMBOL" "$INTERVAL" 2 0 &
CLIENT_PID=$!
rc=0
wait "$CLIENT_PID" || rc=$?
CLIENT_PID=""
echo "PVLK_QV_CL.exe ended with exit code $rc"
