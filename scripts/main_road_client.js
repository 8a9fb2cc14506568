// The main road of a host through tlvn_link's WebSocket endpoint: "ping",
// load one airport, poll until it is ready, read the airport file, one
// "GetData" answer, then "Quit". Prints the exchange; exits 0 when every
// step gave what it should, 1 otherwise.
//
// usage: node scripts/main_road_client.js <port> <ICAO> <per-user folder> [copy of the airport file]
// TLVN_WAIT_SECONDS: how long to wait for the program at each step (default 60).
'use strict';

const fs = require('fs');
const path = require('path');
const WebSocket = require('ws');

const [port, icao, userFolder, copyTo] = process.argv.slice(2);
if (!port || !icao || !userFolder) {
  console.error('usage: node main_road_client.js <port> <ICAO> <per-user folder> [copy of the airport file]');
  process.exit(2);
}
const WAIT_MS = 1000 * Number(process.env.TLVN_WAIT_SECONDS || 60);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function connectOnce() {
  return new Promise((resolve, reject) => {
    const ws = new WebSocket(`ws://127.0.0.1:${port}/sim_data`);
    ws.once('open', () => resolve(ws));
    ws.once('error', reject);
  });
}

// The program may still be starting: retry until the deadline.
async function connect() {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    try {
      return await connectOnce();
    } catch (error) {
      if (Date.now() > deadline) throw new Error(`tlvn_link did not accept connections on port ${port}`);
      await sleep(100);
    }
  }
}

// Replies in arrival order; next() waits for the following one.
function replies(ws) {
  const queue = [];
  let wake = null;
  let closed = false;
  ws.on('message', (data) => { queue.push(data.toString()); if (wake) wake(); });
  ws.on('close', () => { closed = true; if (wake) wake(); });
  return async (what) => {
    const deadline = Date.now() + WAIT_MS;
    while (queue.length === 0) {
      if (closed) throw new Error(`the connection closed while waiting for ${what}`);
      if (Date.now() > deadline) throw new Error(`no reply to ${what} in time`);
      await new Promise((resolve) => { wake = resolve; setTimeout(resolve, 200); });
    }
    return queue.shift();
  };
}

// Asks again while the answer is the not-ready text.
async function poll(ask, command, notReady) {
  const deadline = Date.now() + WAIT_MS;
  let answer;
  while ((answer = await ask(command)) === notReady) {
    if (Date.now() > deadline) throw new Error(`"${command}" still answers "${notReady}"`);
    await sleep(100);
  }
  return answer;
}

function summarise(file) {
  const airport = JSON.parse(fs.readFileSync(file, 'utf8'));
  console.log(`airport file: ${file}`);
  console.log(`  ${airport.icaoId} "${airport.name}" at ${airport.latitude}, ${airport.longitude}`);
  const ends = (airport.runways || []).map((r) => r.runwayIdentifier);
  console.log(`  runway ends: ${ends.length}${ends.length ? ' (' + ends.join(', ') + ')' : ''}`);
  console.log(`  gates: ${(airport.gates || []).length}`);
  console.log(`  taxi points: ${(airport.rawTaxiPoints || []).length}`);
  if (airport.icaoId !== icao) throw new Error(`the airport file is for "${airport.icaoId}", not "${icao}"`);
}

async function main() {
  const ws = await connect();
  const next = replies(ws);
  const ask = (text) => { ws.send(text); return next(`"${text}"`); };

  console.log('> ping');
  const pong = await ask('ping');
  console.log(`< ${pong}`);
  if (pong !== 'pong') throw new Error(`"ping" answered "${pong}"`);

  console.log(`> LoadFacilitiesData:${icao}`);
  ws.send(`LoadFacilitiesData:${icao}`);
  const status = await poll(ask, 'GetFacilitiesData', 'NO_FACILITY_DATA_READY');
  console.log(`> GetFacilitiesData\n< ${status}`);
  if (status !== 'FacilitiesDataReady') throw new Error(`"GetFacilitiesData" answered "${status}"`);

  const file = path.join(userFolder, 'GeneratedAirports', `${icao}.json`);
  summarise(file);
  if (copyTo) fs.copyFileSync(file, copyTo);

  const data = await poll(ask, 'GetData', 'No Data');
  console.log(`> GetData\n< ${data}`);

  console.log('> Quit');
  const closed = new Promise((resolve) => ws.once('close', resolve));
  ws.send('Quit');
  await Promise.race([closed, sleep(WAIT_MS)]);
}

main().then(
  () => process.exit(0),
  (error) => { console.error(`main road client: ${error.message}`); process.exit(1); },
);
