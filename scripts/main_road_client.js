// The main road of a host through tlvn_link's WebSocket endpoint: "ping",
// load one airport, poll until it is ready, read the airport file, one
// "GetData" answer, then "Quit". With --traffic it also loads the airport's
// traffic file; with --ai-object=<id> it asks for that AI object's data and
// waits for the "AiCraftData" broadcast that answers it. Prints the
// exchange; exits 0 when every step gave what it should, 1 otherwise.
//
// usage: node scripts/main_road_client.js [--traffic] [--ai-object=<id>]
//            <port> <ICAO> <per-user folder> [copy of the airport file]
// TLVN_WAIT_SECONDS: how long to wait for the program at each step (default 60).
'use strict';

const fs = require('fs');
const path = require('path');
const { connect } = require('./tlvn_session');

const args = process.argv.slice(2);
const flags = args.filter((a) => a.startsWith('--'));
const [port, icao, userFolder, copyTo] = args.filter((a) => !a.startsWith('--'));
const traffic = flags.includes('--traffic');
const aiObject = (flags.find((f) => f.startsWith('--ai-object=')) || '').slice('--ai-object='.length);
if (!port || !icao || !userFolder || flags.some((f) => f !== '--traffic' && !f.startsWith('--ai-object='))) {
  console.error('usage: node main_road_client.js [--traffic] [--ai-object=<id>] <port> <ICAO> <per-user folder> [copy of the airport file]');
  process.exit(2);
}

function summarise(what, file) {
  const airport = JSON.parse(fs.readFileSync(file, 'utf8'));
  console.log(`${what}: ${file}`);
  console.log(`  ${airport.icaoId} "${airport.name}" at ${airport.latitude}, ${airport.longitude}`);
  const ends = (airport.runways || []).map((r) => r.runwayIdentifier);
  console.log(`  runway ends: ${ends.length}${ends.length ? ' (' + ends.join(', ') + ')' : ''}`);
  if ('gates' in airport) console.log(`  gates: ${airport.gates.length}`);
  if ('rawTaxiPoints' in airport) console.log(`  taxi points: ${airport.rawTaxiPoints.length}`);
  console.log(`  frequencies: ${(airport.comms || []).map((c) => `${c.frequencyTypeAsString} ${c.commValue}`).join(', ')}`);
  if (airport.icaoId !== icao) throw new Error(`the ${what} is for "${airport.icaoId}", not "${icao}"`);
}

// A load has no reply: its outcome is polled for.
async function load(session, command, what, file) {
  console.log(`> ${command}:${icao}`);
  session.send(`${command}:${icao}`);
  const status = await session.poll('GetFacilitiesData', 'NO_FACILITY_DATA_READY');
  console.log(`> GetFacilitiesData\n< ${status}`);
  if (status !== 'FacilitiesDataReady') throw new Error(`"GetFacilitiesData" answered "${status}"`);
  summarise(what, path.join(userFolder, 'GeneratedAirports', file));
}

async function main() {
  const session = await connect(port);

  console.log('> ping');
  const pong = await session.ask('ping');
  console.log(`< ${pong}`);
  if (pong !== 'pong') throw new Error(`"ping" answered "${pong}"`);

  await load(session, 'LoadFacilitiesData', 'airport file', `${icao}.json`);
  if (copyTo) fs.copyFileSync(path.join(userFolder, 'GeneratedAirports', `${icao}.json`), copyTo);
  if (traffic) await load(session, 'LoadTrafficFacilitiesData', 'traffic file', `${icao}.traffic.json`);

  if (aiObject) {
    // No reply: the answer is a broadcast, and nothing else is asked meanwhile.
    console.log(`> RequestAIInfoData:${aiObject}`);
    session.send(`RequestAIInfoData:${aiObject}`);
    const broadcast = await session.next(`the AiCraftData of object ${aiObject}`);
    console.log(`< ${broadcast}`);
    let parsed = {};
    try { parsed = JSON.parse(broadcast); } catch (error) { /* not the broadcast: reported below */ }
    if (parsed.response !== 'AiCraftData' || String(parsed.object_id) !== aiObject) {
      throw new Error(`"RequestAIInfoData:${aiObject}" was followed by ${broadcast}`);
    }
  }

  const data = await session.poll('GetData', 'No Data');
  console.log(`> GetData\n< ${data}`);

  console.log('> Quit');
  await session.quit();
}

main().then(
  () => process.exit(0),
  (error) => { console.error(`main road client: ${error.message}`); process.exit(1); },
);
