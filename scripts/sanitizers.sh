#!/usr/bin/env bash
# Builds and runs the tests under a sanitizer and fails on any report, also on
# reports of child processes that a test kills or whose exit code it ignores:
# every sanitized process writes its reports into one fresh folder, and any
# file there fails the run.
#
#   address  ASan + UBSan, the whole Linux suite, end-to-end tests included
#            (the files below tests/ under ASan only)
#   thread   TSan, the tests labelled "concurrent" (product code on several
#            threads) and "e2e" (the real program as a child process)
#
# usage: scripts/sanitizers.sh address|thread [build folder]
# JOBS (default: the number of cores) sets the build and ctest parallelism;
# TLVN_WARNINGS_AS_ERRORS=ON makes any warning of ours fail the build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

usage() {
    echo "usage: $0 address|thread [build folder]" >&2
    exit 2
}

if [ $# -lt 1 ] || [ $# -gt 2 ]; then usage; fi
KIND="$1"
case "$KIND" in
    address) PRESET=linux-asan ;;
    thread) PRESET=linux-tsan ;;
    *) usage ;;
esac
BUILD="${2:-build/$PRESET}"
JOBS="${JOBS:-$(nproc)}"
SUPPRESSIONS="$ROOT/scripts/sanitizers"

BUILD_TARGETS=()
CTEST_SELECTION=()
if [ "$KIND" = thread ]; then
    BUILD_TARGETS=(--target tlvn_label_concurrent tlvn_label_e2e)
    CTEST_SELECTION=(-L '^(concurrent|e2e)$')
fi

result() {
    printf '%s: sanitizers %s (%s)\n' "$1" "$KIND" "$BUILD"
    [ "$1" = PASS ]
}

echo "==> configure $PRESET in $BUILD"
cmake --preset "$PRESET" -B "$BUILD" -DTLVN_WARNINGS_AS_ERRORS="${TLVN_WARNINGS_AS_ERRORS:-OFF}" >/dev/null ||
    { result FAIL; exit 1; }
echo "==> build"
cmake --build "$BUILD" -j "$JOBS" "${BUILD_TARGETS[@]}" || { result FAIL; exit 1; }

REPORTS="$(cd "$BUILD" && pwd)/sanitizer-reports"
rm -rf "$REPORTS"
mkdir -p "$REPORTS"

# The first report ends the process; reports go to files, never to the
# standard error a test may compare.
export ASAN_OPTIONS="log_path=$REPORTS/asan:halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="log_path=$REPORTS/ubsan:halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$SUPPRESSIONS/lsan.supp"
export TSAN_OPTIONS="log_path=$REPORTS/tsan:halt_on_error=1:second_deadlock_stack=1:suppressions=$SUPPRESSIONS/tsan.supp"

echo "==> ctest ${CTEST_SELECTION[*]}"
status=0
ctest --test-dir "$BUILD" -j "$JOBS" --timeout 300 --output-on-failure --no-tests=error \
    "${CTEST_SELECTION[@]}" || status=1

shopt -s nullglob
reports=("$REPORTS"/*)
if [ ${#reports[@]} -gt 0 ]; then
    status=1
    for report in "${reports[@]}"; do
        printf '\n==> sanitizer report %s\n' "$report"
        head -n 60 "$report"
    done
    printf '\n%d sanitizer report(s) in %s\n' "${#reports[@]}" "$REPORTS"
fi

if [ "$status" -eq 0 ]; then result PASS; else result FAIL; exit 1; fi
