#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan in build-fuzz/ and runs each
# for a fixed time on a scratch copy of its committed seed corpus (the corpus itself is never
# changed). A crash, a leak, a sanitizer report or a broken property fails the script; what
# libFuzzer found is kept under the scratch folder, whose path is printed.
#   TARNWICK_FUZZ_SECONDS  seconds per target (default 25)
#   TARNWICK_FUZZ_JOBS     targets run at once (default: one per processor)
#   TARNWICK_BUILD_JOBS    parallel compile jobs (default: all processors)
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${TARNWICK_FUZZ_SECONDS:-25}
processors=$(nproc)
jobs=${TARNWICK_FUZZ_JOBS:-$processors}
build=build-fuzz
fuzz_dir=Tests/Fuzz

# -O1 with line tables: quick to build, fast enough to fuzz, readable stacks. NDEBUG stays off
# so that every assert() in the code is one more check.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DTARNWICK_FUZZ=ON -DTARNWICK_WERROR=ON >/dev/null
cmake --build "$build" --target fuzzers -j "${TARNWICK_BUILD_JOBS:-$processors}"

# One target per *Fuzzer.cpp; each must have been built and must have a seed corpus.
targets=()
for source in "$fuzz_dir"/*Fuzzer.cpp; do
  target=$(basename "$source" .cpp)
  [ -x "$build/$fuzz_dir/$target" ] || { echo "fuzz: $target was not built" >&2; exit 1; }
  [ -n "$(ls -A "$fuzz_dir/corpus/$target" 2>/dev/null)" ] || { echo "fuzz: $target has no seed corpus" >&2; exit 1; }
  targets+=("$target")
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-fuzz.XXXXXX")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_target() {
  local target=$1 work="$scratch/$1"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$fuzz_dir/corpus/$target/"* "$work/corpus/"
  local dictionary=()
  [ -f "$fuzz_dir/dictionaries/$target.dict" ] && dictionary=(-dict="$fuzz_dir/dictionaries/$target.dict")
  local status=0
  "$build/$fuzz_dir/$target" "$work/corpus" "${dictionary[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$work/artifacts/" >"$work/log" 2>&1 || status=$?
  echo "$status" >"$work/status"
}

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, ${jobs} at a time"
running=0
for target in "${targets[@]}"; do
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

passed=0
failed=0
for target in "${targets[@]}"; do
  work="$scratch/$target"
  status=$(cat "$work/status")
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  if [ "$status" = "0" ] && [ -n "$executions" ] && [ -z "$(ls -A "$work/artifacts")" ]; then
    echo "fuzz $target: ${executions} executions in ${seconds} s, no failure"
    passed=$((passed + 1))
  else
    echo "fuzz $target: FAILED (exit $status, ${executions:-?} executions); log and input in $work" >&2
    # The report with its stack, for a CI log where the scratch folder is gone.
    grep -E -m 1 -A 30 "ERROR|runtime error|property violated" "$work/log" >&2 || tail -n 30 "$work/log" >&2
    failed=$((failed + 1))
  fi
done

# Not in the "N passed, N failed" form: the test count of a CI run is ctest's, not this.
if [ "$failed" -ne 0 ]; then
  echo "fuzz: $failed of ${#targets[@]} targets failed"
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran clean"
rm -rf "$scratch"
