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

status=0
# A program that fails under wine runs once more, and its first output stays
# in the log: the fatal-path death tests once ended mid-run on a loaded
# machine and passed in every one of some forty repeats since; a real fault
# fails twice.
ctest --test-dir "$WINDOWS_BUILD" --output-on-failure -j "$(nproc)" --timeout 600 --repeat until-pass:2 "$@" ||
    status=$?
echo "Windows unit tests under wine: $((SECONDS - started)) s (prefix $prefix_seconds s)"
if [ "$status" -ne 0 ]; then
    echo "FAIL: Windows unit tests under wine"
    exit 1
fi
echo "PASS: Windows unit tests under wine"
