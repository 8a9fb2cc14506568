// Sends each argument to tlvn_link as one command, in order, and prints what
// comes back: "> command" for what was sent, "< message" for each reply or
// broadcast that arrived before the command was handled. A command without a
// reply shows none. "Quit" ends the program and so the session.
//
// usage: node scripts/tlvn_client.js <port> <command>...
// TLVN_WAIT_SECONDS: how long to wait for the program at each step (default 60).
'use strict';

const { connect } = require('./tlvn_session');

const [port, ...commands] = process.argv.slice(2);
if (!port || commands.length === 0) {
  console.error('usage: node scripts/tlvn_client.js <port> <command>...');
  process.exit(2);
}

async function main() {
  const session = await connect(port);
  for (const command of commands) {
    console.log(`> ${command}`);
    if (command === 'Quit') {
      if (!(await session.quit())) throw new Error('the program did not end after "Quit"');
      console.log('(the program ended)');
      return;
    }
    for (const message of await session.exchange(command)) console.log(`< ${message}`);
  }
  await session.close();
}

main().then(
  () => process.exit(0),
  (error) => { console.error(`tlvn_client: ${error.message}`); process.exit(1); },
);
