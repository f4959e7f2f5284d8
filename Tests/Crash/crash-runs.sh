#!/usr/bin/env bash
# Crash runs: starts a job with the engine console, kills it with SIGKILL at a random moment,
# and checks that no file under a final name differs from its source; then runs the job again
# to the end and checks that it completes, every copy verifies, none of its temporaries remains
# (the killed run's stay: nobody can tell they are not another job's), and the
# copies published before the kill are found again ("skipped") instead of copied anew.
#   crash-runs.sh CONSOLE [RUNS]   (RUNS defaults to $CRASH_RUNS, else 30; ctest runs 8)
set -uo pipefail
console=$1
runs=${2:-${CRASH_RUNS:-30}}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 40 files of random content, 1 KiB to 6 MiB, in three folders.
mkdir -p "$work/card/DCIM/100A" "$work/card/DCIM/101A" "$work/card/PRIVATE/M4ROOT"
for i in $(seq 1 40); do
  case $((i % 3)) in 0) folder=DCIM/100A ;; 1) folder=DCIM/101A ;; *) folder=PRIVATE/M4ROOT ;; esac
  size=$(( (RANDOM * 32768 + RANDOM) % (6 * 1048576 - 1024) + 1024 ))
  head -c "$size" /dev/urandom >"$work/card/$folder/F$(printf %03d "$i").BIN"
done
printf '{"source":"file://%s/card","destinations":["file://%s/d1/","file://%s/d2/"],"relativeFolder":"job","mediaOnly":false,"keepParents":true,"categorize":false,"verify":"sha256"}\n' \
  "$work" "$work" "$work" >"$work/job.json"

# Final names at the destinations, relative to a disk's job folder, one per line.
final_names() { (cd "$work/$1/job" 2>/dev/null && find . -type f ! -name '.Fennoway-*.partial' | sed 's|^\./||' | sort); }
# A copy is judged against the card file of the same relative path.
check_final_names() {
  local disk name bad=0
  for disk in d1 d2; do
    while IFS= read -r name; do
      [ -n "$name" ] || continue
      cmp -s "$work/card/$name" "$work/$disk/job/$name" || { echo "  $1: $disk/job/$name differs from its source" >&2; bad=1; }
    done < <(final_names "$disk")
  done
  return $bad
}

# A whole first run takes about 2.5 s here: kill anywhere in that time by default.
max_ms=${CRASH_MAX_MS:-2500}
failures=0
kept=0  # kills that left published copies for the re-run to recognise
for run in $(seq 1 "$runs"); do
  rm -rf "$work/d1" "$work/d2"
  mkdir -p "$work/d1" "$work/d2"
  failed=0
  "$console" run "$work/job.json" >"$work/killed.jsonl" 2>/dev/null &
  pid=$!
  sleep "$(awk -v ms=$((RANDOM % (max_ms + 1))) 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  check_final_names "run $run after the kill" || failed=1
  { final_names d1 | sed 's|^|d1/|'; final_names d2 | sed 's|^|d2/|'; } | sort >"$work/present"
  # A killed job cannot remove its temporaries, and no later job may take another job's for its
  # own: only the re-run's own must be gone.
  find "$work/d1" "$work/d2" -name '.Fennoway-*.partial' | sort >"$work/orphans"
  [ -s "$work/present" ] && kept=$((kept + 1))

  if "$console" run "$work/job.json" >"$work/rerun.jsonl" 2>"$work/rerun.err"; then
    grep -q '"status":"completed"' "$work/rerun.jsonl" || { echo "  run $run: the re-run reported no completion" >&2; failed=1; }
  else
    echo "  run $run: the re-run failed: $(cat "$work/rerun.err")" >&2
    failed=1
  fi
  check_final_names "run $run after the re-run" || failed=1
  [ "$(final_names d1 | wc -l)" -eq 40 ] && [ "$(final_names d2 | wc -l)" -eq 40 ] ||
    { echo "  run $run: the re-run did not leave 40 files on each disk" >&2; failed=1; }
  find "$work/d1" "$work/d2" -name '.Fennoway-*.partial' | sort | comm -23 - "$work/orphans" | grep -q . &&
    { echo "  run $run: a temporary of the re-run remains" >&2; failed=1; }
  grep '^{"action":"skipped"' "$work/rerun.jsonl" | grep -o '"destination":"[^"]*"' | sed "s|\"destination\":\"$work/||; s|\"\$||; s|^\(d[12]\)/job/|\1/|" |
    sort >"$work/skipped"
  if ! cmp -s "$work/present" "$work/skipped"; then
    echo "  run $run: copies published before the kill were not all recognised as identical:" >&2
    diff "$work/present" "$work/skipped" | head -5 >&2
    failed=1
  fi
  [ "$failed" -eq 0 ] || failures=$((failures + 1))
done

echo "kills after some copies were published: $kept"
echo "crash runs: $runs, failures: $failures"
echo "$((runs - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
