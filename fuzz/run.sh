#!/usr/bin/env bash
# Builds the fuzz targets with clang (Debian package "clang", with its
# libFuzzer runtime) and runs each for a bounded time from its committed seed
# corpus, in a throwaway copy: the committed corpus is never changed. Exits
# non-zero on any crash, leak, sanitizer report, timeout or out-of-memory, and
# names the input that did it with the line that replays it.
#   fuzz/run.sh [--ci]
#   --ci           for the test suite's log: the build's progress lines left out
#   FUZZ_SECONDS   time per target (default 60; raise it for a longer local run)
#   FUZZ_BUILD     build folder (default build/fuzz)
#   FUZZ_TARGETS   blank-separated subset of the targets (default: all built)
#   FUZZ_JOBS      build jobs (default: the processors, at most 4)
#   FUZZ_PARALLEL  targets fuzzed at once (default: the processors, at most 4)
#   FUZZ_TIMEOUT   seconds one input may take before it counts as a hang (default 20)
#   TLVN_WARNINGS_AS_ERRORS  ON: any warning of ours fails the build (default OFF)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
ci=0
for argument in "$@"; do
  case "$argument" in
    --ci) ci=1 ;;
    *) echo "usage: fuzz/run.sh [--ci]" >&2; exit 2 ;;
  esac
done
seconds="${FUZZ_SECONDS:-60}"
build="${FUZZ_BUILD:-$root/build/fuzz}"
[[ "$build" = /* ]] || build="$root/$build"
processors="$(nproc)"
(( processors > 4 )) && processors=4
jobs="${FUZZ_JOBS:-$processors}"
parallel="${FUZZ_PARALLEL:-$processors}"
artifacts="$root/build/fuzz-artifacts"

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (apt-get install clang)" >&2; exit 2; }

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTLVN_WARNINGS_AS_ERRORS="${TLVN_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
started=$SECONDS
if (( ci )); then
  # Only the failing command's output; the progress lines are of no use in a log.
  cmake --build "$build" -j "$jobs" -- --quiet
else
  cmake --build "$build" -j "$jobs"
fi
echo "fuzz: built in $((SECONDS - started))s"

read -r -d '' -a targets <<<"${FUZZ_TARGETS:-$(cat "$build/fuzz_targets.txt")}" || true
work="$(mktemp -d "${TMPDIR:-/tmp}/tlvn-fuzz-run.XXXXXX")"
trap 'rm -rf "$work"' EXIT

sanitizer_options=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

# One target, its output in $work/<target>.log; the exit status is the fuzzer's.
fuzz_one() {
  local target="$1" corpus="$work/corpus/$1"
  mkdir -p "$corpus" "$work/artifacts/$target" "$work/tmp/$target"
  cp "$here/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  # stdout carries the program's own records; it is closed to keep the log short.
  env "${sanitizer_options[@]}" TMPDIR="$work/tmp/$target" \
    "$build/$target" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-20}" -rss_limit_mb=2048 -max_len=65536 \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$work/artifacts/$target/" \
    "$corpus" >"$work/$target.log" 2>&1
}

report() {
  local target="$1" code="$2" kept="$artifacts/$1" input
  if (( code == 0 )); then
    echo "fuzz: $target clean: $(grep -E '^Done [0-9]+ runs' "$work/$target.log" || echo 'no summary')"
    return 0
  fi
  echo "fuzz: $target FAILED (exit $code)" >&2
  tail -n 60 "$work/$target.log" >&2
  rm -rf "$kept"
  mkdir -p "$kept"
  cp "$work/$target.log" "$kept/"
  for input in "$work/artifacts/$target"/*; do
    [[ -f "$input" ]] || continue
    cp "$input" "$kept/"
    echo "fuzz: $target input: $kept/$(basename "$input")" >&2
    echo "fuzz: reproduce: ${sanitizer_options[*]} $build/$target $kept/$(basename "$input")" >&2
  done
  echo "fuzz: $target log: $kept/$target.log" >&2
  return 1
}

echo "fuzz: ${#targets[@]} targets, ${seconds}s each, $parallel at once"
started=$SECONDS
declare -A running=()
status=0
wait_for_one() {
  local pid code=0
  wait -n -p pid "${!running[@]}" || code=$?
  report "${running[$pid]}" "$code" || status=1
  unset "running[$pid]"
}
for target in "${targets[@]}"; do
  (( ${#running[@]} < parallel )) || wait_for_one
  fuzz_one "$target" &
  running[$!]="$target"
done
while (( ${#running[@]} > 0 )); do wait_for_one; done
echo "fuzz: fuzzed in $((SECONDS - started))s"
exit "$status"
