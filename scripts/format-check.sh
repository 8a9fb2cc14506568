#!/usr/bin/env bash
# Checks every C and C++ file in the repository against .clang-format, and
# fails naming each file that formatting would change; with --fix, formats
# them in place.
#
# usage: scripts/format-check.sh [--fix]
#   FORMAT_ROOT   the git working copy checked (default: this one; the build
#                 checks' test points it at a scratch repository)
#   CLANG_FORMAT  the clang-format to run (default: clang-format)
set -euo pipefail

ROOT="${FORMAT_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"

FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$FORMAT" >/dev/null; then
    echo "FAIL: format check: $FORMAT not found" >&2
    exit 1
fi

mapfile -d '' files < <(git ls-files -z '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')

if [ "${1:-}" = --fix ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$FORMAT" -i
    echo "formatted ${#files[@]} files"
    exit 0
fi

# Each file that would change is named as "<file>:<line>:<col>: error: ...".
status=0
report="$(printf '%s\0' "${files[@]}" | xargs -0 -n 100 "$FORMAT" --dry-run --Werror 2>&1)" || status=$?
bad="$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*clang-format-violations.*/\1/p' | sort -u)"
if [ -n "$bad" ]; then
    printf 'not formatted as .clang-format says: %s\n' $bad
    echo "FAIL: format check (./run.sh format formats them)"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    printf '%s\n' "$report" | head -n 20
    echo "FAIL: format check: $FORMAT failed"
    exit 1
fi
echo "PASS: format check (${#files[@]} files)"
