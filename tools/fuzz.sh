#!/usr/bin/env bash
# Builds the libFuzzer targets of the file and wire readers (clang, build/fuzz,
# apart from the other builds) and runs them.
#
#   bash tools/fuzz.sh                    every target: replay its checked-in corpus
#                                         (fuzz/corpus/<target>), then fuzz it for
#                                         FUZZ_SECONDS (3) seconds; JOBS at a time
#   bash tools/fuzz.sh <target> [seconds] one target for longer (600 s by default)
#
# Inputs the fuzzer finds go to build/fuzz/corpus/<target> (add the useful ones
# to the checked-in corpus by hand); a crash leaves its input in
# build/fuzz/artifacts/<target>/ and the log in build/fuzz/logs/<target>.log.
# Replay one input: build/fuzz/bin/<target>_fuzz <file>
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
bash tools/setup.sh || { echo "fuzz: setup failed"; exit 1; }

JOBS=${JOBS:-$(nproc)}
FUZZ=${BUILD_ROOT:-$ROOT/build}/fuzz
export FUZZ ROOT

if [ ! -f "$FUZZ/build.ninja" ]; then
  mkdir -p "$FUZZ"
  cmake -S . -B "$FUZZ" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DPVLK_FUZZ=ON -DPVLK_BENCHMARKS=OFF >"$FUZZ.configure.log" 2>&1 ||
    { cat "$FUZZ.configure.log"; echo "fuzz: configure failed"; exit 1; }
fi
ninja -C "$FUZZ" -j "$JOBS" fuzz_targets >"$FUZZ.build.log" 2>&1 ||
  { tail -n 60 "$FUZZ.build.log"; echo "fuzz: build failed"; exit 1; }

# run_target NAME SECONDS: replays the checked-in corpus input by input, then
# fuzzes from it (and from what earlier runs found) for SECONDS.
run_target() {
  local name=$1 seconds=$2
  local bin="$FUZZ/bin/${name}_fuzz" seeds="$ROOT/fuzz/corpus/$name"
  local found="$FUZZ/corpus/$name" artifacts="$FUZZ/artifacts/$name/" log="$FUZZ/logs/$name.log"
  mkdir -p "$found" "$artifacts" "$FUZZ/logs"
  if [ ! -x "$bin" ] || [ ! -d "$seeds" ]; then
    echo "fuzz $name: no such target, or no corpus in fuzz/corpus/$name"
    return 1
  fi
  local start=$SECONDS
  if ! "$bin" -artifact_prefix="$artifacts" "$seeds"/* >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz $name: FAILED replaying its corpus (log: $log)"
    return 1
  fi
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -artifact_prefix="$artifacts" -print_final_stats=1 \
    "$found" "$seeds" >>"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz $name: FAILED, input kept in $artifacts (log: $log)"
    return 1
  fi
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$')
  echo "fuzz $name: ok, $(ls "$seeds" | wc -l) seeds, ${runs:-?} runs in $((SECONDS - start)) s"
}
export -f run_target

if [ $# -ge 1 ]; then
  run_target "$1" "${2:-600}"
  exit
fi

targets=$(ls "$ROOT/fuzz/corpus")
count=$(echo "$targets" | wc -w)
summary="$FUZZ/logs/summary.txt"
mkdir -p "$FUZZ/logs"
echo "$targets" | xargs -P "$JOBS" -I{} bash -c 'run_target "$1" "$2" || true' _ {} "${FUZZ_SECONDS:-3}" >"$summary"
cat "$summary"
bad=$(grep -c '^fuzz [a-z0-9_]*: \(FAILED\|no such\)' "$summary")
if [ "$bad" -ne 0 ]; then
  echo "fuzz: $bad of $count targets failed"
  exit 1
fi
echo "fuzz: all $count targets ok"
