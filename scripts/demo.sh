#!/usr/bin/env bash
# The demo: the simulator stand-in with the bundled airports, tlvn_link
# against it in a temporary per-user folder, and a WebSocket client that loads
# one airport and shows what was written. Non-interactive; both processes are
# stopped at the end. Usage: scripts/demo.sh <linux build folder> [ICAO]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
# shellcheck source=scripts/standin.sh
source scripts/standin.sh
BUILD="${1:-build/linux-debug}"
ICAO="${2:-ZZTS}"
TLVN_LINK="$BUILD/tlvn_link/tlvn_link"

log() { printf '\n==> %s\n' "$*"; }

for program in "$BUILD/sim-standin/sim-standin" "$TLVN_LINK"; do
    [ -x "$program" ] || { echo "missing $program: build first (./run.sh build)" >&2; exit 1; }
done
[ -d node_modules/ws ] || { echo "missing node_modules/ws: run npm ci" >&2; exit 1; }

DEMO_DIR="$(mktemp -d)"
STANDIN_PID=""
LINK_PID=""
# shellcheck disable=SC2317 # run by the EXIT trap
stop_all() {
    [ -z "$LINK_PID" ] || kill "$LINK_PID" 2>/dev/null || true
    [ -z "$STANDIN_PID" ] || kill "$STANDIN_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$DEMO_DIR"
}
trap stop_all EXIT

if ! start_standin "$BUILD/sim-standin/sim-standin" "$DEMO_DIR/standin.log" --airports sim-standin/airports; then
    cat "$DEMO_DIR/standin.log"
    echo "the simulator stand-in did not start" >&2
    exit 1
fi
log "simulator stand-in listening on $STANDIN_ADDRESS with the airports of sim-standin/airports"

# A port that was free a moment ago, for the program's WebSocket server.
PORT="$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close();});')"
PROFILE="$DEMO_DIR/profile"
USER_FOLDER="$PROFILE/AppData/LocalLow/Orvelle, Inc/Talverin"
mkdir -p "$USER_FOLDER" "$DEMO_DIR/work"
printf '{"sim_port":%s,"database":"airports.db","key_bindings":[0,0,0,0,0]}' "$PORT" >"$USER_FOLDER/config.json"
log "tlvn_link on ws://127.0.0.1:$PORT/sim_data, per-user folder $USER_FOLDER"
(cd "$DEMO_DIR/work" && exec env -u DISPLAY USERPROFILE="$PROFILE" SIMCONNECT_STANDIN="$STANDIN_ADDRESS" \
    "$ROOT/$TLVN_LINK" >"$DEMO_DIR/tlvn_link.out" 2>&1) &
LINK_PID=$!

# The client: ping, load the airport, poll until it is ready, summarise the
# file, show one GetData answer, Quit.
set +e
NODE_PATH="$ROOT/node_modules" node scripts/main_road_client.js "$PORT" "$ICAO" "$USER_FOLDER"
CLIENT_STATUS=$?
set -e

if [ "$CLIENT_STATUS" -ne 0 ]; then
    log "tlvn_link output"
    cat "$DEMO_DIR/tlvn_link.out"
    exit "$CLIENT_STATUS"
fi
# "Quit" ends the program with exit code 0.
LINK_STATUS=0
for _ in $(seq 50); do
    kill -0 "$LINK_PID" 2>/dev/null || break
    sleep 0.1
done
wait "$LINK_PID" 2>/dev/null || LINK_STATUS=$?
LINK_PID=""
log "tlvn_link ended with exit code $LINK_STATUS"
exit "$LINK_STATUS"
