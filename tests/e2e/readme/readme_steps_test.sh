#!/usr/bin/env bash
# Runs the README's Linux steps, its one ```sh block, as a user would paste
# them at the top of a working copy: against the programs of the build this
# test belongs to, with a home folder of its own. Only the two port numbers
# are swapped for free ones, so that the run cannot meet another on the
# machine. Passes when
# - the steps succeed, a "ping" got its "pong", and nothing the steps started
#   is left running;
# - with the stand-in's port held by another program, the steps end within
#   seconds, failing, with the stand-in's own message, and leave nothing
#   running;
# - the client, against a port where nothing listens, gives up with a message.
#
# usage: readme_steps_test.sh <source folder> <build folder>
set -euo pipefail

SKIP=77
SOURCE="$1"
BUILD="$2"
README="$SOURCE/README.md"
WEBSOCKET_PORT=8085
STANDIN_PORT=7421
# The steps give the stand-in 5 s; this leaves room for a loaded machine and
# is still far below the client's 60 s.
ENDS_WITHIN=30

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -d "$SOURCE/node_modules/ws" ] || { echo "skipped: the ws package is not installed (npm ci)"; exit "$SKIP"; }

WORK="$(mktemp -d)"
STEPS_PID=""
HOLDER_PID=""
cleanup() {
    # Whatever the steps left running goes with their process group.
    [ -z "$STEPS_PID" ] || kill -- "-$STEPS_PID" 2>/dev/null || true
    [ -z "$HOLDER_PID" ] || kill "$HOLDER_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' TERM INT

# The block between the line "```sh" and the next "```".
awk '/^```sh$/ { inside = 1; blocks++; next } /^```$/ { inside = 0 } inside' "$README" >"$WORK/steps.sh"
blocks="$(grep -c '^```sh$' "$README" || true)"
[ "$blocks" -eq 1 ] || fail "README.md has $blocks \`\`\`sh blocks, expected exactly one"
for port in "$WEBSOCKET_PORT" "$STANDIN_PORT"; do
    grep -qw "$port" "$WORK/steps.sh" || fail "the README's steps no longer use port $port"
done

free_port() { node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close();});'; }

# A working copy as the steps expect it: the sources they name, and this
# test's build in place of every build folder they name.
COPY="$WORK/copy"
mkdir -p "$COPY/build"
for entry in scripts sim-standin node_modules package.json; do ln -s "$SOURCE/$entry" "$COPY/$entry"; done
grep -o 'build/[A-Za-z0-9_.-]*/' "$WORK/steps.sh" | sort -u | while read -r folder; do
    ln -s "$BUILD" "$COPY/${folder%/}"
done

# run_steps <name> <stand-in port> <seconds>: the steps with a free WebSocket
# port and the stand-in's port given, in a home folder of their own; their
# output in "$WORK/<name>.out", their exit code in STATUS. Fails the test when
# they run longer than the seconds given (they are then ended with everything
# they started) or leave anything running.
run_steps() {
    local name="$1"
    sed "s/\b$WEBSOCKET_PORT\b/$(free_port)/g; s/\b$STANDIN_PORT\b/$2/g" "$WORK/steps.sh" >"$WORK/$name.sh"
    mkdir -p "$WORK/$name-home"
    echo "==> the README's steps, $name"
    cat "$WORK/$name.sh"
    echo "==> their output"
    # Their own process group, so that anything they leave behind can be
    # found; timeout, in their place, ends that whole group.
    set -m
    (cd "$COPY" && HOME="$WORK/$name-home" exec timeout "$3" bash -eu "$WORK/$name.sh") >"$WORK/$name.out" 2>&1 &
    STEPS_PID=$!
    set +m
    STATUS=0
    wait "$STEPS_PID" || STATUS=$?
    cat "$WORK/$name.out"
    [ "$STATUS" -ne 124 ] || fail "the steps ($name) did not end within $3 s"
    if kill -0 -- "-$STEPS_PID" 2>/dev/null; then
        ps -o pid,args -g "$STEPS_PID" >&2 || true
        fail "the steps ($name) left processes running"
    fi
    STEPS_PID=""
}

run_steps as-written "$(free_port)" 240
[ "$STATUS" -eq 0 ] || fail "the steps ended with exit code $STATUS"
grep -qx '< pong' "$WORK/as-written.out" || fail "no \"pong\" in the steps' output"

# Another program listens on the stand-in's port, so the stand-in cannot.
node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>console.log(s.address().port));' \
    >"$WORK/holder" &
HOLDER_PID=$!
for _ in $(seq 300); do [ -s "$WORK/holder" ] && break; sleep 0.1; done
[ -s "$WORK/holder" ] || fail "no port could be held"
run_steps standin-port-taken "$(cat "$WORK/holder")" "$ENDS_WITHIN"
[ "$STATUS" -ne 0 ] || fail "the steps succeeded with the stand-in's port taken"
out="$WORK/standin-port-taken.out"
grep -q 'sim-standin: cannot serve: bind: Address already in use' "$out" || fail "the stand-in's own message is missing"
grep -qx 'sim-standin did not start' "$out" || fail "the steps did not say that the stand-in did not start"
! grep -q '^> ' "$out" || fail "the steps went on to the client with the stand-in's port taken"

echo "==> the client against a port where nothing listens"
NOTHING="$(free_port)"
STATUS=0
(cd "$COPY" && TLVN_WAIT_SECONDS=1 exec node scripts/tlvn_client.js "$NOTHING" ping) >"$WORK/client.out" 2>&1 ||
    STATUS=$?
cat "$WORK/client.out"
[ "$STATUS" -ne 0 ] || fail "the client succeeded without a program"
grep -q "tlvn_link did not accept connections on port $NOTHING within 1 s" "$WORK/client.out" ||
    fail "the client gave up without saying why"

echo "PASS: the README's Linux steps"
