#!/usr/bin/env bash
# Installs what is missing, builds all three builds (native with its sanitizer
# twins, Windows x86_64, Windows i686) and runs every test: native ones directly,
# Windows ones under wine64 with an X server. The i686 build is compiled and
# linked only: this machine cannot run 32-bit code. The ThreadSanitizer build
# (clang) holds only the portable tests that run more than one thread: in the
# others it has nothing to find.
#
# Two checkouts can test at the same time: the X server picks a free display,
# and the Windows tests, which use the programs' fixed feed ports, run in a
# network namespace of their own where this may make one (as root, as on CI);
# elsewhere they move the feed ports to free ones (PVLK_BAR_DATA_PORT,
# PVLK_STREAMING_PORT). Environment: JOBS (build and test parallelism, all
# cores), BUILD_ROOT (build), WINEPREFIX (build/wineprefix).
#
# While working on one part, BUILDS picks the builds ("native win64") and TESTS
# a ctest regular expression; with TESTS set the fuzz targets are left out:
#   BUILDS="native win64" TESTS='Breadth' bash tools/test.sh
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
source tools/common.sh

bash tools/setup.sh || { echo "setup failed"; exit 1; }

BUILD=${BUILD_ROOT:-$ROOT/build}
export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix}
export WINEDEBUG=-all

configure() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$dir.configure.log" 2>&1 ||
      { cat "$dir.configure.log"; return 1; }
  fi
}

mkdir -p "$BUILD"
status=0
BUILDS=${BUILDS:-native asan tsan win64 win32}
TESTS=${TESTS:-}
wanted() { [[ " $BUILDS " == *" $1 "* ]]; }
# The portable tests with threads of their own (a feed thread, or the lock
# probe of recording_notifier.h), the only ones built and run under TSan.
TSAN_TESTS="record_lock_test deferred_outputs_test sim_market_test alerts_checks_test breadth_bursts_test breadth_live_trades_test
  breadth_view_test burst_files_test tradeflow_history_loading_test tradeflow_live_update_test"
targets() { [ "$1" = tsan ] && echo $TSAN_TESTS; }
for spec in "native" "asan -DPVLK_SANITIZE=ON -DPVLK_BENCHMARKS=OFF" \
            "tsan -DPVLK_TSAN=ON -DPVLK_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++" \
            "win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake" \
            "win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake"; do
  set -- $spec
  name=$1; shift
  wanted "$name" || continue
  echo "== build $name"
  configure "$BUILD/$name" "$@" && ninja -C "$BUILD/$name" -j "$PVLK_JOBS" $(targets "$name") >"$BUILD/$name.build.log" 2>&1 ||
    { tail -n 60 "$BUILD/$name.build.log"; echo "build $name failed"; status=1; }
done
[ $status -eq 0 ] || { echo "0 passed, 1 failed"; exit 1; }

# An X server for the Windows tests that open windows.
XVFB_PID=""
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  return 0
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  pvlk_start_xvfb XVFB_PID || exit 1
fi
pvlk_x_resources "$BUILD"
if [ ! -f "$WINEPREFIX/system.reg" ]; then echo "== creating the Wine prefix"; fi
pvlk_wine_prefix

passed=0
failed=0
# run_ctest NAME [ARGS...]: the tests of one build; RUNNER (an array) comes first.
RUNNER=()
run_ctest() {
  local name=$1; shift
  wanted "$name" || return 0
  [ -z "$TESTS" ] || set -- "$@" -R "$TESTS"
  echo "== tests $name"
  local log="$BUILD/$name.test.log"
  "${RUNNER[@]}" ctest --test-dir "$BUILD/$name" --output-on-failure "$@" 2>&1 | tee "$log" |
    grep -vE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed'
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    echo "no test summary from $name"
    return
  fi
  local total bad
  total=$(echo "$line" | sed -E 's/.*out of ([0-9]+).*/\1/')
  bad=$(echo "$line" | sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/')
  passed=$((passed + total - bad))
  failed=$((failed + bad))
}
run_ctest native -j "$PVLK_JOBS"
run_ctest asan -j "$PVLK_JOBS"
# Under TSan only the tests it holds (those of TESTS among them).
tsan_run=$(for t in $TSAN_TESTS; do [ -z "$TESTS" ] || echo "$t" | grep -qE "$TESTS" && echo "$t"; done)
[ -z "$tsan_run" ] || TESTS="^($(echo $tsan_run | tr ' ' '|'))\$" run_ctest tsan -j "$PVLK_JOBS"
# One Wine server serves the whole Windows run. Left to start on demand, the
# server ends a few seconds after its last client, and a test that starts while
# it is ending (writing the registry, its socket still listening) is cut off
# before its first line: a failure in 0.08 s with no output at all. It starts
# where the tests run (Wine makes the sockets in its server), and ends after.
# The session's services start with it, apart from every test: a service
# lives as long as the server and keeps the output of the process that
# started it open, so ctest would wait for that test to the end of the run.
# The desktop is held open the same way (desktop_keeper.cpp): Wine closes it a
# second after its last program has gone, and a test that starts in that
# second can land on the closing desktop, where its windows vanish at once.
"$WINESERVER" -k >/dev/null 2>&1
"$WINESERVER" -w
export PVLK_WINESERVER=$WINESERVER PVLK_WINE64=$WINE64 PVLK_DESKTOP_KEEPER=$BUILD/win64/bin/desktop_keeper.exe
WITH_SERVER='"$PVLK_WINESERVER" -p || exit 1; "$PVLK_WINE64" wineboot </dev/null >/dev/null 2>&1
  keeper_out=$(mktemp)
  "$PVLK_WINE64" "$PVLK_DESKTOP_KEEPER" </dev/null >"$keeper_out" 2>&1 &
  for _ in $(seq 600); do grep -q ready "$keeper_out" && break; kill -0 $! 2>/dev/null || break; sleep 0.1; done
  grep -q ready "$keeper_out" || { echo "the desktop is not held open for the run:"; cat "$keeper_out"; }
  rm -f "$keeper_out"
  "$@"; rc=$?; "$PVLK_WINESERVER" -k; "$PVLK_WINESERVER" -w; exit $rc'
if pvlk_can_unshare; then
  RUNNER=(unshare --net bash -c "ip link set lo up || exit 1; $WITH_SERVER" pvlk-tests)
  echo "(Windows tests in a network namespace of their own)"
else
  RUNNER=(bash -c "$WITH_SERVER" pvlk-tests)
  export PVLK_BAR_DATA_PORT=$(pvlk_free_port) PVLK_STREAMING_PORT=$(pvlk_free_port)
  echo "(Windows tests on feed ports $PVLK_BAR_DATA_PORT and $PVLK_STREAMING_PORT)"
fi
run_ctest win64 -j "$PVLK_JOBS"

# The file and wire readers under libFuzzer (tools/fuzz.sh): one entry in the count.
if [ -z "$TESTS" ]; then
  echo "== fuzz"
  if bash tools/fuzz.sh; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
fi

echo
echo "total: $passed passed, $failed failed"
[ $failed -eq 0 ]
