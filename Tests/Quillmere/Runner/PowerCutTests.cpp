// Power cuts at random counted operations of a job with two destinations and its report set on
// the FUSE test file system (PowerCutRuns.h). A few runs here; many with Tests/Crash/power-cuts.sh.
// A failing run is repeated with POWER_CUT_SEED=<its seed> POWER_CUT_RUNS=1.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <stdexcept>

#include "FuseMount.h"
#include "PowerCutRuns.h"

using namespace PowerCutTesting;

namespace {

// The runs of this process, made once for all its tests.
const PowerCutFigures& powerCutFigures() {
  static const std::unique_ptr<PowerCutFigures> figures = [] {
    auto made = std::make_unique<PowerCutFigures>(runPowerCuts(powerCutSeed(), powerCutRuns(4)));
    std::cout << made->summary() << std::flush;
    return made;
  }();
  return *figures;
}

class PowerCuts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestSupport::FuseMount::available())
      GTEST_SKIP() << "FUSE not available: " << TestSupport::FuseMount::unavailableReason();
  }
  void expectNone(Finding finding) {
    const PowerCutFigures& figures = powerCutFigures();
    EXPECT_EQ(figures.count(finding), 0) << findingName(finding) << ":\n" << figures.describe(finding);
  }
};

TEST_F(PowerCuts, EveryFinalNameIsItsSourceAndACompletedReportListsOnlyCopiesThatAreThere) {
  expectNone(Finding::finalNameDiffers);
  expectNone(Finding::completedReportWrong);
}

TEST_F(PowerCuts, AJobCalledCompleteKeepsEveryCopyAndItsReport) { expectNone(Finding::completedJobLost); }

TEST_F(PowerCuts, ARerunCompletesWithEveryDateRightAndNothingLeftBehind) {
  expectNone(Finding::rerunFailed);
  expectNone(Finding::rerunDateWrong);
  expectNone(Finding::rerunLeftTemporaries);
}

}  // namespace
