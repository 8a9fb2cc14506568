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
stop_all() {
    [ -n "$LINK_PID" ] && kill "$LINK_PID" 2>/dev/null || true
    [ -n "$STANDIN_PID" ] && kill "$STANDIN_PID" 2>/dev/null || true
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

# The client: connect (retrying while the program starts), load the airport,
# poll until it is ready, summarise the file, show one GetData answer, Quit.
set +e
PORT="$PORT" ICAO="$ICAO" USER_FOLDER="$USER_FOLDER" NODE_PATH="$ROOT/node_modules" node - <<'CLIENT'
const WebSocket = require("ws");
const fs = require("fs");
const path = require("path");
const { PORT, ICAO, USER_FOLDER } = process.env;
const deadline = Date.now() + 30000;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function connect() {
  return new Promise((resolve, reject) => {
    const ws = new WebSocket(`ws://127.0.0.1:${PORT}/sim_data`);
    ws.once("open", () => resolve(ws));
    ws.once("error", reject);
  });
}

async function main() {
  let ws;
  while (!ws) {
    try { ws = await connect(); } catch (e) {
      if (Date.now() > deadline) throw new Error("tlvn_link did not accept connections");
      await sleep(100);
    }
  }
  const replies = [];
  let wake = null;
  ws.on("message", (data) => { replies.push(data.toString()); if (wake) wake(); });
  const next = async () => {
    while (replies.length === 0) {
      if (Date.now() > deadline) throw new Error("no reply in time");
      await new Promise((r) => { wake = r; setTimeout(r, 200); });
    }
    return replies.shift();
  };
  const ask = async (text) => { ws.send(text); return next(); };

  console.log(`> LoadFacilitiesData:${ICAO}`);
  ws.send(`LoadFacilitiesData:${ICAO}`);
  let status;
  while ((status = await ask("GetFacilitiesData")) === "NO_FACILITY_DATA_READY") await sleep(100);
  console.log(`> GetFacilitiesData\n< ${status}`);

  const file = path.join(USER_FOLDER, "GeneratedAirports", `${ICAO}.json`);
  const airport = JSON.parse(fs.readFileSync(file, "utf8"));
  console.log(`airport file: ${file}`);
  console.log(`  ${airport.icaoId} "${airport.name}" at ${airport.latitude}, ${airport.longitude}`);
  const ends = (airport.runways || []).map((r) => r.runwayIdentifier);
  console.log(`  runway ends: ${ends.length}${ends.length ? " (" + ends.join(", ") + ")" : ""}`);
  console.log(`  gates: ${(airport.gates || []).length}`);
  console.log(`  taxi points: ${(airport.rawTaxiPoints || []).length}`);

  let data;
  while ((data = await ask("GetData")) === "No Data") await sleep(200);
  console.log(`> GetData\n< ${data}`);

  console.log("> Quit");
  ws.send("Quit");
  await new Promise((r) => { ws.once("close", r); setTimeout(r, 2000); });
}

main().then(() => process.exit(0), (e) => { console.error(`demo client: ${e.message}`); process.exit(1); });
CLIENT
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
