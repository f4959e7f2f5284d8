// Which job runs next and the user's actions on jobs: the status x active matrix of retry,
// delete, resume and cancel, stopAll, and the queue going on after an eject ends.
#include <gtest/gtest.h>

#include "RunnerHarness.h"

using namespace Quillmere;
using namespace RunnerTesting;
using Status = QueueJob::Status;

namespace {

// Drives a runner over a real model and checks what each user action leaves in the queue, the
// history and the engine call count. Most tests give the harness a script for the engine; because
// the worker runs inline, startQueue or deliver carries whole jobs through before the checks. An
// action called inside the script therefore meets an active job, and one called outside meets an
// idle runner. A job "x" has the id "J-x", which the actions take, and the history ID "H-x", by
// which the active job and the last attempt are known.
TEST(QueueControl, RetryAndDeleteOffersFollowStatusAndActivity) {
  struct Row {
    Status status;
    bool canRetry;
    bool canDeleteIdle;
  };
  std::vector<Row> rows{
      {Status::queued, false, true},     {Status::running, false, false},
      {Status::paused, false, false},    {Status::waitingForMedia, false, false},
      {Status::interrupted, true, true}, {Status::completed, false, true},
      {Status::failed, true, true},      {Status::cancelled, true, true},
  };
  RunnerHarness r;
  r.make();
  for (const auto& row : rows) {
    auto job = r.job("x", row.status);
    SCOPED_TRACE(std::string(rawValue(row.status)));
    r.model->setQueue({job});
    r.model->setActiveJobID({});
    EXPECT_EQ(r.runner->canRetry(job), row.canRetry);
    EXPECT_EQ(r.runner->canDeleteQueuedJob(job), row.canDeleteIdle);
    r.model->setActiveJobID("H-x");  // the active job is never deletable
    EXPECT_FALSE(r.runner->canDeleteQueuedJob(job));
  }
  // A completed job counts as retry-worthy while its history says it skipped files.
  auto done = r.job("d", Status::completed);
  // The table above expects no retry for a completed job because no history entry exists there.
  // Here the entry shares the job's history ID "H-d", and its status text alone turns the offer on
  // and off again. The model gets a copy, so the changed entry has to be set a second time.
  HistoryEntry skipped;
  skipped.id = "H-d";
  skipped.status = "完成（有跳过）";
  r.model->setHistory({skipped});
  EXPECT_TRUE(r.runner->canRetry(done));
  skipped.status = "已完成";
  r.model->setHistory({skipped});
  EXPECT_FALSE(r.runner->canRetry(done));
}

TEST(QueueControl, ResumeRequeuesWhatMayRunAgainAndLeavesTheRest) {
  struct Row {
    Status status;
    bool requeued;
  };
  std::vector<Row> rows{{Status::queued, true}, {Status::running, false},       {Status::completed, false},
                        {Status::failed, true}, {Status::cancelled, true},      {Status::interrupted, true},
                        {Status::paused, true}, {Status::waitingForMedia, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(rawValue(row.status)));
    // A fresh harness for each row, since an accepted resume switches the queue on and runs the
    // job, which would carry over into the next status.
    RunnerHarness r;
    r.make();
    r.script = returning({});
    auto job = r.job("x", row.status);
    // A marker text: a refused resume must leave the detail as well as the status untouched.
    job.detail = "之前";
    r.model->setQueue({job});
    r.runner->resumeQueuedJob("J-x");
    r.deliver();
    if (row.requeued) {
      // Requeued, the queue switched on and run: same identifiers, so the same history entry.
      EXPECT_TRUE(r.model->queueEnabled());
      EXPECT_EQ(r.queued("x").status, Status::completed);
      EXPECT_EQ(r.queued("x").historyID, "H-x");
      ASSERT_TRUE(r.entry("x"));
    } else {
      EXPECT_FALSE(r.model->queueEnabled());
      EXPECT_EQ(r.queued("x").status, row.status);
      EXPECT_EQ(r.queued("x").detail, "之前");
    }
  }
}

// The engine script itself resumes "old" while "first" is active, so the request arrives in the
// middle of a run. "old" is listed first but is passed over at the start because it is
// interrupted; once requeued it runs before "second", giving first, old, second.
TEST(QueueControl, ResumingWhileAJobRunsQueuesBehindIt) {
  RunnerHarness r;
  r.make();
  std::vector<std::string> order;
  r.script = [&](const auto& c, auto& control, auto& onRecord, auto& progress) {
    order.push_back(r.model->activeJobID().toStdString());
    // Only the first run resumes "old"; later runs go straight to the plain result, so each job
    // appears once in the order.
    if (order.size() == 1) {
      r.runner->resumeQueuedJob("J-old");
      EXPECT_EQ(r.queued("old").status, Status::queued);
      EXPECT_EQ(r.queued("old").detail, "将复核已完成文件，重拷未完成文件");
    }
    return returning({})(c, control, onRecord, progress);
  };
  r.startQueue({r.job("old", Status::interrupted), r.job("first"), r.job("second")});
  EXPECT_EQ(order, (std::vector<std::string>{"H-first", "H-old", "H-second"}));
}

// Pausing and resuming both happen inside the one engine run. The job has to stay running rather
// than go back to queued, and the single engine call at the end shows that no second run was made.
TEST(QueueControl, ResumingThePausedActiveJobOnlyTogglesThePause) {
  RunnerHarness r;
  r.make();
  r.script = [&](const auto& c, StorrowCore::CopyControl& control, auto& onRecord, auto& progress) {
    r.runner->togglePause();
    r.runner->resumeQueuedJob("J-a");
    EXPECT_FALSE(r.model->paused());
    EXPECT_EQ(r.queued("a").status, Status::running);
    EXPECT_EQ(r.queued("a").detail, "继续拷贝与校验");
    return returning({})(c, control, onRecord, progress);
  };
  r.startQueue({r.job("a")});
  EXPECT_EQ(r.engineCalls, 1);
}

TEST(QueueControl, CancelMarksOtherJobsAndStopsTheActiveOne) {
  RunnerHarness r;
  r.make();
  // The return type is spelled out because the lambda also returns an empty braced list, from
  // which no type can be deduced.
  r.script = [&](const auto& c, StorrowCore::CopyControl& control, auto& onRecord,
                 auto& progress) -> StorrowCore::CopyReport {
    // The script serves every job of the queue, so only the run of "H-a" performs the cancels.
    if (r.model->activeJobID() != "H-a") return returning({})(c, control, onRecord, progress);
    r.runner->cancelQueuedJob("J-done");  // not active: marked at once
    EXPECT_EQ(r.queued("done").status, Status::cancelled);
    EXPECT_EQ(r.queued("done").detail, "用户取消");
    r.runner->cancelQueuedJob("J-a");  // active: a stop
    EXPECT_TRUE(r.model->stopping());
    control.checkpoint();
    return {};
  };
  r.startQueue({r.job("a"), r.job("done", Status::completed)});
  EXPECT_EQ(r.queued("a").status, Status::cancelled);
  EXPECT_TRUE(r.runner->canRetry(r.queued("done")));
  // A copy, not a reference, so the comparison below would notice a change made to the model's
  // queue.
  const auto before = r.model->queue();
  r.runner->cancelQueuedJob("J-none");  // no such job: nothing
  EXPECT_EQ(r.model->queue(), before);
}

// Runs the job to its end first, so that a history entry, a report folder named after the history
// ID and a last attempt exist. Deleting clears the row and the last attempt that pointed to it,
// while the entry and the folder stay.
TEST(QueueControl, DeleteRemovesTheRowKeepsTheRestAndForgetsTheLastAttempt) {
  RunnerHarness r;
  r.make();
  r.script = returning({});
  r.startQueue({r.job("a")});
  ASSERT_TRUE(r.entry("a"));
  auto reportFolder = r.h.state() / "Reports" / "H-a";
  ASSERT_TRUE(std::filesystem::exists(reportFolder));
  EXPECT_EQ(r.model->lastAttemptHistoryID(), "H-a");
  r.runner->deleteQueuedJob("J-a");
  EXPECT_TRUE(r.model->queue().empty());
  EXPECT_EQ(r.model->lastAttemptHistoryID(), "");
  EXPECT_EQ(r.model->message(), "已从任务列表移除；已拷贝文件、历史记录与报告保留。");
  EXPECT_TRUE(r.entry("a"));
  EXPECT_TRUE(std::filesystem::exists(reportFolder));
}

// Three statuses meet one stop: the running "a" ends cancelled, the queued "b" becomes
// interrupted, and the failed "c" keeps its status. One engine call proves that "b" never started.
TEST(QueueControl, StopAllInterruptsTheQueuedJobsAndStopsTheRunningOne) {
  RunnerHarness r;
  r.make();
  r.script = [&](const auto& c, StorrowCore::CopyControl& control, auto& onRecord,
                 auto& progress) -> StorrowCore::CopyReport {
    if (r.model->activeJobID() != "H-a") return returning({})(c, control, onRecord, progress);
    r.runner->stopAll();
    control.checkpoint();
    return {};
  };
  r.startQueue({r.job("a"), r.job("b"), r.job("c", Status::failed)});
  EXPECT_FALSE(r.model->queueEnabled());
  EXPECT_EQ(r.queued("a").status, Status::cancelled);
  EXPECT_EQ(r.queued("b").status, Status::interrupted);
  EXPECT_EQ(r.queued("b").detail, "队列已停止，可手动恢复");
  EXPECT_EQ(r.queued("c").status, Status::failed);
  EXPECT_EQ(r.engineCalls, 1);
  // With the queue off nothing starts, even with a job queued; resuming one runs it.
  auto jobs = r.model->queue();
  jobs.push_back(r.job("d"));
  r.model->setQueue(jobs);
  r.runner->runNextQueuedJob();
  EXPECT_EQ(r.engineCalls, 1);
  // Resuming "b" switches the queue back on, so the waiting "d" runs too: one call before plus two
  // now makes three.
  r.runner->resumeQueuedJob("J-b");
  r.deliver();
  EXPECT_EQ(r.queued("b").status, Status::completed);
  EXPECT_EQ(r.queued("d").status, Status::completed);
  EXPECT_EQ(r.engineCalls, 3);
}

TEST(QueueControl, TheRetryOfferPrefersTheLastAttemptAndHidesWhileBusy) {
  RunnerHarness r;
  r.make();
  auto failed = r.job("f", Status::failed);
  auto cancelled = r.job("c", Status::cancelled);
  // The harness gives each job its own source folder; sharing one puts all three under the
  // selected source, which the retry offer depends on.
  cancelled.source = failed.source;
  auto clean = r.job("ok", Status::completed);
  clean.source = failed.source;
  r.model->setQueue({failed, cancelled, clean});
  r.model->addSource(QString::fromStdString(failed.source));
  ASSERT_EQ(r.model->selectedSource().toStdString(), failed.source);
  EXPECT_EQ(r.runner->retryableJob()->id, "J-c");  // the last retry-worthy job of the source
  r.model->setLastAttemptHistoryID("H-ok");
  EXPECT_FALSE(r.runner->retryableJob());  // a clean last attempt hides older failures
  r.model->setLastAttemptHistoryID("H-f");
  EXPECT_EQ(r.runner->retryableJob()->id, "J-f");
  r.model->setBusy(true);
  EXPECT_FALSE(r.runner->retryableJob());
}

TEST(QueueControl, AnEjectHoldsTheQueueAndItsEndLetsItGoOn) {
  RunnerHarness r;
  r.make();
  r.script = returning({record("a.jpg", "/d/a.jpg", 1)});
  auto job = r.job("card");
  // The job's volume path and UUID match the volume added below, and the model refreshes its
  // volumes before the run, so the finished job can be offered as a completed card.
  job.sourceVolumePath = job.source;
  job.sourceVolumeUUID = "CARD-1";
  r.h.volumes->volumes.push_back(
      MountedVolume{job.source, "CARD", std::string("CARD-1"), VolumeValues{true, true, false, true, 1000, 10}});
  r.model->refreshVolumes(false);
  r.startQueue({job});
  ASSERT_TRUE(r.model->completedCard());
  r.model->ejectCompletedCard();
  ASSERT_TRUE(r.model->ejectingCard());
  ASSERT_EQ(r.ejector->requests.size(), 1u);
  // Jobs queued while the card is ejected wait, also when the queue is asked to run.
  auto jobs = r.model->queue();
  jobs.push_back(r.job("next"));
  r.model->setQueue(jobs);
  // Both ways of starting a job are tried during the eject; "next" stays queued and the engine
  // count stays at one.
  r.runner->runNextQueuedJob();
  r.runner->resumeQueuedJob("J-next");
  EXPECT_EQ(r.queued("next").status, Status::queued);
  EXPECT_EQ(r.engineCalls, 1);
  // The fake ejector holds the request until this answer. Nobody asks the queue to run afterwards,
  // so the second engine call comes from the end of the eject itself.
  r.ejector->answer(0);
  r.deliver();
  EXPECT_FALSE(r.model->ejectingCard());
  EXPECT_EQ(r.queued("next").status, Status::completed);
  EXPECT_EQ(r.engineCalls, 2);
}

}  // namespace
