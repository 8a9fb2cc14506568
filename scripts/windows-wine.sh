#!/usr/bin/env bash
# Runs one Windows program under wine: CTest's emulator for the Windows build.
# It uses the prefix in TLVN_WINEPREFIX (scripts/windows-tests.sh prepares one
# for a whole run); without one it makes a throwaway prefix for this program
# only.
#
# usage: scripts/windows-wine.sh <program.exe> [arguments...]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/windows-wine-env.sh
source "$ROOT/scripts/windows-wine-env.sh"

if [ $# -lt 1 ]; then
    echo "usage: $0 <program.exe> [arguments...]" >&2
    exit 2
fi
if ! find_wine; then
    echo "wine is not installed" >&2
    exit 1
fi

if wine_prefix_given; then
    export WINEPREFIX="$TLVN_WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    exec "$WINE" "$@"
fi

WORK="$(mktemp -d)"
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    wine_prefix_end
    rm -rf "$WORK"
}
trap cleanup EXIT
wine_prefix_begin "$WORK" "$WORK/wineboot.log" >&2
status=0
"$WINE" "$@" || status=$?
exit "$status"
