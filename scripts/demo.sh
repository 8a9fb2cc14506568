#!/usr/bin/env bash
# The demo: the simulator stand-in with the bundled airports and one AI
# aircraft, tlvn_link against it with a per-user folder of its own, and a
# WebSocket client that loads an airport and its traffic file, asks for the
# AI aircraft and shows what came back. Non-interactive; both processes are
# stopped at the end. Everything it writes stays in demo-output/ at the top
# of the working copy (ignored by git, replaced at each run), and it ends by
# naming the files there.
# Usage: scripts/demo.sh <linux build folder> [ICAO]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
# shellcheck source=scripts/standin.sh
source scripts/standin.sh
BUILD="${1:-build/demo}"
ICAO="${2:-ZZTS}"
STANDIN="$BUILD/sim-standin/sim-standin"
TLVN_LINK="$BUILD/tlvn_link/tlvn_link"
OUT="$ROOT/demo-output"

log() { printf '\n==> %s\n' "$*"; }

for program in "$STANDIN" "$TLVN_LINK"; do
    [ -x "$program" ] || { echo "missing $program: build first (./run.sh demo)" >&2; exit 1; }
done
[ -d node_modules/ws ] || { echo "missing node_modules/ws: run npm ci" >&2; exit 1; }
TLVN_LINK="$(cd "$(dirname "$TLVN_LINK")" && pwd)/tlvn_link"

rm -rf "$OUT"
PROFILE="$OUT/profile"
USER_FOLDER="$PROFILE/AppData/LocalLow/Orvelle, Inc/Talverin"
mkdir -p "$USER_FOLDER" "$OUT/work"

STANDIN_PID=""
LINK_PID=""
# shellcheck disable=SC2317 # run by the EXIT trap
stop_all() {
    [ -z "$LINK_PID" ] || kill "$LINK_PID" 2>/dev/null || true
    [ -z "$STANDIN_PID" ] || kill "$STANDIN_PID" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap stop_all EXIT

if ! start_standin "$STANDIN" "$OUT/sim-standin.log" --airports sim-standin/airports; then
    cat "$OUT/sim-standin.log"
    echo "the simulator stand-in did not start" >&2
    exit 1
fi
log "simulator stand-in listening on $STANDIN_ADDRESS with the airports of sim-standin/airports"

# An AI aircraft over the airport, created the way a traffic client would.
AI_OBJECT="$(node scripts/standin_ai_aircraft.js "$STANDIN_ADDRESS" 51.4402 -1.3051 1500 267)"
log "AI aircraft created in the stand-in: object id $AI_OBJECT"

# A port that was free a moment ago, for the program's WebSocket server.
PORT="$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close();});')"
printf '{"sim_port":%s,"database":"airports.db","key_bindings":[0,0,0,0,0]}' "$PORT" >"$USER_FOLDER/config.json"
log "tlvn_link on ws://127.0.0.1:$PORT/sim_data, per-user folder $USER_FOLDER"
(cd "$OUT/work" && exec env -u DISPLAY USERPROFILE="$PROFILE" SIMCONNECT_STANDIN="$STANDIN_ADDRESS" \
    "$TLVN_LINK" >"$OUT/tlvn_link.out" 2>&1) &
LINK_PID=$!

# The client: ping, the airport, its traffic file, the AI aircraft, one
# GetData answer, Quit.
set +e
NODE_PATH="$ROOT/node_modules" node scripts/main_road_client.js --traffic --ai-object="$AI_OBJECT" \
    "$PORT" "$ICAO" "$USER_FOLDER" | tee "$OUT/exchange.txt"
CLIENT_STATUS=${PIPESTATUS[0]}
set -e

if [ "$CLIENT_STATUS" -ne 0 ]; then
    log "tlvn_link output"
    cat "$OUT/tlvn_link.out"
    exit "$CLIENT_STATUS"
fi
# "Quit" ends the program with exit code 0.
LINK_STATUS=0
wait "$LINK_PID" || LINK_STATUS=$?
LINK_PID=""
log "tlvn_link ended with exit code $LINK_STATUS"

log "what the demo left in ${OUT#"$ROOT"/}/ (replaced at the next run):"
describe() { if [ -e "$1" ]; then printf '  %-42s %s\n' "$2" "${1#"$ROOT"/}"; fi; }
describe "$USER_FOLDER/GeneratedAirports/$ICAO.json" "the airport file"
describe "$USER_FOLDER/GeneratedAirports/$ICAO.traffic.json" "the traffic file"
describe "$USER_FOLDER/talverin.log" "the program's log (warnings and errors)"
describe "$USER_FOLDER/config.json" "the configuration it was started with"
describe "$OUT/exchange.txt" "the WebSocket exchange shown above"
describe "$OUT/tlvn_link.out" "the program's standard output and error"
describe "$OUT/sim-standin.log" "the simulator stand-in's output"
exit "$LINK_STATUS"
