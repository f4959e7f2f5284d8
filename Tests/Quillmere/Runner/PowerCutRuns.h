// Power cuts during a job: a card copied to two destinations with its report set, all three on
// the FUSE test file system with power cuts, through the runner's own engine run (copy, publish,
// report). Each cut run picks, from its seed, a phase and a counted operation in it, cuts the
// power right after that operation (every other run into the folders an earlier job made), brings the disk back holding
// only what was synchronised, looks at what survived, then runs the job again to its end and looks again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PowerCutTesting {

// Where the power went: while copying into temporaries, while publishing them under their final
// names, while writing the report set, or not at all (the power goes after the job's end).
enum class CutPhase { copy, publish, report, afterTheEnd };
inline constexpr int kCutPhases = 4;
const char* phaseName(CutPhase phase);

enum class Finding {
  // Right after the cut
  finalNameDiffers,      // a file under a final name is not its source, byte for byte
  completedReportWrong,  // a surviving report that says completed lists a copy that is not there
  completedJobLost,      // the job was called complete, yet copies or its report did not survive
  // After the rerun
  rerunFailed,           // the rerun did not complete with every copy verified and in place
  rerunLeftTemporaries,  // a ".Fennoway-*.partial" remains at a destination
  rerunDateWrong,        // a copy's modification time is not its source's
};
inline constexpr int kFindings = 6;
const char* findingName(Finding finding);

struct CutRun {
  std::uint64_t seed = 0;
  CutPhase phase = CutPhase::afterTheEnd;  // as the run's own operations tell
  bool earlierJob = false;                 // into the durable folders of an earlier job of the card
  std::uint64_t cutAfter = 0;              // the counted operation the power went after (0: none)
  std::string lastOperation;               // that operation, as "kind path"
  struct Found {
    Finding finding;
    std::string detail;
  };
  std::vector<Found> found;
  bool has(Finding finding) const;
};

struct PowerCutFigures {
  std::uint64_t firstSeed = 0;
  std::uint64_t probeOperations = 0;  // counted operations of a whole job
  std::string probeKinds;             // how many of them of each kind, as "write 600, fsync 40 ..."
  std::vector<CutRun> runs;
  // Runs, cuts per phase, and runs with each finding (with the seeds of the first few).
  std::string summary() const;
  // The runs with the finding, as lines naming the seed, phase, cut and detail.
  std::string describe(Finding finding) const;
  int count(Finding finding) const;
};

// `runs` cut runs with seeds firstSeed, firstSeed + 1, ...; a seed always makes the same cut of
// the same job. Throws std::runtime_error when the job does not even complete without a cut.
PowerCutFigures runPowerCuts(std::uint64_t firstSeed, int runs);

// POWER_CUT_RUNS and POWER_CUT_SEED from the environment, else `runs` and a fresh seed.
int powerCutRuns(int runs);
std::uint64_t powerCutSeed();

}  // namespace PowerCutTesting
