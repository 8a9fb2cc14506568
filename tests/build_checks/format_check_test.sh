#!/usr/bin/env bash
# scripts/format-check.sh on a scratch repository holding the working copy's
# .clang-format and copies of two of its files, which the check passes as
# they are; in the "unformatted" case one copy gains a badly spaced line and
# the check must fail naming that file and only that file.
#
# usage: format_check_test.sh <working copy> formatted|unformatted
# Exits 77 (skipped) without clang-format.
set -euo pipefail

ROOT="$1"
CASE="$2"
FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$FORMAT" >/dev/null; then
    echo "SKIP: $FORMAT not found (apt-get install clang-format)"
    exit 77
fi

SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
mkdir -p "$SCRATCH/base/src"
cp "$ROOT/.clang-format" "$SCRATCH/"
cp "$ROOT/base/src/utf8.cpp" "$ROOT/base/src/log_sink.cpp" "$SCRATCH/base/src/"
if [ "$CASE" = unformatted ]; then
    printf 'int  badly_spaced  =  1 ;\n' >>"$SCRATCH/base/src/utf8.cpp"
fi
git -C "$SCRATCH" init -q
git -C "$SCRATCH" add .

status=0
output="$(FORMAT_ROOT="$SCRATCH" "$ROOT/scripts/format-check.sh" 2>&1)" || status=$?
printf '%s\n' "$output"

fail() {
    echo "FAIL: $*"
    exit 1
}
case "$CASE" in
    formatted)
        [ "$status" -eq 0 ] || fail "the check failed on formatted files (exit $status)"
        grep -qx 'PASS: format check (2 files)' <<<"$output" || fail "the check did not pass both files"
        ;;
    unformatted)
        [ "$status" -ne 0 ] || fail "the check passed a badly formatted file"
        grep -qx 'not formatted as .clang-format says: base/src/utf8.cpp' <<<"$output" ||
            fail "the check did not name base/src/utf8.cpp"
        if grep -q 'log_sink.cpp' <<<"$output"; then fail "the check named the formatted base/src/log_sink.cpp"; fi
        ;;
    *)
        fail "unknown case $CASE"
        ;;
esac
echo "PASS"
