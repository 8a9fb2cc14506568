#!/usr/bin/env bash
# Runs the README's Linux steps, its one ```sh block, as a user would paste
# them at the top of a working copy: against the programs of the build this
# test belongs to, with a home folder of its own. Only the two port numbers
# are swapped for free ones, so that the run cannot meet another on the
# machine. Passes when the steps succeed, a "ping" got its "pong", and
# nothing the steps started is left running.
#
# usage: readme_steps_test.sh <source folder> <build folder>
set -euo pipefail

SKIP=77
SOURCE="$1"
BUILD="$2"
README="$SOURCE/README.md"
WEBSOCKET_PORT=8085
STANDIN_PORT=7421

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -d "$SOURCE/node_modules/ws" ] || { echo "skipped: the ws package is not installed (npm ci)"; exit "$SKIP"; }

WORK="$(mktemp -d)"
STEPS_PID=""
cleanup() {
    # Whatever the steps left running goes with their process group.
    [ -z "$STEPS_PID" ] || kill -- "-$STEPS_PID" 2>/dev/null || true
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
sed -i "s/\b$WEBSOCKET_PORT\b/$(free_port)/g; s/\b$STANDIN_PORT\b/$(free_port)/g" "$WORK/steps.sh"

# A working copy as the steps expect it: the sources they name, and this
# test's build in place of every build folder they name.
COPY="$WORK/copy"
mkdir -p "$COPY/build" "$WORK/home"
for entry in scripts sim-standin node_modules package.json; do ln -s "$SOURCE/$entry" "$COPY/$entry"; done
grep -o 'build/[A-Za-z0-9_.-]*/' "$WORK/steps.sh" | sort -u | while read -r folder; do
    ln -s "$BUILD" "$COPY/${folder%/}"
done

echo "==> the README's steps"
cat "$WORK/steps.sh"
echo "==> their output"
# Their own process group, so that anything they leave behind can be found.
set -m
(cd "$COPY" && HOME="$WORK/home" exec bash -eu "$WORK/steps.sh") >"$WORK/output" 2>&1 &
STEPS_PID=$!
set +m
status=0
wait "$STEPS_PID" || status=$?
cat "$WORK/output"

[ "$status" -eq 0 ] || fail "the steps ended with exit code $status"
grep -qx '< pong' "$WORK/output" || fail "no \"pong\" in the steps' output"
if kill -0 -- "-$STEPS_PID" 2>/dev/null; then
    ps -o pid,args -g "$STEPS_PID" >&2 || true
    fail "the steps left processes running"
fi
STEPS_PID=""
echo "PASS: the README's Linux steps"
