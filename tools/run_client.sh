#!/usr/bin/env bash
# Runs both clients side by side against our feed service: builds what is
# missing, starts the service with its simulated market and the burst files of
# the symbol, writes each client's login file and BurstLocation.txt in a
# folder of its own, and starts under wine64
# - PVLK_QV_CL.exe (trade-flow, right half of the screen) with a command line
#   that logs on and requests SYMBOL (default SPY) at INTERVAL minutes
#   (default 1);
# - PVLK_VELT4_CL.exe (breadth model, at the top left, where it always
#   starts), which reads no command line: press_keys.exe logs it on (F1) and
#   loads preset 1 (F4, SPY with its advancing and declining issues).
# CLIENT=tradeflow or CLIENT=breadth starts only that one (default both).
# Without a DISPLAY it runs on its own Xvfb screen (1920x1080) and saves a
# screenshot of each client every few seconds to files whose paths it prints.
# Ends when the clients are closed (or on Ctrl-C).
#
# The service listens on free ports, which the client's feed libraries take
# from PVLK_BAR_DATA_PORT and PVLK_STREAMING_PORT (the client itself still asks
# for 26011 and 26007), so two checkouts can run their demos side by side. Its
# control port is written to RUN_DIR/feedctl.port for tools/feedctl.
#
# Environment: CLIENT, SYMBOL, INTERVAL, SPEED (simulated seconds per second, 10),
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

CLIENT=${CLIENT:-both}
case $CLIENT in tradeflow | breadth | both) ;; *) echo "CLIENT is tradeflow, breadth or both" >&2; exit 2 ;; esac
runs() { [ "$CLIENT" = both ] || [ "$CLIENT" = "$1" ]; }
SYMBOL=${SYMBOL:-SPY}
INTERVAL=${INTERVAL:-1}
BUILD=${BUILD_ROOT:-$ROOT/build}
NATIVE=${NATIVE_BUILD:-$BUILD/native}
WIN64=${WIN64_BUILD:-$BUILD/win64}
RUN=${RUN_DIR:-$ROOT/run}
NATIVE=$(realpath -m "$NATIVE"); WIN64=$(realpath -m "$WIN64"); RUN=$(realpath -m "$RUN")
CLIENT_DIR=$RUN/client
BREADTH_DIR=$RUN/breadth
mkdir -p "$BUILD" "$RUN" "$CLIENT_DIR" "$BREADTH_DIR"
export WINEPREFIX=${WINEPREFIX:-$BUILD/demo-wineprefix}
export WINEDEBUG=-all

[ -f "$NATIVE/build.ninja" ] || cmake -S . -B "$NATIVE" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
[ -f "$WIN64/build.ninja" ] || cmake -S . -B "$WIN64" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake >/dev/null
echo "building the feed service and the clients (JOBS=$PVLK_JOBS)"
ninja -C "$NATIVE" -j "$PVLK_JOBS" pvlk_feedservice >/dev/null
TARGETS=(pvlk_make_login QorrCoreAS1 QorrCoreASR1)
runs tradeflow && TARGETS+=(PVLK_QV_CL)
runs breadth && TARGETS+=(PVLK_VELT4_CL pvlk_press_keys)
ninja -C "$WIN64" -j "$PVLK_JOBS" "${TARGETS[@]}" >/dev/null
BIN=$WIN64/bin

# The service's users, one per client (a second log-on of a user replaces the
# first): random passwords, made once per checkout and readable by this user
# alone.
umask 077
for user in demo demo2; do
  grep -q "^user $user " "$RUN/feedservice.conf" 2>/dev/null ||
    printf 'user %s %s\n' "$user" "$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')" >>"$RUN/feedservice.conf"
done
umask 022

SERVICE_PID=""
XVFB_PID=""
SHOTS_PID=""
CLIENT_PID=""
BREADTH_PID=""
cleanup() {
  # All of it, whatever ended before: a process already gone is no error here.
  set +e
  local pid
  for pid in "$CLIENT_PID" "$BREADTH_PID" "$SHOTS_PID"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  # The clients and Wine's own processes hold connections to the X server:
  # they end before it, or each reports "X connection ... broken".
  "$WINESERVER" -k >/dev/null 2>&1
  "$WINESERVER" -w >/dev/null 2>&1
  for pid in "$CLIENT_PID" "$BREADTH_PID" "$SHOTS_PID"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null
  done
  [ -n "$SERVICE_PID" ] && kill "$SERVICE_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -f "$RUN/feedctl.port" "$RUN"/*.tmp.png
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
  PVLK_XVFB_SCREEN=1920x1080x24 pvlk_start_xvfb XVFB_PID
fi
pvlk_x_resources "$RUN"
pvlk_wine_prefix

# The login files, in the clients' folders. The users and passwords go through
# the environment only, never a command line.
make_login() {
  local dir=$1 user=$2
  PVLK_FEED_USER=$user
  PVLK_FEED_PASSWORD=$(awk -v u="$user" '$1 == "user" && $2 == u { print $3; exit }' "$RUN/feedservice.conf")
  export PVLK_FEED_USER PVLK_FEED_PASSWORD
  (cd "$dir" && "$WINE64" "$BIN/pvlk_make_login.exe")
  unset PVLK_FEED_PASSWORD
}
runs tradeflow && make_login "$CLIENT_DIR" demo
runs breadth && make_login "$BREADTH_DIR" demo2

# The burst files: the service keeps them in RUN/bursts/Data_Burst; the client
# finds the folder through BurstLocation.txt, as a Windows path (drive Z: is /).
for dir in "$CLIENT_DIR" "$BREADTH_DIR"; do
  printf 'Z:%s\r\n' "$(printf '%s' "$RUN/bursts" | tr '/' '\\')" >"$dir/BurstLocation.txt"
done

# Where each window starts: the breadth client always at (0, 0), 860 x 600;
# the trade-flow client, 953 x 667, as window 2 of a cascade one column 870
# pixels to the right.
TRADEFLOW_SHOT=$RUN/client_screen.png
BREADTH_SHOT=$RUN/breadth_screen.png
if [ -n "$XVFB_PID" ]; then
  (
    while sleep "${SHOT_EVERY:-3}"; do
      import -window root -display "$DISPLAY" "$RUN/screen.tmp.png" 2>/dev/null || continue
      runs tradeflow && convert "$RUN/screen.tmp.png" -crop 953x667+870+0 +repage "$TRADEFLOW_SHOT.tmp.png" &&
        mv -f "$TRADEFLOW_SHOT.tmp.png" "$TRADEFLOW_SHOT"
      runs breadth && convert "$RUN/screen.tmp.png" -crop 860x600+0+0 +repage "$BREADTH_SHOT.tmp.png" &&
        mv -f "$BREADTH_SHOT.tmp.png" "$BREADTH_SHOT"
      mv -f "$RUN/screen.tmp.png" "$RUN/screen.png"
    done
  ) &
  SHOTS_PID=$!
  echo "screenshots of display $DISPLAY every ${SHOT_EVERY:-3} s:"
  runs tradeflow && echo "  trade-flow client: $TRADEFLOW_SHOT"
  runs breadth && echo "  breadth client:    $BREADTH_SHOT"
  echo "  whole screen:      $RUN/screen.png"
fi

if runs tradeflow; then
  # Symbol, interval, display mode 2, all trades; window 2 of a cascade of
  # two columns 870 pixels apart.
  echo "starting PVLK_QV_CL.exe $SYMBOL $INTERVAL in $CLIENT_DIR (close its window to end)"
  (cd "$CLIENT_DIR" && exec "$WINE64" "$BIN/PVLK_QV_CL.exe" "$SYMBOL" "$INTERVAL" 2 0 2 870 0 2 0) &
  CLIENT_PID=$!
fi
if runs breadth; then
  echo "starting PVLK_VELT4_CL.exe in $BREADTH_DIR, logged on with F1 and preset 1 (SPY) with F4"
  (cd "$BREADTH_DIR" && exec "$WINE64" "$BIN/PVLK_VELT4_CL.exe") &
  BREADTH_PID=$!
  "$WINE64" "$BIN/pvlk_press_keys.exe" "Veltrane Varnel" key:F1 status:Online key:F4 "caption:SPY -" ||
    echo "press_keys could not drive the breadth client (see its window)"
fi
rc=0
for pid in $CLIENT_PID $BREADTH_PID; do
  wait "$pid" || rc=$?
done
CLIENT_PID=""
BREADTH_PID=""
echo "the clients ended (last exit code $rc)"
