#!/usr/bin/env bash
# The main job: installs what is missing, builds, starts our feed service with
# its simulated market and both clients side by side under wine64: the
# breadth-model client showing preset 1 and the trade-flow client logged on to
# SPY through its command line (tools/run_client.sh says how to pick one
# client with CLIENT and change symbol, interval and speed). With no DISPLAY it
# runs under Xvfb and saves a screenshot of each client every few seconds to
# files whose paths it prints. JOBS sets the build parallelism (default: all
# cores).
# `PROBE=1 bash tools/run.sh` runs the feed-library probe instead of the client.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
bash tools/setup.sh
if [ "${PROBE:-0}" = 1 ]; then
  PVLK_SKIP_SETUP=1 exec bash tools/run_probe.sh
fi
PVLK_SKIP_SETUP=1 exec bash tools/run_client.sh
