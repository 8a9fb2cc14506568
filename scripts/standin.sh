# shellcheck shell=bash
# Sourced by the scripts that talk to the simulator stand-in.
#
# start_standin <stand-in program> <log file> [stand-in arguments...]
# Starts the stand-in on a free port in the background and sets STANDIN_PID;
# once it listens, STANDIN_ADDRESS holds its host:port. Returns 1 when it
# exits first or does not listen within ten seconds.
start_standin() {
    local program="$1" log="$2" _
    shift 2
    "$program" --port 0 "$@" >"$log" 2>&1 &
    STANDIN_PID=$!
    STANDIN_ADDRESS=""
    for _ in $(seq 100); do
        STANDIN_ADDRESS="$(sed -n 's/^sim-standin listening on //p' "$log")"
        [ -n "$STANDIN_ADDRESS" ] && return 0
        kill -0 "$STANDIN_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
