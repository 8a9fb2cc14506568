#!/usr/bin/env bash
# One entry point for building, testing and trying the project.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$ROOT"

LINUX_PACKAGES=(cmake ninja-build g++ pkg-config libboost1.81-dev libspdlog-dev libfmt-dev zlib1g-dev
    libgtest-dev googletest libgmock-dev libbenchmark-dev nlohmann-json3-dev libx11-dev
    xvfb xdotool)
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libz-mingw-w64-dev wine64)

log() { printf '\n==> %s\n' "$*"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages that are not there yet; nothing when all are.
APT_UPDATED=0
ensure_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing ${missing[*]}"
    if [ "$APT_UPDATED" -eq 0 ]; then
        as_root apt-get update -qq
        APT_UPDATED=1
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

ensure_node_modules() {
    # Node may come from outside Debian's archive; only fetch it when absent.
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
        ensure_packages nodejs npm
    fi
    if [ ! -d node_modules/ws ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
        log "npm ci"
        npm ci --no-audit --no-fund --loglevel=error
    fi
}

configure_and_build() {
    local preset="$1"
    log "configure $preset"
    cmake --preset "$preset" -DTLVN_WARNINGS_AS_ERRORS="${TLVN_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
    log "build $preset"
    cmake --build --preset "$preset" -j "$(nproc)"
}

# The Linux debug preset unless another Linux preset is named.
linux_build() {
    ensure_packages "${LINUX_PACKAGES[@]}"
    configure_and_build "${1:-linux-debug}"
}

windows_build() {
    ensure_packages "${WINDOWS_PACKAGES[@]}"
    configure_and_build windows-release
}

# The Windows checks, the main road and the unit tests under wine in one
# throwaway prefix, whose wineserver is stopped at the end; the Linux build
# folder given provides the simulator stand-in and the Linux program.
windows_under_wine() {
    local linux_build_folder="$1"
    (
        # shellcheck source=scripts/windows-wine-env.sh
        source scripts/windows-wine-env.sh
        work="$(mktemp -d)"
        trap 'wine_prefix_end; rm -rf "$work"' EXIT
        # Without wine or a prefix the scripts below report it themselves.
        if find_wine; then
            log "wine prefix"
            wine_prefix_begin "$work" "$work/wineboot.log" || true
        fi
        status=0
        log "Windows checks"
        scripts/windows-checks.sh build/windows-release "$linux_build_folder" || status=1
        log "Windows end to end under wine"
        scripts/windows-e2e.sh build/windows-release "$linux_build_folder" || status=1
        log "Windows unit tests under wine"
        scripts/windows-tests.sh build/windows-release || status=1
        exit "$status"
    )
}

cmd_build() { linux_build; }

cmd_windows() {
    ensure_node_modules
    linux_build
    windows_build
    windows_under_wine build/linux-debug
}

# Each step runs even when an earlier one failed, so one run shows every
# failure. The whole Linux suite runs once, under ASan+UBSan: a plain debug
# run on top would add a whole build and show nothing new.
cmd_test() {
    local failed=0
    # Every build of the run fails on a warning of ours.
    export TLVN_WARNINGS_AS_ERRORS=ON
    ensure_node_modules
    ensure_packages "${LINUX_PACKAGES[@]}" clang clang-format
    log "format"
    scripts/format-check.sh || failed=1
    log "AddressSanitizer + UndefinedBehaviorSanitizer"
    scripts/sanitizers.sh address || failed=1
    log "ThreadSanitizer"
    scripts/sanitizers.sh thread || failed=1
    log "memory under glibc's allocator"
    memory_tests || failed=1
    log "fuzz targets"
    fuzz/run.sh --ci || failed=1
    windows_build
    windows_under_wine build/linux-asan || failed=1
    if [ "$failed" -ne 0 ]; then
        log "FAILED"
        return 1
    fi
    log "all tests passed"
}

cmd_sanitizer() {
    ensure_node_modules
    ensure_packages "${LINUX_PACKAGES[@]}"
    scripts/sanitizers.sh "$1"
}

cmd_fuzz() {
    ensure_packages "${LINUX_PACKAGES[@]}" clang
    fuzz/run.sh
}

cmd_bench() {
    linux_build linux-release
    local found=0 b
    for b in build/linux-release/bench/*_bench; do
        [ -x "$b" ] || continue
        found=1
        log "$b"
        "$b"
    done
    [ "$found" -eq 1 ] || echo "no benchmarks built"
    log "load driver"
    build/linux-release/tools/load_driver/tlvn_load_driver
}

# A build folder of its own holding only the target named, without debug
# information, each library compiled as one file or a few (see
# cmake/unity_build.cmake): the whole debug preset would take many times as
# long. Should two files of a library ever clash in one, it builds again file
# by file. Further arguments go to cmake's configure step.
# usage: plain_build <build folder> <what it builds, for the log> <target> [cmake arguments...]
plain_build() {
    local build="$1" what="$2" target="$3" unity
    shift 3
    for unity in ON OFF; do
        [ "$unity" = ON ] || log "the one-file-per-library build failed; building file by file"
        log "configure $build"
        cmake --preset linux-debug -B "$build" -DCMAKE_CXX_FLAGS_DEBUG=-g0 -DCMAKE_C_FLAGS_DEBUG=-g0 "$@" \
            -DCMAKE_UNITY_BUILD="$unity" -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
            -DTLVN_WARNINGS_AS_ERRORS="${TLVN_WARNINGS_AS_ERRORS:-OFF}" >/dev/null &&
            log "build $what" &&
            cmake --build "$build" -j "$(nproc)" --target "$target" && return 0
    done
    return 1
}

# Resident memory as the shipped program's allocator, glibc's, leaves it: the
# sanitizers' allocators keep freed memory in ways of their own, so the test
# runs in a plain build of only the program and itself, optimised a little.
memory_tests() {
    local build=build/memory
    plain_build "$build" "tlvn_link and its memory test" tlvn_label_memory \
        "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g0" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g0" &&
        ctest --test-dir "$build" -L '^memory$' --timeout 300 --output-on-failure --no-tests=error
}

cmd_demo() {
    local build=build/demo
    ensure_node_modules
    ensure_packages "${LINUX_PACKAGES[@]}"
    plain_build "$build" "tlvn_link and the simulator stand-in" tlvn_demo -DTLVN_BUILD_TESTS=OFF
    scripts/demo.sh "$build"
}

usage() {
    cat <<'USAGE'
usage: ./run.sh <command>

  demo      build tlvn_link and the simulator stand-in (into build/demo), start the
            stand-in with the bundled airports and the program against it, talk
            to the program as a host would; leaves what was written in
            demo-output/
  test      check the C++ formatting against .clang-format, then build and
            run every test: Linux unit and end-to-end tests under
            ASan+UBSan, the threaded and end-to-end tests under TSan, the
            memory test in a plain build, each fuzz target for a minute,
            then the Windows cross build, its checks, its main road and its
            unit tests under wine; a warning of ours fails any of its builds
  build     build the Linux debug preset
  windows   cross-build the Windows deliverables and unit tests, run the Windows
            checks, the main road and the unit tests under wine
  asan      build and run every Linux test under AddressSanitizer + UBSan
  tsan      build and run the threaded and end-to-end tests under ThreadSanitizer
  bench     build the release preset, run the benchmarks and the load driver
  fuzz      build the fuzz targets with clang and run each (FUZZ_SECONDS, default 60)
  format    format every C++ file as .clang-format says
  help      this text

Every command first installs what is missing (Debian packages, npm ci).
USAGE
}

case "${1:-help}" in
    demo) cmd_demo ;;
    test) cmd_test ;;
    build) cmd_build ;;
    windows) cmd_windows ;;
    asan) cmd_sanitizer address ;;
    tsan) cmd_sanitizer thread ;;
    bench) cmd_bench ;;
    fuzz) cmd_fuzz ;;
    format) ensure_packages clang-format && scripts/format-check.sh --fix ;;
    help | -h | --help) usage ;;
    *) usage >&2; exit 2 ;;
esac
