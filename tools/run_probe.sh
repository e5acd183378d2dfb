#!/usr/bin/env bash
# Starts our feed service with its simulated market and runs the probe, which
# logs on through our two feed libraries under wine64, prints a history answer
# and a few live updates, and logs off. The service listens on free ports (the
# libraries take them from PVLK_BAR_DATA_PORT and PVLK_STREAMING_PORT).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
source tools/common.sh
[ "${PVLK_SKIP_SETUP:-0}" = 1 ] || bash tools/setup.sh

BUILD=${BUILD_ROOT:-$ROOT/build}
RUN=$ROOT/run
mkdir -p "$BUILD" "$RUN"
export WINEPREFIX=${WINEPREFIX:-$BUILD/demo-wineprefix}
export WINEDEBUG=-all

for spec in "native" "win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake"; do
  set -- $spec
  name=$1; shift
  [ -f "$BUILD/$name/build.ninja" ] || cmake -S . -B "$BUILD/$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
done
ninja -C "$BUILD/native" -j "$PVLK_JOBS" pvlk_feedservice >/dev/null 2>&1
ninja -C "$BUILD/win64" -j "$PVLK_JOBS" pvlk_probe QorrCoreAS1 QorrCoreASR1 >/dev/null 2>&1

# The service's only user: its password is made once per checkout and kept
# readable by this user alone.
if [ ! -f "$RUN/feedservice.conf" ]; then
  umask 077
  printf 'user demo %s\n' "$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')" >"$RUN/feedservice.conf"
  umask 022
fi
PVLK_FEED_USER=$(awk '$1 == "user" { print $2; exit }' "$RUN/feedservice.conf")
PVLK_FEED_PASSWORD=$(awk '$1 == "user" { print $3; exit }' "$RUN/feedservice.conf")
export PVLK_FEED_USER PVLK_FEED_PASSWORD
export PVLK_BAR_DATA_PORT=$(pvlk_free_port) PVLK_STREAMING_PORT=$(pvlk_free_port)
export FEEDCTL_PORT=$(pvlk_free_port)

# The simulated market opens at 10:30 of today's date (or the last weekday).
START_DAY=$(date +%F)
case $(date +%u) in 6) START_DAY=$(date -d yesterday +%F) ;; 7) START_DAY=$(date -d '2 days ago' +%F) ;; esac
"$BUILD/native/bin/pvlk_feedservice" --config "$RUN/feedservice.conf" --start "$START_DAY 10:30:00" \
  --speed "${SPEED:-10}" --control-port "$FEEDCTL_PORT" >"$RUN/feedservice.log" 2>&1 &
SERVICE_PID=$!
trap 'kill $SERVICE_PID 2>/dev/null; "$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
for _ in $(seq 50); do tools/feedctl clock show >/dev/null 2>&1 && break; sleep 0.1; done
echo "feed service running (pid $SERVICE_PID), log in $RUN/feedservice.log"

pvlk_x_resources "$RUN"
pvlk_wine_prefix
cd "$BUILD/win64/bin"
"$WINE64" pvlk_probe.exe "${SYMBOL:-SPY}" "${INTERVAL:-1}" 3
