#!/usr/bin/env bash
# The demo: the simulator stand-in with the bundled airports, and a client
# talking to it. Usage: scripts/demo.sh <linux build folder>
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
# shellcheck source=scripts/standin.sh
source scripts/standin.sh
BUILD="${1:-build/linux-debug}"

DEMO_DIR="$(mktemp -d)"
STANDIN_PID=""
trap 'kill "$STANDIN_PID" 2>/dev/null || true; rm -rf "$DEMO_DIR"' EXIT
if ! start_standin "$BUILD/sim-standin/sim-standin" "$DEMO_DIR/standin.log" --airports sim-standin/airports; then
    cat "$DEMO_DIR/standin.log"
    echo "the simulator stand-in did not start" >&2
    exit 1
fi
printf '\n==> %s\n' "simulator stand-in listening on $STANDIN_ADDRESS with the airports of sim-standin/airports"
SIMCONNECT_STANDIN="$STANDIN_ADDRESS" "$BUILD/tools/simconnect_probe/simconnect_probe"
if [ -t 0 ]; then
    echo "Point SIMCONNECT_STANDIN=$STANDIN_ADDRESS at it; press Enter to stop."
    read -r _
fi
