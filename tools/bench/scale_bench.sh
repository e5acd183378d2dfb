#!/usr/bin/env bash
# Scale benchmark: the feed service and COPIES copies of a client under wine64,
# one folder and one feed user each, in a network namespace and on an X display
# of their own, with RATE live updates a second for each symbol a copy streams.
# CLIENT=tradeflow (the default): PVLK_QV_CL.exe "SPY 1", one symbol streamed.
# CLIENT=breadth: PVLK_VELT4_CL.exe logged on with F1 and showing preset 1 after
# F4 (pvlk_press_keys.exe), three symbols streamed (SPY with its advancing and
# declining issues), so a copy takes in 3 x RATE updates a second. After a
# warm-up it measures for DURATION seconds and prints, per copy, CPU (% of a
# core and ms per update), resident memory and backlog, and the CPU of the
# wineserver and the feed service. "ms/update" is CPU time per update the copy
# took in (those sent less the growth of its queue).
#
#   bash tools/bench/scale_bench.sh [COPIES [RATE [DURATION]]]     (16 10 60)
#   CLIENT=breadth bash tools/bench/scale_bench.sh 8 33.3 300      (100 updates/s a copy)
#
# RATE 0 measures idle copies (no updates at all). Backlog is shown two ways:
# "queued" counts the updates waiting in the copy's streaming connection (both
# socket buffers), and "lag" is how far the copy's clock (read from its strip)
# is behind the service's clock, in real seconds, beyond the 10 simulated
# seconds by which a copy that keeps up trails (updates carry 10-second stamps),
# so a lag under 10/SPEED s shows as 0.
#
# BACK_SIGNALS=1 (breadth) presses "Run Initial Sig Generator" in every copy
# once all stream, so every update also takes the live signal step.
#
# SERVER_CALLS=1 adds, after the measurement, copy 1's requests to the
# wineserver over 10 s per update taken in, in all and per thread (write and
# writev on its request pipe, counted with strace; the copy runs slower
# meanwhile, which the figures above do not see).
#
# Each run makes a folder of its own (build/bench-run.XXXXXX, printed first)
# with its own Wine prefix, X display and namespace, so runs can go side by side.
#
# Environment: WARMUP (s, 20), SPEED (simulated seconds per second, 10), START
# (simulated start, "2026-12-14 09:45:00"), SYMBOL (SPY), SAMPLE_EVERY (s, 10:
# queue samples during the run), JOBS, SKIP_BUILD=1, NATIVE_BIN and WIN64_BIN
# (other binaries, e.g. an older build; PEEK and PRESS, the clock reader and the
# key presser, stay this build's), NO_XRESOURCES=1 (measure without the
# X resource file the scripts set). Needs root for the namespace; without it the
# feed ports move to free ones through PVLK_BAR_DATA_PORT / PVLK_STREAMING_PORT.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT"
source tools/common.sh

COPIES=${1:-${COPIES:-16}}
RATE=${2:-${RATE:-10}}
DURATION=${3:-${DURATION:-60}}
WARMUP=${WARMUP:-20}
SPEED=${SPEED:-10}
START=${START:-2026-12-14 09:45:00}
SYMBOL=${SYMBOL:-SPY}
SAMPLE_EVERY=${SAMPLE_EVERY:-10}
CLIENT=${CLIENT:-tradeflow}
case $CLIENT in
  tradeflow) PROGRAM=PVLK_QV_CL; STREAMED=("$SYMBOL") ;;
  # Preset 1: SPY with its advancing and declining issues.
  breadth) PROGRAM=PVLK_VELT4_CL; SYMBOL=SPY; STREAMED=(SPY '$@IINA' '$@IIND') ;;
  *) echo "CLIENT is tradeflow or breadth" >&2; exit 2 ;;
esac

if [ "${PVLK_BENCH_NS:-0}" != 1 ] && pvlk_can_unshare; then
  exec unshare --net bash -c 'ip link set lo up && PVLK_BENCH_NS=1 exec bash "$0" "$@"' "$0" "$COPIES" "$RATE" "$DURATION"
fi

BUILD=${BUILD_ROOT:-$ROOT/build}
if [ "${SKIP_BUILD:-0}" != 1 ]; then
  bash tools/setup.sh
  [ -f "$BUILD/native/build.ninja" ] || cmake -S . -B "$BUILD/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  [ -f "$BUILD/win64/build.ninja" ] || cmake -S . -B "$BUILD/win64" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake >/dev/null
  ninja -C "$BUILD/native" -j "$PVLK_JOBS" pvlk_feedservice >/dev/null
  ninja -C "$BUILD/win64" -j "$PVLK_JOBS" "$PROGRAM" QorrCoreAS1 QorrCoreASR1 pvlk_make_login pvlk_clock_peek \
    pvlk_press_keys >/dev/null
fi
NATIVE_BIN=${NATIVE_BIN:-$BUILD/native/bin}
WIN64_BIN=${WIN64_BIN:-$BUILD/win64/bin}
PEEK=${PEEK:-$BUILD/win64/bin/pvlk_clock_peek.exe}
PRESS=${PRESS:-$BUILD/win64/bin/pvlk_press_keys.exe}

# Each run has a folder and a Wine prefix of its own, so two runs can go side by
# side: a Wine server is found through a file socket in /tmp, which a network
# namespace does not separate, so a shared prefix would let one run's copies
# into the other's server and namespace. The run's prefix is a linked copy of
# a kept one (made once), with its own registry files.
RUN=$(mktemp -d "$BUILD/bench-run.XXXXXX")
echo "run folder $RUN"
export WINEDEBUG=-all
export WINEPREFIX=${BENCH_WINEPREFIX:-$BUILD/bench-wineprefix}
(
  exec 9>"$BUILD/bench-wineprefix.lock"
  flock 9
  pvlk_wine_prefix
)
cp -al "$WINEPREFIX" "$RUN/wineprefix"
for f in "$RUN"/wineprefix/*.reg "$RUN"/wineprefix/.update-timestamp; do
  [ -e "$f" ] && cp --remove-destination "$WINEPREFIX/${f##*/}" "$f"
done
export WINEPREFIX=$RUN/wineprefix
[ "${NO_XRESOURCES:-0}" = 1 ] || pvlk_x_resources "$RUN"

if [ "${PVLK_BENCH_NS:-0}" != 1 ]; then
  export PVLK_BAR_DATA_PORT=$(pvlk_free_port) PVLK_STREAMING_PORT=$(pvlk_free_port)
fi
BD_PORT=${PVLK_BAR_DATA_PORT:-26011}
ST_PORT=${PVLK_STREAMING_PORT:-26007}
export FEEDCTL_PORT=$(pvlk_free_port)

XVFB_PID="" SERVICE_PID=""
CLIENT_PIDS=()
cleanup() {
  # Every step runs even when one finds its process gone already (errexit is
  # on): a wineserver left behind would serve the next run's copies.
  for pid in "${CLIENT_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -z "$SERVICE_PID" ] || kill "$SERVICE_PID" 2>/dev/null || true
  [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
  # The run's prefix goes; its figures and logs stay in the run folder.
  "$WINESERVER" -w >/dev/null 2>&1 || true
  [ "$WINEPREFIX" != "$RUN/wineprefix" ] || rm -rf "$RUN/wineprefix"
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

pvlk_start_xvfb XVFB_PID

# One feed user per copy: a second log-on of the same user replaces the first.
umask 077
{
  for k in $(seq "$COPIES"); do printf 'user bench%d %s\n' "$k" "$(head -c 9 /dev/urandom | od -An -tx1 | tr -d ' \n')"; done
} >"$RUN/feedservice.conf"
umask 022
service_args=(--config "$RUN/feedservice.conf" --start "$START" --speed "$SPEED" --bar-data-port "$BD_PORT"
  --streaming-port "$ST_PORT" --control-port "$FEEDCTL_PORT" --quiet)
if [ "$RATE" = 0 ]; then service_args+=(--no-streaming); else service_args+=(--update-rate "$RATE" --no-update-log); fi
"$NATIVE_BIN/pvlk_feedservice" "${service_args[@]}" >"$RUN/feedservice.log" 2>&1 &
SERVICE_PID=$!
for _ in $(seq 50); do tools/feedctl clock show >/dev/null 2>&1 && break; sleep 0.1; done
tools/feedctl clock show >/dev/null || { cat "$RUN/feedservice.log"; echo "the feed service did not start"; exit 1; }

for k in $(seq "$COPIES"); do
  dir=$RUN/copy$k
  mkdir -p "$dir"
  (
    cd "$dir"
    PVLK_FEED_USER=bench$k PVLK_FEED_PASSWORD=$(awk -v u="bench$k" '$2 == u { print $3 }' "$RUN/feedservice.conf") \
      "$WINE64" "$WIN64_BIN/pvlk_make_login.exe" >/dev/null
  )
done
for k in $(seq "$COPIES"); do
  if [ "$CLIENT" = tradeflow ]; then
    (cd "$RUN/copy$k" && exec "$WINE64" "$WIN64_BIN/PVLK_QV_CL.exe" "$SYMBOL" 1 >/dev/null 2>&1) &
  else
    (cd "$RUN/copy$k" && exec "$WINE64" "$WIN64_BIN/PVLK_VELT4_CL.exe" >/dev/null 2>&1) &
  fi
  CLIENT_PIDS+=($!)
done
if [ "$CLIENT" = breadth ]; then
  # One copy after the other, each found by the caption of a copy not yet
  # driven ("... Model #3 Ver ..."; a preset's caption reads "... Model #3 -  Ver").
  for k in $(seq "$COPIES"); do
    "$WINE64" "$PRESS" "Varnel Model #3 Ver" key:F1 status:Online key:F4 "caption:SPY -" \
      >/dev/null 2>&1 || { echo "press_keys could not drive copy $k"; exit 1; }
  done
fi

# Every copy has loaded its history and set its interest (in the last symbol it streams).
LAST_STREAMED=${STREAMED[${#STREAMED[@]} - 1]}
deadline=$((SECONDS + 300))
while :; do
  n=$(tools/feedctl log | grep -F "interest-set symbol=$LAST_STREAMED " | grep -c "result=50" || true)
  [ "$n" -ge "$COPIES" ] && break
  [ $SECONDS -lt $deadline ] || { echo "only $n of $COPIES copies set their interest"; exit 1; }
  sleep 1
done
if [ "$CLIENT" = breadth ] && [ "${BACK_SIGNALS:-0}" = 1 ]; then
  # "Run Initial Sig Generator" in every copy: from then on every update takes
  # the live signal step.
  "$WINE64" "$PRESS" "SPY -" all-data:1093 >/dev/null 2>&1 || { echo "press_keys could not run the generator"; exit 1; }
  echo "back signals run in every copy"
fi
PER_COPY=$(awk -v r="$RATE" -v n="${#STREAMED[@]}" 'BEGIN { print r * n }')
echo "$COPIES copies online; warm-up ${WARMUP} s, then ${DURATION} s measured at $RATE updates/s for each of" \
  "${#STREAMED[@]} symbols ($PER_COPY a copy)"
sleep "$WARMUP"

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
# The wineserver of this prefix works in a folder named server-DEV-INO of the prefix.
server_dir=$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
WS_PID=""
for p in /proc/[0-9]*; do
  case $(readlink "$p/exe" 2>/dev/null) in
    *wineserver*) [ "$(basename "$(readlink "$p/cwd")")" = "$server_dir" ] && WS_PID=${p#/proc/} ;;
  esac
done

# Updates queued per copy: the service's send queue and the copy's receive queue
# of its streaming connection, in updates of the symbols streamed (the mean of
# their frame bytes).
FRAME=0
for sym in "${STREAMED[@]}"; do FRAME=$((FRAME + 8 + 2 + ${#sym} + 480)); done
FRAME=$((FRAME / ${#STREAMED[@]}))
# A copy's socket is held by the wineserver too, which ss may name first: the
# pid taken is the one among the copies'.
queued() {
  ss -Htnp state established "( sport = :$ST_PORT or dport = :$ST_PORT )" 2>/dev/null |
    awk -v st=":$ST_PORT" -v frame="$FRAME" -v copies="${CLIENT_PIDS[*]}" '
    BEGIN { n = split(copies, c, " "); for (i = 1; i <= n; i++) copy[c[i]] = 1 }
    { split($3, l, ":"); split($4, r, ":") }
    ("" $3) ~ st "$" { sendq[r[2]] = $2; next }       # the service side, keyed by the copy port
    { recvq[l[2]] = $1; rest = $0
      while (match(rest, /pid=[0-9]+/)) {
        p = substr(rest, RSTART + 4, RLENGTH - 4); rest = substr(rest, RSTART + RLENGTH)
        if (p in copy) { pid[l[2]] = p; break }
      } }
    END { for (p in pid) printf "%s %d\n", pid[p], (recvq[p] + sendq[p]) / frame }'
}
clock_seconds() { awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }' <<<"$1"; }
# The service's clock is read right after the clients' (starting the reader takes
# a second or so), so a lag is never understated.
lags() {
  local clocks service_now
  clocks=$("$WINE64" "$PEEK" 2>/dev/null | tr -d '\r')
  service_now=$(tools/feedctl clock show | awk '{ print $3 }')
  awk -v now="$(clock_seconds "$service_now")" -v speed="$SPEED" '
    $2 == "busy" { print "busy"; next }
    { split($2, t, ":"); behind = now - (t[1] * 3600 + t[2] * 60 + t[3]) - 10
      printf "%.2f\n", (behind > 0 ? behind : 0) / speed }' <<<"$clocks"
}

declare -A c0 c1
QUEUED0=$(queued)
for pid in "${CLIENT_PIDS[@]}"; do c0[$pid]=$(ticks "$pid"); done
ws0=$( [ -n "$WS_PID" ] && ticks "$WS_PID" || echo 0)
sv0=$(ticks "$SERVICE_PID")
t0=$(date +%s.%N)
# During the run only the socket queues are sampled: reading the clocks starts a
# Wine process, which would count in the wineserver's figure.
echo "time  most queued"
elapsed=0
while [ "$elapsed" -lt "$DURATION" ]; do
  step=$((DURATION - elapsed < SAMPLE_EVERY ? DURATION - elapsed : SAMPLE_EVERY))
  sleep "$step"
  elapsed=$((elapsed + step))
  printf '%4d  %11s\n' "$elapsed" "$(queued | awk 'BEGIN { m = 0 } $2 > m { m = $2 } END { print m }')"
done
t1=$(date +%s.%N)
for pid in "${CLIENT_PIDS[@]}"; do c1[$pid]=$(ticks "$pid"); done
ws1=$( [ -n "$WS_PID" ] && ticks "$WS_PID" || echo 0)
sv1=$(ticks "$SERVICE_PID")
QUEUED=$(queued)
# Idle copies take no updates: their clocks say nothing about keeping up.
LAGS=""
[ "$RATE" = 0 ] || LAGS=$(lags | sort -g | tr '\n' ' ')

calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }
hz=$(getconf CLK_TCK)
wall=$(calc "$t1 - $t0")
echo
echo "$CLIENT copies $COPIES, $PER_COPY updates/s each ($RATE per symbol), ${DURATION} s measured (speed $SPEED)"
printf '%-5s %8s %12s %9s %8s\n' copy "CPU %" "ms/update" "RSS MB" queued
k=0
for pid in "${CLIENT_PIDS[@]}"; do
  k=$((k + 1))
  cpu=$(calc "(${c1[$pid]} - ${c0[$pid]}) / $hz")
  q=$(awk -v p="$pid" '$1 == p { print $2 }' <<<"$QUEUED")
  q0=$(awk -v p="$pid" '$1 == p { print $2 }' <<<"$QUEUED0")
  # Updates the copy took in: those sent, less the growth of its queue.
  done_=$(calc "$PER_COPY * $wall - (${q:-0} - ${q0:-0})")
  per=$(awk -v c="$cpu" -v n="$done_" 'BEGIN { if (n > 0) printf "%.3f", c * 1000 / n; else print "-" }')
  printf '%-5s %8.2f %12s %9.1f %8s\n' "$k" "$(calc "100 * $cpu / $wall")" "$per" \
    "$(calc "$(rss_kb "$pid") / 1024")" "${q:--}"
done | tee "$RUN/copies.txt"
awk '{ cpu += $2; rss += $4; n++ } END { if (n) printf "mean  %8.2f %12s %9.1f\n", cpu / n, "", rss / n }' "$RUN/copies.txt"
printf 'wineserver CPU %.2f %%, RSS %.1f MB\n' "$(calc "100 * ($ws1 - $ws0) / $hz / $wall")" \
  "$(calc "$( [ -n "$WS_PID" ] && rss_kb "$WS_PID" || echo 0) / 1024")"
printf 'feed service CPU %.2f %%, RSS %.1f MB\n' "$(calc "100 * ($sv1 - $sv0) / $hz / $wall")" \
  "$(calc "$(rss_kb "$SERVICE_PID") / 1024")"
[ "$RATE" = 0 ] || echo "clock lag per copy (s, beyond the 10-second step): ${LAGS:-none read}"

if [ "${SERVER_CALLS:-0}" = 1 ]; then
  if ! command -v strace >/dev/null; then
    echo "SERVER_CALLS needs strace"
  else
    q0=$(queued | awk -v p="${CLIENT_PIDS[0]}" '$1 == p { print $2 }')
    timeout -s INT 10 strace -f -qq -e trace=write,writev -o "$RUN/calls.txt" -p "${CLIENT_PIDS[0]}" 2>/dev/null || true
    q1=$(queued | awk -v p="${CLIENT_PIDS[0]}" '$1 == p { print $2 }')
    taken=$(calc "$PER_COPY * 10 - (${q1:-0} - ${q0:-0})")
    awk -v n="$taken" '{ c[$1]++; t++ }
      END { printf "server calls per update (copy 1, 10 s): %.2f\n", t / n
            for (k in c) if (c[k] / n >= 0.05) printf "  thread %s: %.2f\n", k, c[k] / n }' "$RUN/calls.txt"
  fi
fi
