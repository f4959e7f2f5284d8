#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: the Release build a
# packager makes, in build/ (the one the application runs from), and an AddressSanitizer +
# UBSan Debug build in build-sanitize/ (with assertions on); then runs the fuzz targets for a
# few minutes (Tests/Fuzz/run-fuzzers.sh, clang build in build-fuzz/).
# TARNWICK_RELEASE_CLANG=1 also builds the Release type with clang in build-release-clang/.
# Every build here treats warnings as errors (TARNWICK_WERROR=ON).
# TARNWICK_SKIP_SANITIZE=1 leaves out the sanitizer build, TARNWICK_SKIP_FUZZ=1 the fuzz
# run (the quick loop sets both).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DTARNWICK_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

run_build() {
  local dir=$1
  configure_and_build "$@"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

echo "== Release build"
run_build build -DCMAKE_BUILD_TYPE=Release

if [ "${TARNWICK_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== AddressSanitizer + UBSan build"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON
fi

if [ "${TARNWICK_RELEASE_CLANG:-0}" = "1" ]; then
  echo "== Release build with clang (built, not tested)"
  configure_and_build build-release-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++
fi

if [ "${TARNWICK_SKIP_FUZZ:-0}" != "1" ]; then
  echo "== fuzz targets (libFuzzer + ASan + UBSan)"
  ./Tests/Fuzz/run-fuzzers.sh
fi
