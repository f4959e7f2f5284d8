#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build in
# build/ and an AddressSanitizer + UBSan build in build-sanitize/; then runs the fuzz targets
# for a few minutes (Tests/Fuzz/run-fuzzers.sh, clang build in build-fuzz/).
# TARNWICK_SKIP_SANITIZE=1 runs the normal build only (for quick local runs);
# TARNWICK_SKIP_FUZZ=1 leaves out the fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)

run_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

echo "== normal build"
run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ "${TARNWICK_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== AddressSanitizer + UBSan build"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON
fi

if [ "${TARNWICK_SKIP_FUZZ:-0}" != "1" ]; then
  echo "== fuzz targets (libFuzzer + ASan + UBSan)"
  ./Tests/Fuzz/run-fuzzers.sh
fi
