// Quitting while idle, while a job runs (either answer), and a job that ends while the
// question is open.
#include <gtest/gtest.h>

#include "ModelHarness.h"
#include "Views/Shell/QuitRules.h"

using namespace Quillmere;

namespace {

// Drives the quit rules with three callbacks that ask the question, stop the job and terminate,
// and counts how often each runs. The model's busy flag stands for the job: clearing it is how a
// job ends, and the rules react to that change. The table covers a single quit request, including
// jobs that end inside a callback, and the two later tests follow what happens when the job ends
// afterwards.
struct Case {
  const char* name;
  bool busy;
  std::optional<QuitAnswer> answer;  // none: no question may be asked
  bool jobEndsWhileAsking;
  bool stopFinishesAtOnce;  // a job waiting for media is finished by the stop itself
  int stops;
  int terminations;
  bool quitWhenFinished;  // left set afterwards
};

const Case cases[] = {
    {"idle quits without a question", false, std::nullopt, false, false, 0, 1, false},
    {"busy, keep copying", true, QuitAnswer::keepCopying, false, false, 0, 0, false},
    {"busy, stop and quit waits for the job", true, QuitAnswer::stopAndQuit, false, false, 1, 0, true},
    {"busy, stop finishes a waiting job at once", true, QuitAnswer::stopAndQuit, false, true, 1, 1, true},
    {"job ended while asking, stop and quit", true, QuitAnswer::stopAndQuit, true, false, 1, 1, false},
    {"job ended while asking, keep copying", true, QuitAnswer::keepCopying, true, false, 0, 0, false},
};

TEST(QuitRules, QuitTable) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelTesting::ModelHarness harness;
    auto model = harness.make();
    model->setBusy(c.busy);
    // Declared before the rules because the callbacks hold references to these counters.
    int asked = 0, stops = 0, terminations = 0;
    QuitRules rules(*model, {[&] {
                               ++asked;
                               // The job ends before the answer is returned. With stop and quit,
                               // the stop callback still runs once, but termination follows
                               // without waiting and the flag ends up clear.
                               if (c.jobEndsWhileAsking) model->setBusy(false);
                               // The idle case has no answer, yet the callback must return one; a
                               // question asked there is caught by the count of asked.
                               return c.answer.value_or(QuitAnswer::keepCopying);
                             },
                             [&] {
                               ++stops;
                               // The job ends inside the stop callback, and the single expected
                               // termination shows that this end is not missed.
                               if (c.stopFinishesAtOnce) model->setBusy(false);
                             },
                             [&] { ++terminations; }});
    rules.requestQuit();
    EXPECT_EQ(asked, c.answer ? 1 : 0);
    EXPECT_EQ(stops, c.stops);
    EXPECT_EQ(terminations, c.terminations);
    EXPECT_EQ(model->quitWhenFinished(), c.quitWhenFinished);
  }
}

TEST(QuitRules, StoppedJobEndingQuitsOnceAndALaterJobDoesNot) {
  ModelTesting::ModelHarness harness;
  auto model = harness.make();
  model->setBusy(true);
  int terminations = 0;
  // The stop does nothing here, so the job stays busy until the test clears the flag.
  QuitRules rules(*model, {[] { return QuitAnswer::stopAndQuit; }, [] {}, [&] { ++terminations; }});
  rules.requestQuit();
  EXPECT_EQ(terminations, 0);
  model->setBusy(false);
  EXPECT_EQ(terminations, 1);
  // A second job starts and ends after the quit was carried out; the count stays at 1.
  model->setBusy(true);
  model->setBusy(false);
  EXPECT_EQ(terminations, 1);
}

TEST(QuitRules, KeepCopyingLeavesTheJobAndALaterEndDoesNotQuit) {
  ModelTesting::ModelHarness harness;
  auto model = harness.make();
  model->setBusy(true);
  int terminations = 0;
  // FAIL() returns from the lambda only, which works because the lambda returns nothing; the test
  // itself goes on.
  QuitRules rules(*model,
                  {[] { return QuitAnswer::keepCopying; }, [] { FAIL() << "no stop"; }, [&] { ++terminations; }});
  rules.requestQuit();
  model->setBusy(false);
  EXPECT_EQ(terminations, 0);
  EXPECT_FALSE(model->quitWhenFinished());
}

}  // namespace
