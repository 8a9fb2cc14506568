#!/usr/bin/env bash
# Checks of the Windows cross build: the export tables of the stand-in
# SimConnect.dll and of TlvnTraffic.dll, the subsystem and imports of
# tlvn_link.exe, and a SimConnect connection from a Windows program under
# wine to the Linux simulator stand-in.
#
# usage: scripts/windows-checks.sh <windows build folder> <linux build folder>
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
BIN="$WINDOWS_BUILD/bin"
HEADER="$ROOT/platform/simconnect/SimConnect.h"
STANDIN="$LINUX_BUILD/sim-standin/sim-standin"
WINE_TIMEOUT=300

failures=0
pass() { printf 'PASS: %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }

# Every SimConnect_* function the header declares must be exported by name.
check_exports() {
    local dll="$BIN/SimConnect.dll"
    if [ ! -f "$dll" ]; then
        fail "$dll is missing"
        return
    fi
    local dump table expected missing=() name
    dump="$(x86_64-w64-mingw32-objdump -p "$dll")"
    table="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump")"
    echo "export table of $dll:"
    echo "$table"
    mapfile -t expected < <(sed -n 's/^SIMCONNECTAPI \(SimConnect_[A-Za-z0-9_]*\)(.*/\1/p' "$HEADER" | sort -u)
    if [ ${#expected[@]} -eq 0 ]; then
        fail "no SimConnect_* functions found in $HEADER"
        return
    fi
    for name in "${expected[@]}"; do
        grep -Eq "^[[:space:]]*\[[[:space:]]*[0-9]+\] $name\$" <<<"$table" || missing+=("$name")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        pass "SimConnect.dll exports all ${#expected[@]} functions of SimConnect.h"
    else
        fail "SimConnect.dll does not export: ${missing[*]}"
    fi
}

WORK=""
STANDIN_PID=""
cleanup() {
    if [ -n "$STANDIN_PID" ]; then
        kill "$STANDIN_PID" 2>/dev/null || true
        wait "$STANDIN_PID" 2>/dev/null || true
    fi
    wine_prefix_end
    [ -z "$WORK" ] || rm -rf "$WORK"
}
trap cleanup EXIT

# Starts the stand-in and prepares the wine prefix (the calling script's in
# TLVN_WINEPREFIX, or a throwaway one), once for all wine checks; returns 1 (after
# one FAIL line) when either is not possible.
WINE_READY=""
prepare_wine() {
    [ -n "$WINE_READY" ] && { [ "$WINE_READY" = yes ]; return; }
    WINE_READY=no
    if [ ! -x "$STANDIN" ]; then
        fail "the simulator stand-in $STANDIN is missing"
        return 1
    fi
    if ! find_wine; then
        fail "wine is not installed"
        return 1
    fi

    WORK="$(mktemp -d)"
    if ! start_standin "$STANDIN" "$WORK/standin.log"; then
        cat "$WORK/standin.log"
        fail "the simulator stand-in did not start"
        return 1
    fi
    echo "simulator stand-in listening on $STANDIN_ADDRESS"

    if ! wine_prefix_begin "$WORK" "$WORK/wineboot.log"; then
        fail "wineboot --init did not finish"
        return 1
    fi
    WINE_READY=yes
}

# Runs a Windows program of the build under wine, from the build's bin folder
# and against the stand-in; it passes when it exits 0 and prints the expected
# line.
# usage: check_under_wine <program> <line> <what a pass shows>
check_under_wine() {
    local program="$BIN/$1" line="$2" shows="$3" output status
    if [ ! -f "$program" ]; then
        fail "$program is missing"
        return
    fi
    prepare_wine || return 0

    status=0
    output="$(cd "$BIN" && SIMCONNECT_STANDIN="$STANDIN_ADDRESS" timeout "$WINE_TIMEOUT" "$WINE" "$program" 2>&1)" ||
        status=$?
    echo "$output"
    if [ "$status" -eq 0 ] && grep -q "$line" <<<"$output"; then
        pass "$1 under wine $shows"
    else
        echo "stand-in log:"
        cat "$WORK/standin.log"
        fail "$1 under wine (exit status $status)"
    fi
}

# TlvnTraffic.dll must carry exactly the names of its export list, decorated
# ones included.
check_traffic_exports() {
    local dll="$BIN/TlvnTraffic.dll"
    if "$ROOT/TlvnTraffic/check-exports.sh" "$dll" "$ROOT/TlvnTraffic/exports.txt"; then
        pass "TlvnTraffic.dll exports exactly the names of TlvnTraffic/exports.txt"
    else
        fail "TlvnTraffic.dll export table"
    fi
}

# tlvn_link.exe is a windowed program (no console) that loads SimConnect.dll
# by import.
check_link_image() {
    local exe="$BIN/tlvn_link.exe" dump
    if [ ! -f "$exe" ]; then
        fail "$exe is missing"
        return
    fi
    dump="$(x86_64-w64-mingw32-objdump -p "$exe")"
    if grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]+\(Windows GUI\)' <<<"$dump"; then
        pass "tlvn_link.exe is a windowed (GUI subsystem) program"
    else
        fail "tlvn_link.exe is not a windowed program: $(grep '^Subsystem' <<<"$dump")"
    fi
    if grep -Eq '^[[:space:]]*DLL Name: SimConnect\.dll$' <<<"$dump"; then
        pass "tlvn_link.exe imports SimConnect.dll"
    else
        fail "tlvn_link.exe does not import SimConnect.dll; it imports: $(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr '\n' ' ')"
    fi
}

check_exports
check_traffic_exports
check_link_image
check_under_wine simconnect_probe.exe "received open message" "received the open message from the stand-in"
# A C program loads TlvnTraffic.dll by name, resolves every name of the export
# list (it fails on the first missing one) and drives a connection to the
# stand-in through them.
check_under_wine traffic_host.exe "traffic host: all [0-9]* exports resolved and called" \
    "resolved every TlvnTraffic.dll export and connected to the stand-in"

if [ "$failures" -ne 0 ]; then
    echo "FAIL: $failures Windows check(s) failed"
    exit 1
fi
echo "PASS: all Windows checks"
