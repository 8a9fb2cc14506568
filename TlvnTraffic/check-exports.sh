#!/usr/bin/env bash
# Usage: check-exports.sh <dll> <expected-names-file>
# Compares the export names of a DLL (as objdump lists them, in table order)
# with the expected list, one name a line. Exit 1 with a diff on mismatch.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 <dll> <expected-names-file>" >&2
  exit 2
fi
dll=$1
expected=$2
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}

actual=$(mktemp)
trap 'rm -f "$actual"' EXIT

# The name pointer table: lines "[  n] name" after its heading, up to the
# first blank line.
"$objdump" -p "$dll" | awk '
  /^\[Ordinal\/Name Pointer\] Table/ { in_table = 1; next }
  in_table && /^[[:space:]]*$/      { in_table = 0; done = 1 }
  in_table && !done { sub(/^[[:space:]]*\[[[:space:]]*[0-9]+\][[:space:]]*/, ""); print }
' > "$actual"

if ! diff -u "$expected" "$actual"; then
  echo "export table of $dll differs from $expected" >&2
  exit 1
fi
echo "export table of $dll matches $expected ($(wc -l < "$actual") names)"
