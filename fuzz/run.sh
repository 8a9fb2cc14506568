#!/usr/bin/env bash
# Builds the fuzz targets with clang (Debian package "clang", with its
# libFuzzer runtime) and runs each for a bounded time from its committed seed
# corpus, in a throwaway copy. Exits non-zero on any crash, leak or timeout.
#   FUZZ_SECONDS   time per target (default 60)
#   FUZZ_BUILD     build folder (default build/fuzz)
#   FUZZ_TARGETS   blank-separated subset of the targets (default: all built)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
seconds="${FUZZ_SECONDS:-60}"
build="${FUZZ_BUILD:-$root/build/fuzz}"

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (apt-get install clang)" >&2; exit 2; }

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$build" -j "${FUZZ_JOBS:-4}"

targets="${FUZZ_TARGETS:-$(cat "$build/fuzz_targets.txt")}"
work="$(mktemp -d "${TMPDIR:-/tmp}/tlvn-fuzz-run.XXXXXX")"
trap 'rm -rf "$work"' EXIT

status=0
for target in $targets; do
  corpus="$work/$target"
  mkdir -p "$corpus" "$work/artifacts/$target"
  [[ -d "$here/corpus/$target" ]] && cp "$here/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  echo "fuzz: $target for ${seconds}s"
  # stdout carries the program's own records; it is closed to keep the log short.
  if ! ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      TMPDIR="$work" "$build/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -max_len=65536 -close_fd_mask=1 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/$target/" "$corpus" >"$work/$target.log" 2>&1; then
    status=1
    echo "fuzz: $target FAILED" >&2
    tail -n 60 "$work/$target.log" >&2
    mkdir -p "$root/build/fuzz-artifacts/$target"
    cp "$work/artifacts/$target"/* "$root/build/fuzz-artifacts/$target"/ 2>/dev/null || true
    echo "fuzz: reproducers kept in build/fuzz-artifacts/$target" >&2
  else
    grep -E "^stat::number_of_executed_units|^Done" "$work/$target.log" || true
  fi
done
exit "$status"
