// Creates one AI aircraft in the simulator stand-in, as a SimConnect client
// of it (the traffic library, for one) would, and prints its object id. The
// stand-in keeps the aircraft after this client leaves, so tlvn_link can then
// ask for its data with "RequestAIInfoData:<object id>".
//
// It speaks the stand-in's own framing (platform/simconnect/standin_protocol.hpp):
// each call one frame (u32 length, u8 function, tagged arguments), each reply
// one frame (i32 HRESULT, tagged values).
//
// usage: node scripts/standin_ai_aircraft.js <host:port> <latitude> <longitude> <altitude feet> <heading>
'use strict';

const net = require('net');

const FUNCTION = { Open: 1, Close: 2, GetNextDispatch: 3, AICreateNonATCAircraft: 11 };
const TAG = { U32: 1, Text: 5, Bytes: 6 };
const RECV_ID_ASSIGNED_OBJECT_ID = 12;
const CREATE_REQUEST_ID = 1;
const WAIT_MS = 10000;

const [address, ...numbers] = process.argv.slice(2);
const [latitude, longitude, altitude, heading] = numbers.map(Number);
if (!address || numbers.length !== 4 || [latitude, longitude, altitude, heading].some(Number.isNaN)) {
  console.error('usage: node scripts/standin_ai_aircraft.js <host:port> <latitude> <longitude> <altitude feet> <heading>');
  process.exit(2);
}

const u32 = (value) => { const b = Buffer.alloc(5); b[0] = TAG.U32; b.writeUInt32LE(value, 1); return b; };
const blob = (tag, bytes) => { const b = Buffer.alloc(5); b[0] = tag; b.writeUInt32LE(bytes.length, 1); return Buffer.concat([b, bytes]); };
const text = (value) => blob(TAG.Text, Buffer.from(value, 'utf8'));

// SIMCONNECT_DATA_INITPOSITION: six doubles, then on-ground and airspeed.
function initPosition() {
  const b = Buffer.alloc(56);
  [latitude, longitude, altitude, 0, 0, heading].forEach((value, i) => b.writeDoubleLE(value, 8 * i));
  b.writeUInt32LE(1, 48);
  b.writeUInt32LE(0, 52);
  return b;
}

// One call at a time: sends a frame, resolves with the reply's payload.
function caller(socket) {
  let pending = Buffer.alloc(0);
  let waiting = null;
  socket.on('data', (chunk) => {
    pending = Buffer.concat([pending, chunk]);
    if (pending.length >= 4 && pending.length >= 4 + pending.readUInt32LE(0) && waiting) {
      const length = pending.readUInt32LE(0);
      const payload = pending.subarray(4, 4 + length);
      pending = pending.subarray(4 + length);
      const resolve = waiting;
      waiting = null;
      resolve(payload);
    }
  });
  return (fn, ...args) => new Promise((resolve) => {
    waiting = resolve;
    const body = Buffer.concat([Buffer.from([fn]), ...args]);
    const length = Buffer.alloc(4);
    length.writeUInt32LE(body.length, 0);
    socket.write(Buffer.concat([length, body]));
  });
}

async function main() {
  const colon = address.lastIndexOf(':');
  const socket = net.connect(Number(address.slice(colon + 1)), address.slice(0, colon));
  await new Promise((resolve, reject) => { socket.once('connect', resolve); socket.once('error', reject); });
  const call = caller(socket);
  const hresult = (payload) => payload.readInt32LE(0);

  if (hresult(await call(FUNCTION.Open, text('standin_ai_aircraft'), u32(0), u32(0))) !== 0) throw new Error('Open failed');
  const created = await call(FUNCTION.AICreateNonATCAircraft, text('Demo Airliner'), text('TLV001'),
    blob(TAG.Bytes, initPosition()), u32(CREATE_REQUEST_ID));
  if (hresult(created) !== 0) throw new Error('AICreateNonATCAircraft failed');

  // The open message comes first, then the assigned object id.
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const reply = await call(FUNCTION.GetNextDispatch);
    if (hresult(reply) === 0) {
      const message = reply.subarray(4 + 5);  // after the HRESULT and the Bytes tag and length
      if (message.readUInt32LE(8) === RECV_ID_ASSIGNED_OBJECT_ID && message.readUInt32LE(12) === CREATE_REQUEST_ID) {
        console.log(message.readUInt32LE(16));
        break;
      }
    } else if (Date.now() > deadline) {
      throw new Error('no object id came for the new aircraft');
    } else {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }
  await call(FUNCTION.Close);
  socket.end();
}

main().then(
  () => process.exit(0),
  (error) => { console.error(`standin_ai_aircraft: ${error.message}`); process.exit(1); },
);
