// Running one job: the start, the end of a job that completed or failed, stop, pause and quit,
// and the hops of an ended run. The engine is a script; the report writer is the real one
// unless a row makes it fail.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <fstream>
#include <functional>
#include <thread>

#include "RunnerHarness.h"
#include "StorrowCore/JsonCoding.h"

using namespace Quillmere;
using namespace RunnerTesting;
using Status = QueueJob::Status;

namespace {

TEST(RunJob, StartsTheJobAndResetsTheLiveStateInOrder) {
  RunnerHarness r;
  r.make();
  r.model->setMessage("old");
  r.model->setCurrentFile("kept.mov");
  std::vector<QString> phasesSeenByEngine;
  r.script = [&](const StorrowCore::CopyConfiguration& c, StorrowCore::CopyControl& control, auto& onRecord,
                 auto& progress) {
    // While the engine runs, the job is running, recorded and awake.
    EXPECT_TRUE(r.model->busy());
    EXPECT_EQ(r.model->activeJobID(), "H-a");
    EXPECT_EQ(r.queued("a").status, Status::running);
    EXPECT_EQ(r.queued("a").detail, "准备拷贝与检查路径");
    EXPECT_EQ(r.model->speed(), "计算中…");
    EXPECT_EQ(r.model->eta(), "—");
    EXPECT_EQ(r.model->message(), "");
    EXPECT_EQ(r.model->currentFile(), "kept.mov");
    EXPECT_EQ(r.inhibitor->held, 1);
    EXPECT_EQ(r.model->history().at(0).status, "进行中");
    EXPECT_EQ(r.model->history().at(0).detail, "任务进行中");
    return returning({})(c, control, onRecord, progress);
  };
  r.startQueue({r.job("a")});
  EXPECT_EQ(r.engineCalls, 1);
  EXPECT_EQ(r.inhibitor->reasons, std::vector<std::string>{"Fennoway正在拷贝并校验素材"});
  EXPECT_EQ(r.inhibitor->held, 0);
  EXPECT_EQ(r.model->lastAttemptHistoryID(), "H-a");
  const HistoryEntry* e = r.entry("a");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->namespace_, "2024.05.01/a");
  EXPECT_EQ(e->configuration, r.queued("a").configuration);
}

TEST(RunJob, AResumedJobContinuesItsHistoryEntryInPlace) {
  RunnerHarness r;
  r.make();
  r.script = returning({});
  HistoryEntry older;
  older.id = "H-x";
  older.status = "已完成";
  HistoryEntry previous;
  previous.id = "H-a";
  previous.status = "失败";
  previous.detail = "上次的错误";
  r.model->setHistory({older, previous});
  std::string statusDuringRun, detailDuringRun;
  r.script = [&](const auto& c, auto& control, auto& onRecord, auto& progress) {
    statusDuringRun = r.model->history().at(1).status;
    detailDuringRun = r.model->history().at(1).detail;
    return returning({})(c, control, onRecord, progress);
  };
  auto job = r.job("a", Status::queued);
  job.sourceVolumeUUID = std::nullopt;
  r.startQueue({job});
  EXPECT_EQ(statusDuringRun, "进行中");
  EXPECT_EQ(detailDuringRun, "上次的错误");  // kept until the job ends
  ASSERT_EQ(r.model->history().size(), 2u);
  EXPECT_EQ(r.model->history().at(1).id, "H-a");
  EXPECT_EQ(r.model->history().at(1).status, "已完成");
}

TEST(RunJob, MismatchedVolumesFailEachJobInTurnWithoutRecursion) {
  RunnerHarness r;
  r.make();
  r.script = returning({});
  std::vector<QueueJob> jobs;
  // Many refused jobs in a row: handed on in a loop, then the good one runs.
  for (int i = 0; i < 40; ++i) {
    auto job = r.job("m" + std::to_string(i));
    job.sourceVolumeUUID = "RECORDED";
    r.h.volumes->volumes.push_back(MountedVolume{job.source, "CARD", std::string("OTHER"), std::nullopt});
    jobs.push_back(job);
  }
  jobs.push_back(r.job("good"));
  r.startQueue(jobs);
  // How deep each refusal's hook ran: a loop refuses every job from the same frame, a recursion
  // one frame deeper each time (40 jobs never exhaust the stack: the depth is what tells).
  ASSERT_EQ(r.hookFrames.size(), 41u);
  for (std::size_t i = 1; i < 40; ++i) EXPECT_EQ(r.hookFrames[i], r.hookFrames[0]) << "refusal " << i;
  for (int i = 0; i < 40; ++i) {
    const auto& job = r.queued("m" + std::to_string(i));
    ASSERT_EQ(job.status, Status::failed);
    EXPECT_EQ(job.detail, "存储卷身份与原队列不一致，请接回原设备。");
    EXPECT_FALSE(r.entry("m" + std::to_string(i)));  // no history entry
  }
  EXPECT_EQ(r.queued("good").status, Status::completed);
  EXPECT_EQ(r.engineCalls, 1);
  ASSERT_EQ(r.outcomes.size(), 41u);
  EXPECT_EQ(r.outcomes.front(), TransferOutcome::warning);
  EXPECT_EQ(r.outcomes.back(), TransferOutcome::completed);
}

// ---- The end of a job whose engine returned.

struct CompletionRow {
  const char* name;
  std::vector<StorrowCore::CopyRecord> records;
  StorrowCore::VerificationMode verify;
  bool reportFails;
  bool success;
  const char* historyStatus;
  const char* phase;
  const char* message;
  TransferOutcome outcome;
  bool cardOffered;
  bool reportPath;
  bool removable;  // the card's volume is removable media
  bool rechecked;  // the mounted cards are checked against the history again
};

TEST(Completion, EndsTheJobAsTheTableSays) {
  using StorrowCore::CopyAction;
  using StorrowCore::VerificationMode;
  auto copied = [](const char* s, const char* d) { return record(s, d, 100); };
  std::vector<CompletionRow> rows{
      {"clean",
       {copied("a.jpg", "/d1/a.jpg"), copied("a.jpg", "/d2/a.jpg"),
        record("b.jpg", "/d1/b.jpg", 50, CopyAction::skipped)},
       VerificationMode::sha256,
       false,
       true,
       "已完成",
       "所选范围的全部副本已通过 SHA256 校验",
       "2 个文件副本已拷贝，1 个已复核跳过。请核对拷贝范围和报告，再推出存储卡。",
       TransferOutcome::completed,
       true,
       true,
       true,
       true},
      // The source is a folder the user added, not an entry of the mounted-volume list: it is
      // never offered for ejecting, and with no card listed there is nothing to check again.
      {"notRemovable",
       {copied("a.jpg", "/d1/a.jpg")},
       VerificationMode::sha256,
       false,
       true,
       "已完成",
       "所选范围的全部副本已通过 SHA256 校验",
       "1 个文件副本已拷贝，0 个已复核跳过。请核对拷贝范围和报告，再推出存储卡。",
       TransferOutcome::completed,
       false,
       true,
       false,
       false},
      {"quick",
       {copied("a.jpg", "/d1/a.jpg")},
       VerificationMode::quick,
       false,
       true,
       "已完成",
       "拷贝完成 · 请查看报告中的校验范围",
       "1 个文件副本已拷贝，0 个已复核跳过。快速模式只检查大小，未做内容哈希校验。",
       TransferOutcome::completed,
       false,
       true,
       true,
       true},
      {"conflicts",
       {copied("a.jpg", "/d1/a.jpg"), record("b.jpg", "/d1/b.jpg", 5, CopyAction::skippedConflict),
        record("c.jpg", "/d1/c.jpg", 5, CopyAction::skippedConflict)},
       VerificationMode::md5,
       true,
       false,
       "完成（有跳过）",
       "警告：完成但有 2 个同名不同内容文件未备份",
       "警告：2 个同名不同内容文件被跳过，未完成备份，请处理冲突后重试。",
       TransferOutcome::warning,
       false,
       false,
       true,
       false},
      // No report set: not a clean end, whatever the copies (the status would claim a saved report).
      {"noReport",
       {copied("a.jpg", "/d1/a.jpg")},
       VerificationMode::sha256,
       true,
       false,
       "已完成",
       "所选范围的全部副本已通过 SHA256 校验",
       "1 个文件副本已拷贝，0 个已复核跳过。请核对拷贝范围和报告，再推出存储卡。报告保存失败：磁盘已满",
       TransferOutcome::warning,
       true,
       false,
       true,
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RunnerHarness r;
    if (row.reportFails)
      r.h.engine.writeReport = [](const ReportInput&, const std::filesystem::path&) -> std::filesystem::path {
        throw std::runtime_error("磁盘已满");
      };
    r.make();
    auto job = r.job("a");
    job.configuration.verify = row.verify;
    // The card is a removable volume of the source list.
    job.sourceVolumePath = job.source;
    job.sourceVolumeUUID = "CARD-1";
    if (row.removable) {
      r.h.volumes->volumes.push_back(
          MountedVolume{job.source, "CARD", std::string("CARD-1"), VolumeValues{true, true, false, true, 1000, 10}});
    } else {
      // An internal disk, which the source list does not show, and the folder added by hand.
      r.h.volumes->volumes.push_back(
          MountedVolume{job.source, "DATA", std::string("CARD-1"), VolumeValues{false, false, true, true, 1000, 10}});
      r.model->addSource(QString::fromStdString(job.source));
      ModelTesting::drain(*r.model);
    }
    r.model->refreshVolumes(false);
    ASSERT_EQ(r.model->sources().size(), 1u);
    ASSERT_EQ(r.model->sources().front().removable, row.removable);
    // The card check looks the source list's cards up in the mount table; nothing else does
    // once the engine has returned.
    int lookupsAtEngineEnd = -1;
    r.script = [&, engine = returning(row.records)](const auto& c, auto& control, auto& onRecord, auto& progress) {
      auto report = engine(c, control, onRecord, progress);
      lookupsAtEngineEnd = r.h.volumes->volumeLookups;
      return report;
    };
    r.startQueue({job});
    EXPECT_EQ(r.h.volumes->volumeLookups > lookupsAtEngineEnd, row.rechecked);

    EXPECT_EQ(r.model->success(), row.success);
    EXPECT_EQ(r.model->progress(), 1.0);
    EXPECT_EQ(r.model->stageProgress(), 1.0);
    EXPECT_EQ(r.model->eta(), "完成");
    const HistoryEntry* e = r.entry("a");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->status, row.historyStatus);
    EXPECT_EQ(r.queued("a").status, Status::completed);
    EXPECT_EQ(r.queued("a").detail, row.phase);
    EXPECT_EQ(e->detail, row.message);
    EXPECT_EQ(e->reportPath.has_value(), row.reportPath);
    if (row.reportPath) {
      EXPECT_TRUE(std::filesystem::is_regular_file(*e->reportPath));
    }
    EXPECT_EQ(r.model->completedCard().has_value(), row.cardOffered);
    EXPECT_EQ(r.outcomes, std::vector<TransferOutcome>{row.outcome});  // one sound per job end
    EXPECT_EQ(r.inhibitor->held, 0);
    EXPECT_FALSE(r.model->busy());
  }
}

TEST(Completion, CountsEachSourceFileOnceHoweverManyDestinations) {
  RunnerHarness r;
  r.h.engine.writeReport = [](const ReportInput&, const std::filesystem::path&) -> std::filesystem::path {
    throw std::runtime_error("no report");
  };
  r.make();
  r.script = returning({record("a.mov", "/1/a.mov", 1000), record("a.mov", "/2/a.mov", 1000),
                        record("a.mov", "/3/a.mov", 1000), record("b.mov", "/1/b.mov", 10)});
  r.startQueue({r.job("a")});
  ASSERT_TRUE(r.entry("a"));
  EXPECT_EQ(r.entry("a")->count, 2);
  EXPECT_EQ(r.entry("a")->bytes, 1010);
}

TEST(Completion, TheHistoryCountsComeFromTheWrittenReport) {
  RunnerHarness r;
  r.make();
  r.script = returning({record("a.mov", "/1/a.mov", 1000), record("a.mov", "/2/a.mov", 1000)});
  r.startQueue({r.job("a")});
  ASSERT_TRUE(r.entry("a"));
  EXPECT_EQ(r.entry("a")->count, 1);
  EXPECT_EQ(r.entry("a")->bytes, 1000);
  EXPECT_EQ(*r.entry("a")->reportPath, (r.h.state() / "Reports" / "H-a" / "report.json").string());
}

// The queue record's source, destinations and folder are a copy for the pages; the engine
// copies what the configuration says, and the report of a completed and of a failed run says
// the same.
TEST(Completion, TheReportNamesThePathsTheEngineWasGiven) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failed run" : "completed run");
    RunnerHarness r;
    r.make();
    auto job = r.job("a");
    const auto second = r.folder("dst-a-2");
    job.configuration.destinations.push_back(second);
    job.configuration.relativeFolder = "2024.05.01/copied";
    job.source = "/media/alice/LISTED";
    job.targets = {"/mnt/listed"};
    job.namespace_ = "2024.05.01/listed";
    r.script = fails ? throwing(StorrowCore::StorrowError::io("读取失败"))
                     : returning({record(job.configuration.source / "a.mov",
                                         job.configuration.destinations[0] / "a.mov", 1000)});
    r.startQueue({job});
    // A failed run looks again three times before it counts as failed.
    for (int i = 0; i < 4 && r.model->busy(); ++i) r.tick();
    ASSERT_FALSE(r.model->busy());
    ASSERT_TRUE(r.entry("a"));
    ASSERT_TRUE(r.entry("a")->reportPath);
    std::ifstream in(*r.entry("a")->reportPath, std::ios::binary);
    const auto report = StorrowCore::json::parse(std::string(std::istreambuf_iterator<char>(in), {})).at("report");
    EXPECT_EQ(report.at("source"), job.configuration.source.string());
    EXPECT_EQ(report.at("destinations"),
              (StorrowCore::Json{job.configuration.destinations[0].string(), second.string()}));
    EXPECT_EQ(report.at("relativeFolder"), "2024.05.01/copied");
  }
}

TEST(Completion, TheWrittenReportIsReadBackOffTheMainThread) {
  RunnerHarness r;
  std::vector<std::thread::id> readers;
  auto read = r.h.engine.recordedSourceSummary;
  r.h.engine.recordedSourceSummary = [&readers, read](const std::filesystem::path& report) {
    readers.push_back(std::this_thread::get_id());
    return read(report);
  };
  r.make(true);  // a real worker thread
  r.script = returning({record("a.mov", "/1/a.mov", 1000), record("a.mov", "/2/a.mov", 1000)});
  r.model->setQueue({r.job("a")});
  r.model->setQueueEnabled(true);
  r.runner->runNextQueuedJob();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !r.model->busy(); }, 20000));
  ASSERT_TRUE(r.entry("a"));
  EXPECT_EQ(r.entry("a")->count, 1);
  EXPECT_EQ(r.entry("a")->bytes, 1000);
  ASSERT_FALSE(readers.empty());
  for (auto reader : readers) EXPECT_NE(reader, std::this_thread::get_id());
}

// ---- The end of a job whose engine threw.

TEST(Failure, EndsTheJobAsCancelledWaitingOrFailed) {
  struct Row {
    const char* name;
    bool cancelled;
    bool sourceMissing;
    const char* queueDetail;
    Status queueStatus;
    const char* historyStatus;
    const char* phase;
    bool busyAfter;
    std::vector<TransferOutcome> outcomes;
    bool stops = false;  // the user stops the job just before the engine fails
  };
  const std::string cancelText = StorrowCore::StorrowError::cancelled().errorDescription();
  std::vector<Row> rows{
      {"cancelled",
       true,
       false,
       cancelText.c_str(),
       Status::cancelled,
       "已终止",
       "已终止 · 已完成文件保留",
       false,
       {TransferOutcome::cancelled}},
      {"waiting",
       false,
       true,
       "读取失败",
       Status::waitingForMedia,
       "等待设备重连",
       "等待设备重连 · 已完成文件将重新复核",
       true,
       {}},
      {"failed", false, false, "读取失败", Status::failed, "失败", "拷贝未完成", false, {TransferOutcome::warning}},
      // While stopping, a failure never turns into a wait, even with the card gone.
      {"stopped, then failed with the card gone",
       false,
       true,
       "读取失败",
       Status::failed,
       "失败",
       "拷贝未完成",
       false,
       {TransferOutcome::warning},
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RunnerHarness r;
    r.make();
    auto job = r.job("a");
    if (row.sourceMissing) {
      // The card was at /media/CARD when queued and has gone by the time the engine fails.
      job.source = "/media/CARD/DCIM";
      job.configuration.source = job.source;
      job.sourceVolumePath = "/media/CARD";
      r.h.volumes->otherMountPoints.push_back("/media/CARD");
    }
    r.script = [&](const auto& c, StorrowCore::CopyControl& control, auto& onRecord,
                   auto& progress) -> StorrowCore::CopyReport {
      if (c.source != job.configuration.source) return returning({})(c, control, onRecord, progress);
      onRecord(record("a.jpg", "/d/a.jpg", 10));
      if (row.sourceMissing) r.h.volumes->otherMountPoints.pop_back();
      if (row.stops) r.runner->stop();
      if (row.cancelled) throw StorrowCore::StorrowError::cancelled();
      throw StorrowCore::StorrowError::io("读取失败");
    };
    r.startQueue({job, r.job("next")});
    // A failure that is no missing volume is looked at again for a few seconds first.
    if (!row.cancelled && !row.sourceMissing) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.queued("a").status, Status::running);
        r.tick();
      }
    }
    EXPECT_EQ(r.queued("a").status, row.queueStatus);
    EXPECT_EQ(r.queued("a").detail, row.queueDetail);
    const HistoryEntry* e = r.entry("a");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->status, row.historyStatus);
    EXPECT_EQ(e->detail, row.queueDetail);
    ASSERT_TRUE(e->reportPath);  // a report set for every engine run
    EXPECT_EQ(e->count, 1);
    if (row.busyAfter) {
      EXPECT_EQ(r.model->phase(), row.phase);
      EXPECT_EQ(r.model->speed(), "—");
      EXPECT_EQ(r.model->eta(), "—");
    } else {
      ASSERT_EQ(r.phaseAtEnd.size(), 2u);  // this job's end, then the next one's
      EXPECT_EQ(r.phaseAtEnd[0], row.phase);
      EXPECT_EQ(r.messageAtEnd[0].toStdString(), row.queueDetail);
      EXPECT_FALSE(r.successAtEnd[0]);
    }
    EXPECT_EQ(r.model->busy(), row.busyAfter);
    ASSERT_GE(r.outcomes.size(), row.outcomes.size());
    EXPECT_EQ(std::vector<TransferOutcome>(r.outcomes.begin(), r.outcomes.begin() + row.outcomes.size()), row.outcomes);
    EXPECT_EQ(r.inhibitor->held, row.busyAfter ? 1 : 0);
    EXPECT_EQ(r.queued("next").status, row.busyAfter ? Status::queued : Status::completed);
  }
}

TEST(Failure, AFailedRunWithoutItsReportSaysSoOnTheMessageLine) {
  RunnerHarness r;
  r.h.engine.writeReport = [](const ReportInput&, const std::filesystem::path&) -> std::filesystem::path {
    throw std::runtime_error("只读文件系统");
  };
  r.make();
  r.script = throwing(StorrowCore::StorrowError::cancelled());
  r.startQueue({r.job("a")});
  const std::string cancelText = StorrowCore::StorrowError::cancelled().errorDescription();
  EXPECT_EQ(r.model->message().toStdString(), cancelText + "报告保存失败：只读文件系统");
  ASSERT_TRUE(r.entry("a"));
  EXPECT_EQ(r.entry("a")->detail, cancelText);
  EXPECT_FALSE(r.entry("a")->reportPath);
}

TEST(Failure, ACardStillListedAMomentAfterItsReadsFailedIsWaitedFor) {
  RunnerHarness r;
  r.make();
  auto job = r.job("a");
  job.source = "/media/CARD/DCIM";
  job.configuration.source = job.source;
  job.sourceVolumePath = "/media/CARD";
  r.h.volumes->otherMountPoints.push_back("/media/CARD");
  r.script = throwing(StorrowCore::StorrowError::io("读取失败"));
  r.startQueue({job});
  EXPECT_EQ(r.queued("a").status, Status::running);  // still listed: look again
  r.tick();
  r.h.volumes->otherMountPoints.pop_back();  // now the mount table has caught up
  r.tick();
  EXPECT_EQ(r.queued("a").status, Status::waitingForMedia);
  EXPECT_TRUE(r.outcomes.empty());
}

// ---- Stop, pause and quit.

TEST(Stop, WhileTheEngineRunsCancelsItAndTheJobEndsCancelled) {
  RunnerHarness r;
  r.make();
  std::vector<QString> phases;
  r.script = [&](const auto& c, StorrowCore::CopyControl& control, auto& onRecord,
                 auto& progress) -> StorrowCore::CopyReport {
    if (r.model->activeJobID() != "H-a") return returning({})(c, control, onRecord, progress);
    r.runner->stop();
    phases.push_back(r.model->phase());
    EXPECT_TRUE(r.model->stopping());
    EXPECT_EQ(r.queued("a").status, Status::running);  // unchanged until the engine throws
    control.checkpoint();                              // throws: cancelled
    ADD_FAILURE() << "the control was not cancelled";
    return {};
  };
  r.startQueue({r.job("a"), r.job("next")});
  EXPECT_EQ(phases, std::vector<QString>{"正在终止，等待文件释放"});
  EXPECT_EQ(r.queued("a").status, Status::cancelled);
  ASSERT_TRUE(r.entry("a"));
  EXPECT_EQ(r.entry("a")->status, "已终止");
  EXPECT_EQ(r.phaseAtEnd.at(0), "已终止 · 已完成文件保留");
  EXPECT_FALSE(r.model->stopping());
  EXPECT_EQ(r.outcomes.front(), TransferOutcome::cancelled);
  EXPECT_EQ(r.queued("next").status, Status::completed);
}

TEST(Stop, WithQuitRequestedTerminatesOnceAndStartsNothingMore) {
  RunnerHarness r;
  r.make();
  r.script = [&](const auto&, StorrowCore::CopyControl& control, auto&, auto&) -> StorrowCore::CopyReport {
    r.model->setQuitWhenFinished(true);
    r.runner->stop();
    control.checkpoint();
    return {};
  };
  r.startQueue({r.job("a"), r.job("next")});
  EXPECT_EQ(r.terminated, 1);
  EXPECT_FALSE(r.model->queueEnabled());
  EXPECT_EQ(r.queued("next").status, Status::queued);
  EXPECT_EQ(r.engineCalls, 1);
  EXPECT_EQ(r.outcomes, std::vector<TransferOutcome>{TransferOutcome::cancelled});
}

TEST(Pause, HoldsTheEngineAndKeepsThePausedTextAgainstProgress) {
  RunnerHarness r;
  r.make();
  r.script = [&](const auto& c, StorrowCore::CopyControl& control, auto& onRecord, auto& progress) {
    r.runner->togglePause();
    EXPECT_EQ(r.queued("a").status, Status::paused);
    EXPECT_EQ(r.queued("a").detail, "已暂停 · 保持设备连接");
    EXPECT_EQ(r.model->speed(), "—");
    StorrowCore::CopyProgress p;
    p.phase = "拷贝阶段";
    p.completedFiles = 3;
    p.totalFiles = 9;
    p.copiedBytes = 77;
    p.processedBytes = 30;
    p.totalBytes = 120;
    progress(p);
    r.deliver();  // a snapshot arriving while paused
    EXPECT_EQ(r.model->phase(), "已暂停 · 保持设备连接");
    EXPECT_DOUBLE_EQ(r.model->progress(), 0.25);
    EXPECT_EQ(r.model->completedCount(), 3);
    EXPECT_EQ(r.model->plannedCount(), 9);
    EXPECT_EQ(r.model->writtenBytes(), 77);
    r.runner->togglePause();
    EXPECT_EQ(r.queued("a").status, Status::running);
    EXPECT_EQ(r.queued("a").detail, "继续拷贝与校验");
    control.checkpoint();  // released: returns at once
    return returning({})(c, control, onRecord, progress);
  };
  r.startQueue({r.job("a")});
  EXPECT_EQ(r.queued("a").status, Status::completed);
  r.runner->togglePause();  // no job: nothing
  EXPECT_FALSE(r.model->paused());
}

TEST(Pause, EachQueueChangeCarriesTheNewStatusWithItsDetail) {
  RunnerHarness r;
  r.make();
  std::vector<std::pair<Status, std::string>> seen;
  r.script = [&](const auto& c, StorrowCore::CopyControl& control, auto& onRecord, auto& progress) {
    auto watch = QObject::connect(r.model.get(), &StorrowModel::queueChanged, r.model.get(),
                                  [&] { seen.emplace_back(r.queued("a").status, r.queued("a").detail); });
    r.runner->togglePause();
    r.runner->togglePause();
    QObject::disconnect(watch);
    return returning({})(c, control, onRecord, progress);
  };
  r.startQueue({r.job("a")});
  EXPECT_EQ(seen, (std::vector<std::pair<Status, std::string>>{{Status::paused, "已暂停 · 保持设备连接"},
                                                               {Status::running, "继续拷贝与校验"}}));
}

TEST(Hops, WhatTheWorkerPostsAfterTheRunnerIsGoneIsDropped) {
  RunnerHarness r;
  r.make(true);  // a real worker thread
  std::mutex gate;
  gate.lock();
  r.script = [&](const auto& c, StorrowCore::CopyControl& control, auto& onRecord, auto& progress) {
    std::lock_guard hold(gate);
    StorrowCore::CopyProgress p;
    p.phase = "拷贝阶段";
    p.completedFiles = 5;
    progress(p);
    return returning({})(c, control, onRecord, progress);
  };
  r.model->setQueue({r.job("a")});
  r.model->setQueueEnabled(true);
  r.runner->runNextQueuedJob();
  ASSERT_TRUE(r.model->busy());
  gate.unlock();
  r.runner.reset();  // joins the worker; its posts go with the runner
  r.deliver();
  EXPECT_EQ(r.model->completedCount(), 0);
  EXPECT_EQ(r.model->queue().at(0).status, Status::running);
}

TEST(Hops, WhatAnEarlierRunPostsIsDroppedOnceAnotherRunTookOver) {
  struct Row {
    const char* name;
    std::function<void(RunnerHarness&)> takeOver;
  };
  const std::vector<Row> rows{
      // As after a wait for media: the same job launched again.
      {"a newer launch of the same job", [](RunnerHarness& r) { r.model->nextLaunchSerial(); }},
      {"another job active", [](RunnerHarness& r) { r.model->setActiveJobID("H-other"); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RunnerHarness r;
    r.make();
    r.script = [&](const auto& c, StorrowCore::CopyControl& control, auto& onRecord, auto& progress) {
      StorrowCore::CopyProgress p;
      p.phase = "拷贝阶段";
      p.completedFiles = 5;
      progress(p);
      // The inline worker's hops are posted; they arrive after the take-over.
      row.takeOver(r);
      return returning({record("a.jpg", "/d/a.jpg", 1)})(c, control, onRecord, progress);
    };
    r.startQueue({r.job("a")});
    EXPECT_EQ(r.engineCalls, 1);
    EXPECT_EQ(r.model->completedCount(), 0);
    EXPECT_EQ(r.queued("a").status, Status::running);
    EXPECT_TRUE(r.model->busy());
    EXPECT_TRUE(r.outcomes.empty());
    ASSERT_TRUE(r.entry("a"));
    EXPECT_EQ(r.entry("a")->status, "进行中");
  }
}

TEST(Hops, ProgressIsPublishedInOrderFromTheWorkerThread) {
  RunnerHarness r;
  r.make(true);
  r.script = [&](const auto& c, StorrowCore::CopyControl& control, auto& onRecord, auto& progress) {
    for (int i = 1; i <= 50; ++i) {
      StorrowCore::CopyProgress p;
      p.phase = "拷贝阶段";
      p.completedFiles = i;
      p.totalFiles = 50;
      progress(p);
    }
    return returning({})(c, control, onRecord, progress);
  };
  std::vector<int> seen;
  QObject::connect(r.model.get(), &StorrowModel::completedCountChanged,
                   [&] { seen.push_back(r.model->completedCount()); });
  r.model->setQueue({r.job("a")});
  r.model->setQueueEnabled(true);
  r.runner->runNextQueuedJob();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !r.model->busy(); }, 20000));
  // Up to the last file; the script's final snapshot and the completion come after.
  auto last = std::find(seen.begin(), seen.end(), 50);
  ASSERT_NE(last, seen.end());
  EXPECT_TRUE(std::is_sorted(seen.begin(), last + 1));
  EXPECT_EQ(r.queued("a").status, Status::completed);
}

}  // namespace
