#!/usr/bin/env bash
# Installs what is missing, builds all three builds (native with its sanitizer
# twin, Windows x86_64, Windows i686) and runs every test: native ones directly,
# Windows ones under wine64 with an X server. The i686 build is compiled and
# linked only: this machine cannot run 32-bit code.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

bash tools/setup.sh || { echo "setup failed"; exit 1; }

JOBS=${JOBS:-$(nproc)}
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
for spec in "native" "asan -DPVLK_SANITIZE=ON -DPVLK_BENCHMARKS=OFF" \
            "win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake" \
            "win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake"; do
  set -- $spec
  name=$1; shift
  echo "== build $name"
  configure "$BUILD/$name" "$@" && ninja -C "$BUILD/$name" -j "$JOBS" >"$BUILD/$name.build.log" 2>&1 ||
    { tail -n 60 "$BUILD/$name.build.log"; echo "build $name failed"; status=1; }
done
[ $status -eq 0 ] || { echo "0 passed, 1 failed"; exit 1; }

# An X server for the Windows tests that open windows.
XVFB_PID=""
cleanup() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 91 120); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      break
    fi
  done
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/${DISPLAY#:}" ] && break; sleep 0.1; done
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== creating the Wine prefix"
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
fi
# Without a window manager Wine waits 2 s whenever a shown window is hidden,
# unless its windows are unmanaged.
grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null ||
  /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

passed=0
failed=0
run_ctest() {
  local name=$1; shift
  echo "== tests $name"
  local log="$BUILD/$name.test.log"
  ctest --test-dir "$BUILD/$name" --output-on-failure "$@" 2>&1 | tee "$log" | grep -vE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed'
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
run_ctest native -j "$JOBS"
run_ctest asan -j "$JOBS"
run_ctest win64 -j "$JOBS"

# The file and wire readers under libFuzzer (tools/fuzz.sh): one entry in the count.
echo "== fuzz"
if bash tools/fuzz.sh; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

echo
echo "total: $passed passed, $failed failed"
[ $failed -eq 0 ]
