#!/usr/bin/env bash
# Installs what is missing, then builds and runs the tests twice: every test in the Release
# build a packager makes, in build/ (the one the application runs from), and all but most
# window suites (see below) in an AddressSanitizer + UBSan Debug build in build-sanitize/ (with
# assertions on); then runs the fuzz targets for a few minutes (Tests/Fuzz/run-fuzzers.sh,
# clang build in build-fuzz/, the targets spread over the processors).
# ctest runs as many tests at once as there are processors; a test that needs more (a journey)
# says so with its PROCESSORS property.
# TARNWICK_RELEASE_CLANG=1 also builds the Release type with clang in build-release-clang/.
# Every build here treats warnings as errors (TARNWICK_WERROR=ON).
# TARNWICK_SKIP_SANITIZE=1 leaves out the sanitizer build, TARNWICK_SKIP_FUZZ=1 the fuzz
# run (the quick loop sets both).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)

# Every build here links with lld, which links the large test programs about three times faster
# than the system's default linker.
lld=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
  -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DTARNWICK_WERROR=ON "${lld[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# ctest_args: what the build's ctest run adds (the sanitizer run leaves out a label).
ctest_args=()
run_build() {
  local dir=$1
  configure_and_build "$@"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "${ctest_args[@]}"
}

echo "== Release build"
run_build build -DCMAKE_BUILD_TYPE=Release

if [ "${TARNWICK_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== AddressSanitizer + UBSan build"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Under the sanitizers every test runs except those labelled "window" (the list is in
  # Tests/Quillmere/Views/CMakeLists.txt): the window suites of QuillmereViewsTests (*Window.*,
  # *WindowAtStart.*, *Screenshots.*), which load Main.qml offscreen and check its layout, texts,
  # focus and pictures. Most of their time here is the instrumented start of Qt's QML engine
  # and scene graph, whose own leaks are suppressed anyway (QtLeakSuppressions.cpp). No finding
  # is lost: the C++ they reach runs under the sanitizers in the tests of its own library,
  # through the same entry points -- the engine, reports, devices, model, runner, platform and
  # watcher programs, the FUSE test file system, the workbench and page presenters
  # (QuillmereWorkbenchTests, QuillmerePagesTests) and the window's presenters and rules (the
  # Shell, ShellCommands, DropRules, Preferences, QuitRules, Theme, ThemePalette and Symbols
  # suites) -- and five window tests stay, which reach what only the window uses (its
  # presenters' wiring, StableRows, PreviewImage, the accessible enabled state of every control)
  # and a job run, paused and quit from the window beside the runner's thread. The Release build
  # above runs every window test. The journeys are not registered in this build
  # (Tests/CMakeLists.txt), and the benchmark programs, which no test runs, are not built here
  # (bench/CMakeLists.txt).
  ctest_args=(-LE window)
  # Line tables (-g1) are all a sanitizer report's stack needs (function, file and line); the
  # full debug information of -g adds a tenth to a third to each compile here, and more to links.
  # This build is clang's (the Release build above is gcc's): clang compiles our test units with
  # the sanitizers in about 40 % less processor time, and its sanitizers check more.
  run_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  ctest_args=()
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
