#!/usr/bin/env bash
# The main road of tlvn_link.exe under wine: through the stand-in
# SimConnect.dll to the Linux simulator stand-in, a Node WebSocket client
# loads one airport and ends the program with "Quit"; the airport file must
# match the one the Linux build writes for the same airport, and the program
# must start again at once on the port it just left. Then a start on
# a port that is taken must end with exit code -1 and a "Panic error: "
# record in "talverin.log".
#
# Uses the wine prefix in TLVN_WINEPREFIX when a calling script prepared one,
# otherwise a throwaway prefix whose wineserver is stopped at the end.
#
# usage: scripts/windows-e2e.sh <windows build folder> <linux build folder>
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <windows build folder> <linux build folder>" >&2
    exit 2
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/standin.sh
source "$ROOT/scripts/standin.sh"
# shellcheck source=scripts/windows-wine-env.sh
source "$ROOT/scripts/windows-wine-env.sh"
WINDOWS_BUILD="$(cd "$1" && pwd)"
LINUX_BUILD="$(cd "$2" && pwd)"
WINDOWS_LINK="$WINDOWS_BUILD/bin/tlvn_link.exe"
LINUX_LINK="$LINUX_BUILD/tlvn_link/tlvn_link"
STANDIN="$LINUX_BUILD/sim-standin/sim-standin"
ICAO=ZZTS
# Generous: wine on a loaded machine can take many seconds to start a program.
WAIT_SECONDS=60
export TLVN_WAIT_SECONDS="$WAIT_SECONDS"

failures=0
pass() { printf 'PASS: %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "FAIL: $failures Windows end-to-end check(s) failed"
        exit 1
    fi
    echo "PASS: all Windows end-to-end checks"
    exit 0
}

for needed in "$WINDOWS_LINK" "$WINDOWS_BUILD/bin/SimConnect.dll" "$LINUX_LINK" "$STANDIN" \
    "$ROOT/node_modules/ws"; do
    [ -e "$needed" ] || fail "$needed is missing"
done
find_wine || fail "wine is not installed"
[ "$failures" -eq 0 ] || finish

WORK="$(mktemp -d)"
STANDIN_PID=""
RUN_PID=""
# Every wine process started here carries this in its environment (wine
# hands the Unix environment on to the processes it starts), so a program
# left running can be found and stopped without touching anything else.
export TLVN_E2E_RUN="$WORK"

# The wine processes of this script that still run: the batch file's cmd and
# the program it started.
stop_our_wine_processes() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid="${environ#/proc/}"
        pid="${pid%/environ}"
        grep -qzx "TLVN_E2E_RUN=$WORK" "$environ" 2>/dev/null || continue
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -Eq 'tlvn_link\.exe|run\.bat' || continue
        kill "$pid" 2>/dev/null || true
    done
}

# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    [ -z "$RUN_PID" ] || kill "$RUN_PID" 2>/dev/null || true
    stop_our_wine_processes
    if [ -n "$STANDIN_PID" ]; then
        kill "$STANDIN_PID" 2>/dev/null || true
        wait "$STANDIN_PID" 2>/dev/null || true
    fi
    wine_prefix_end
    rm -rf "$WORK"
}
trap cleanup EXIT

if ! start_standin "$STANDIN" "$WORK/standin.log" --airports "$ROOT/sim-standin/airports"; then
    cat "$WORK/standin.log"
    fail "the simulator stand-in did not start"
    finish
fi
echo "simulator stand-in listening on $STANDIN_ADDRESS"
export SIMCONNECT_STANDIN="$STANDIN_ADDRESS"

if ! wine_prefix_begin "$WORK" "$WORK/wineboot.log"; then
    fail "no wine prefix"
    finish
fi

free_port() {
    node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close();});'
}

# The Windows form of an absolute Unix path: wine's drive Z: is the root.
windows_path() {
    local path="${1//\//\\}"
    printf 'Z:%s' "$path"
}

# Prepares run folder $WORK/<name>: a profile whose per-user folder holds a
# config.json for the given port, and an empty working folder. Sets RUN_DIR,
# RUN_PORT, USER_FOLDER.
prepare_run() {
    local name="$1" port="$2"
    RUN_DIR="$WORK/$name"
    RUN_PORT="$port"
    USER_FOLDER="$RUN_DIR/profile/AppData/LocalLow/Orvelle, Inc/Talverin"
    mkdir -p "$USER_FOLDER" "$RUN_DIR/work"
    printf '{"sim_port":%s,"database":"airports.db","key_bindings":[0,0,0,0,0]}' "$port" >"$USER_FOLDER/config.json"
}

# Starts the Linux program of the prepared run in the background (RUN_PID).
# shellcheck disable=SC2317 # called by name through main_road
start_linux() {
    (cd "$RUN_DIR/work" && exec env -u DISPLAY USERPROFILE="$RUN_DIR/profile" "$LINUX_LINK" \
        >"$RUN_DIR/output.txt" 2>&1) &
    RUN_PID=$!
}

# Starts the Windows program of the prepared run under wine (RUN_PID is the
# cmd that runs it). Wine sets USERPROFILE itself for a program started from
# Unix, whatever the Unix environment says; a program started by a Windows
# process inherits that process's environment instead, so a batch file sets
# it and starts the program, passing its exit code on.
start_windows() {
    cat >"$RUN_DIR/run.bat" <<BATCH
@set "USERPROFILE=$(windows_path "$RUN_DIR/profile")"
@"$(windows_path "$WINDOWS_LINK")"
@exit /b %ERRORLEVEL%
BATCH
    (cd "$RUN_DIR/work" && exec "$WINE" cmd /c "$(windows_path "$RUN_DIR/run.bat")" \
        >"$RUN_DIR/output.txt" 2>&1) &
    RUN_PID=$!
}

# Waits for the started program to end; sets RUN_STATUS (empty when it did
# not end in time, after stopping it).
wait_for_end() {
    local _
    RUN_STATUS=""
    for _ in $(seq $((WAIT_SECONDS * 10))); do
        kill -0 "$RUN_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$RUN_PID" 2>/dev/null; then
        kill "$RUN_PID" 2>/dev/null || true
        stop_our_wine_processes
        wait "$RUN_PID" 2>/dev/null || true
    else
        RUN_STATUS=0
        wait "$RUN_PID" || RUN_STATUS=$?
    fi
    RUN_PID=""
}

show_run() {
    echo "program output:"
    cat "$RUN_DIR/output.txt"
    if [ -f "$USER_FOLDER/talverin.log" ]; then
        echo "talverin.log:"
        cat "$USER_FOLDER/talverin.log"
    fi
}

# The main road of one build; the airport file is kept as $WORK/<name>.json.
# usage: main_road <name> <start function> <what> [port]
main_road() {
    local name="$1" start="$2" what="$3" client=0
    prepare_run "$name" "${4:-$(free_port)}"
    "$start"
    node "$ROOT/scripts/main_road_client.js" "$RUN_PORT" "$ICAO" "$USER_FOLDER" "$WORK/$name.json" || client=$?
    wait_for_end
    if [ "$client" -eq 0 ] && [ "$RUN_STATUS" = 0 ]; then
        pass "$what: ping, $ICAO loaded and its airport file read, Quit ended it with exit code 0"
        return 0
    fi
    show_run
    fail "$what: main road (client status $client, exit status ${RUN_STATUS:-none: stopped})"
    return 1
}

linux_ok=0
windows_ok=0
main_road linux start_linux "Linux tlvn_link" && linux_ok=1
main_road windows start_windows "tlvn_link.exe under wine" && windows_ok=1
# The run that ended on "Quit" left its connection lingering on the port; a
# start right after it must bind there all the same.
if [ "$windows_ok" -eq 1 ]; then
    main_road windows-again start_windows "tlvn_link.exe under wine started again at once on port $RUN_PORT" "$RUN_PORT"
fi

if [ "$linux_ok" -eq 1 ] && [ "$windows_ok" -eq 1 ]; then
    if node "$ROOT/scripts/same_airport.js" "$WORK/linux.json" "$WORK/windows.json"; then
        pass "tlvn_link.exe wrote the same $ICAO airport file as the Linux build (ids and node order aside)"
    else
        fail "tlvn_link.exe wrote a different $ICAO airport file from the Linux build"
    fi
fi

# The stand-in's own port is one that is taken. Windows reports exit code -1
# to wine, which hands the low byte on: 255.
prepare_run port-taken "${STANDIN_ADDRESS##*:}"
taken="$RUN_PORT"
start_windows
wait_for_end
log_file="$USER_FOLDER/talverin.log"
if [ "$RUN_STATUS" = 255 ]; then
    pass "tlvn_link.exe under wine with port $taken taken ended with exit code -1 (255)"
else
    show_run
    fail "tlvn_link.exe under wine with port $taken taken: exit status ${RUN_STATUS:-none: stopped}, not 255"
fi
# The log is in the per-user folder, the working folder stays empty.
if [ -f "$log_file" ] && [ "$(grep -c "Panic error: panicked at " "$log_file")" = 1 ] &&
    grep -q "error binding to 127.0.0.1:$taken: " "$log_file" && [ -z "$(ls -A "$RUN_DIR/work")" ]; then
    pass "tlvn_link.exe under wine with port $taken taken wrote one \"Panic error: \" record to its talverin.log"
else
    [ -f "$log_file" ] && cat "$log_file"
    ls -A "$RUN_DIR/work"
    fail "not one \"Panic error: \" record for port $taken in $log_file"
fi

finish
