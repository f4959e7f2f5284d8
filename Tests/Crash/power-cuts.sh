#!/usr/bin/env bash
# Power-cut runs: a job with two destinations and its report set on the FUSE test file system,
# the power cut after a random counted operation of its copy, publish or report phase (or after
# its end), then checks of what survived and of a rerun (Tests/Quillmere/Runner/PowerCutRuns.h).
# Every test run makes a few; this makes many in one process and prints the figures: runs, cuts
# per phase, and the runs with each finding with their seeds. A run is repeated exactly with
# its seed: power-cuts.sh RUNNER-TESTS 1 SEED.
#   power-cuts.sh RUNNER-TESTS [RUNS [SEED]]   (RUNNER-TESTS: build/Tests/Quillmere/Runner/QuillmereRunnerTests;
#                                               RUNS defaults to 200, SEED to a random one)
set -uo pipefail
tests=$1
runs=${2:-200}
seed=${3:-$(( (RANDOM << 15 | RANDOM) % 1000000 ))}
echo "power-cut runs: $runs from seed $seed"
POWER_CUT_RUNS=$runs POWER_CUT_SEED=$seed exec "$tests" --gtest_filter='PowerCuts.*' --gtest_brief=1
