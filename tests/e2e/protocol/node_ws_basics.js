// The real program driven by Node's ws package: "ping" gets "pong", "Quit"
// ends the program with exit code 0.
// Usage: node node_ws_basics.js <tlvn_link binary>
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

const SKIP = 77;
const WAIT_MS = 60000;

let WebSocket;
try {
  WebSocket = require('ws');
} catch (error) {
  console.log('skipped: the ws package is not installed (npm ci at the repository root)');
  process.exit(SKIP);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The port on which process pid, once it runs binary, listens: its sockets'
// inodes (/proc/<pid>/fd) matched against the listening rows of its TCP
// table. The program is given port 0 and binds what the kernel picks then,
// so no other process can take the port between its choice and the bind.
function listeningPort(pid, binary) {
  try {
    if (fs.readlinkSync('/proc/' + pid + '/exe') !== fs.realpathSync(binary)) return null;
    const inodes = new Set();
    for (const fd of fs.readdirSync('/proc/' + pid + '/fd')) {
      try {
        const target = fs.readlinkSync('/proc/' + pid + '/fd/' + fd);
        const match = /^socket:\[(\d+)\]$/.exec(target);
        if (match) inodes.add(match[1]);
      } catch (error) {
        // closed meanwhile
      }
    }
    const rows = fs.readFileSync('/proc/' + pid + '/net/tcp', 'utf8').split('\n').slice(1);
    for (const row of rows) {
      const fields = row.trim().split(/\s+/);
      // local address:port, state (0A: listening), inode
      if (fields.length > 9 && fields[3] === '0A' && inodes.has(fields[9])) {
        return parseInt(fields[1].split(':')[1], 16);
      }
    }
  } catch (error) {
    // not started or already gone
  }
  return null;
}

async function waitUntil(condition, what) {
  const deadline = Date.now() + WAIT_MS;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

function nextMessage(ws) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no message')), WAIT_MS);
    ws.once('message', (data, isBinary) => { clearTimeout(timer); resolve({ text: data.toString(), isBinary }); });
  });
}

async function main() {
  const binary = process.argv[2];
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tlvn_node_ws_'));
  const profile = path.join(root, 'profile');
  const userFolder = profile + '/AppData/LocalLow/Orvelle, Inc/Talverin/';
  const work = path.join(root, 'work');
  fs.mkdirSync(userFolder, { recursive: true });
  fs.mkdirSync(work, { recursive: true });
  const nobody = await freePort();  // no simulator listens here
  fs.writeFileSync(userFolder + 'config.json',
    JSON.stringify({ sim_port: 0, database: 'airports.db', key_bindings: [0, 0, 0, 0, 0] }));

  const env = { ...process.env, USERPROFILE: profile, SIMCONNECT_STANDIN: '127.0.0.1:' + nobody };
  delete env.DISPLAY;
  const child = spawn(binary, [], { cwd: work, env, stdio: 'ignore' });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  let exitStatus = null;
  exited.then((status) => { exitStatus = status; });

  try {
    let port = null;
    await waitUntil(async () => exitStatus !== null || (port = listeningPort(child.pid, binary)) !== null,
      'the program to listen');
    if (exitStatus !== null) throw new Error('the program ended early: ' + JSON.stringify(exitStatus));

    const ws = new WebSocket('ws://127.0.0.1:' + port + '/sim_data');
    await new Promise((resolve, reject) => { ws.once('open', resolve); ws.once('error', reject); });
    ws.send('ping');
    const reply = await nextMessage(ws);
    if (reply.isBinary || reply.text !== 'pong') throw new Error('ping got ' + JSON.stringify(reply));

    ws.send('Quit');
    const timer = setTimeout(() => child.kill('SIGKILL'), WAIT_MS);
    const status = await exited;
    clearTimeout(timer);
    if (status.code !== 0) throw new Error('Quit ended the program with ' + JSON.stringify(status));
    console.log('ok: ping -> pong, Quit -> exit code 0');
  } finally {
    if (exitStatus === null) child.kill('SIGKILL');
    fs.rmSync(root, { recursive: true, force: true });
  }
}

main().then(() => process.exit(0), (error) => {
  console.error('failed: ' + error.message);
  process.exit(1);
});
