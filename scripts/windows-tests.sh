#!/usr/bin/env bash
# Runs the unit tests of the Windows cross build under wine: one CTest test
# per test program, all sharing one throwaway wine prefix (or the calling
# script's, in TLVN_WINEPREFIX), whose wineserver is stopped at the end.
#
# usage: scripts/windows-tests.sh <windows build folder> [ctest arguments...]
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 <windows build folder> [ctest arguments...]" >&2
    exit 2
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/windows-wine-env.sh
source "$ROOT/scripts/windows-wine-env.sh"
WINDOWS_BUILD="$(cd "$1" && pwd)"
shift

if ! find_wine; then
    echo "FAIL: wine is not installed"
    exit 1
fi

WORK="$(mktemp -d)"
cleanup() {
    wine_prefix_end
    rm -rf "$WORK"
}
trap cleanup EXIT

started=$SECONDS
if ! wine_prefix_begin "$WORK" "$WORK/wineboot.log"; then
    echo "FAIL: no wine prefix for the Windows unit tests"
    exit 1
fi
prefix_seconds=$((SECONDS - started))

# GoogleTest starts each death test's child with CreateProcess. Under wine on
# a loaded machine that call now and then fails; GoogleTest then aborts the
# whole program (exit code 3) with its message in the file that was capturing
# standard error, left behind in the prefix's temporary folder, so the log
# shows only a program that ended mid-run. When every failed program is
# accounted for by such a message, the messages are shown and those programs
# run once more; any other failure stands as it is.
capture_files() { find "$WINEPREFIX/drive_c/users" -type f -name 'gte*.tmp' 2>/dev/null | sort; }
failed_start_messages() {
    comm -13 <(printf '%s\n' "$1") <(capture_files) | xargs -r grep -l 'CHECK failed: .*CreateProcessA' || true
}

captures_before="$(capture_files)"
status=0
ctest --test-dir "$WINDOWS_BUILD" --output-on-failure -j "$(nproc)" --timeout 600 "$@" || status=$?
if [ "$status" -ne 0 ]; then
    mapfile -t messages < <(failed_start_messages "$captures_before")
    failed_log="$WINDOWS_BUILD/Testing/Temporary/LastTestsFailed.log"
    failed=$(grep -c . "$failed_log" 2>/dev/null || true)
    if [ "${#messages[@]}" -gt 0 ] && [ "${failed:-0}" -le "${#messages[@]}" ]; then
        echo "wine could not start a death test's child in $failed program(s):"
        cat "${messages[@]}"
        echo
        rm -f "${messages[@]}"
        status=0
        ctest --test-dir "$WINDOWS_BUILD" --output-on-failure --timeout 600 --rerun-failed || status=$?
    fi
fi
echo "Windows unit tests under wine: $((SECONDS - started)) s (prefix $prefix_seconds s)"
if [ "$status" -ne 0 ]; then
    echo "FAIL: Windows unit tests under wine"
    exit 1
fi
echo "PASS: Windows unit tests under wine"
