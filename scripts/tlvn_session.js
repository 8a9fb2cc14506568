// One WebSocket session with tlvn_link, shared by the scripts that talk to it:
// connects (trying again while the program is still starting), hands out the
// messages in arrival order and knows when a command has been handled.
//
// TLVN_WAIT_SECONDS: how long to wait for the program at each step (default 60).
'use strict';

const WebSocket = require('ws');

const WAIT_MS = 1000 * Number(process.env.TLVN_WAIT_SECONDS || 60);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function connectOnce(url) {
  return new Promise((resolve, reject) => {
    const ws = new WebSocket(url);
    ws.once('open', () => resolve(ws));
    ws.once('error', reject);
  });
}

class Session {
  constructor(ws) {
    this.ws = ws;
    this.queue = [];
    this.wake = null;
    this.closed = false;
    const wakeUp = () => { if (this.wake) this.wake(); };
    ws.on('message', (data) => { this.queue.push(data.toString()); wakeUp(); });
    ws.on('close', () => { this.closed = true; wakeUp(); });
  }

  send(text) { this.ws.send(text); }

  // The next message, reply or broadcast, in arrival order.
  async next(what) {
    const deadline = Date.now() + WAIT_MS;
    while (this.queue.length === 0) {
      if (this.closed) throw new Error(`the connection closed while waiting for ${what}`);
      if (Date.now() > deadline) throw new Error(`nothing came for ${what} in time`);
      await new Promise((resolve) => { this.wake = resolve; setTimeout(resolve, 200); });
    }
    return this.queue.shift();
  }

  async ask(text) {
    this.send(text);
    return this.next(`"${text}"`);
  }

  // Every message that comes for a command, none for a silent one: a
  // connection handles its messages in order, so whatever the command gives
  // arrives before the "pong" of a "ping" sent after it.
  async exchange(text) {
    this.send(text);
    this.send('ping');
    let pongs = text === 'ping' ? 2 : 1;
    const messages = [];
    for (;;) {
      const message = await this.next(`"${text}"`);
      if (message === 'pong' && --pongs === 0) return messages;
      messages.push(message);
    }
  }

  // Asks again while the answer is the not-ready text.
  async poll(command, notReady) {
    const deadline = Date.now() + WAIT_MS;
    let answer;
    while ((answer = await this.ask(command)) === notReady) {
      if (Date.now() > deadline) throw new Error(`"${command}" still answers "${notReady}"`);
      await sleep(100);
    }
    return answer;
  }

  // "Quit" ends the program, which drops the connection without a reply.
  async quit() {
    const closed = new Promise((resolve) => { if (this.closed) resolve(); else this.ws.once('close', resolve); });
    this.send('Quit');
    await Promise.race([closed, sleep(WAIT_MS)]);
    return this.closed;
  }

  // A closing handshake, so that the program sees the client leave cleanly.
  async close() {
    if (this.closed) return;
    const closed = new Promise((resolve) => this.ws.once('close', resolve));
    this.ws.close(1000);
    await Promise.race([closed, sleep(WAIT_MS)]);
  }
}

// The program may still be starting: tries again until the deadline.
async function connect(port) {
  const url = `ws://127.0.0.1:${port}/sim_data`;
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    try {
      return new Session(await connectOnce(url));
    } catch (error) {
      if (Date.now() > deadline) {
        throw new Error(`tlvn_link did not accept connections on port ${port} within ${WAIT_MS / 1000} s`
          + ' (TLVN_WAIT_SECONDS sets the wait)');
      }
      await sleep(100);
    }
  }
}

module.exports = { connect, sleep, WAIT_MS };
