# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under wine.
#
# find_wine: sets WINE (wine64 on PATH, Debian's loader, or the wine wrapper,
# which picks wine64) and WINESERVER; returns 1 when wine is not installed.
# wine_prefix_begin <work folder> <log file>: uses the prefix in
# TLVN_WINEPREFIX when a calling script prepared one, otherwise creates a
# throwaway prefix below the work folder; either way exports it as
# WINEPREFIX and TLVN_WINEPREFIX for the programs started from here. Returns
# 1 (after printing the log) when the prefix cannot be made. Returns once the
# new prefix has settled.
# wine_prefix_end: stops the wineserver of a prefix that wine_prefix_begin
# created; a prefix of the caller is left to the caller.

WINE_PREFIX_TIMEOUT=300
WINE=""
WINESERVER=""
WINE_OWN_PREFIX=""

find_wine() {
    if command -v wine64 >/dev/null; then
        WINE="$(command -v wine64)"
    elif [ -x /usr/lib/wine/wine64 ]; then
        WINE=/usr/lib/wine/wine64
        export WINELOADER="$WINE"
    elif command -v wine >/dev/null; then
        WINE="$(command -v wine)"
    else
        return 1
    fi
    if command -v wineserver >/dev/null; then
        WINESERVER="$(command -v wineserver)"
    elif [ -x /usr/lib/wine/wineserver64 ]; then
        WINESERVER=/usr/lib/wine/wineserver64
    fi
}

wine_prefix_begin() {
    local work="$1" log="$2"
    # No Mono or Gecko installer dialogs, no debug chatter.
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if wine_prefix_given; then
        export WINEPREFIX="$TLVN_WINEPREFIX"
        return 0
    fi
    export WINEPREFIX="$work/prefix"
    WINE_OWN_PREFIX="$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    echo "preparing a wine prefix (this can take a while)"
    if ! timeout "$WINE_PREFIX_TIMEOUT" "$WINE" wineboot --init >"$log" 2>&1; then
        cat "$log"
        echo "wineboot --init did not finish" >&2
        unset TLVN_WINEPREFIX
        return 1
    fi
    # wineboot returns while the services, device drivers and menu builder it
    # started are still setting the new prefix up, before the registry is
    # saved; the first program would race them. Wait for them to end.
    if [ -n "$WINESERVER" ] && ! timeout "$WINE_PREFIX_TIMEOUT" "$WINESERVER" -w; then
        echo "the wineserver of the new prefix did not end" >&2
        unset TLVN_WINEPREFIX
        return 1
    fi
    export TLVN_WINEPREFIX="$WINEPREFIX"
}

# True when a calling script has prepared a prefix. (The registry files
# appear only when the wineserver first saves them; dosdevices is there as
# soon as wineboot has run.)
wine_prefix_given() {
    [ -n "${TLVN_WINEPREFIX:-}" ] && [ -d "$TLVN_WINEPREFIX/dosdevices" ]
}

wine_prefix_end() {
    if [ -n "$WINE_OWN_PREFIX" ] && [ -n "$WINESERVER" ]; then
        # Only the wineserver of our own throwaway prefix is stopped.
        WINEPREFIX="$WINE_OWN_PREFIX" "$WINESERVER" -k 2>/dev/null || true
        WINEPREFIX="$WINE_OWN_PREFIX" "$WINESERVER" -w 2>/dev/null || true
    fi
    WINE_OWN_PREFIX=""
}
