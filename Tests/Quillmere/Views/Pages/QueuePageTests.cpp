// The queue page's presenter over a real model: its rows follow the queue, the history and the
// active job as a list model; the header runs the queue only without a card eject; the live
// texts follow the running job; the row actions reach the queue control with the row's id.
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "CardFixture.h"
#include "PageHarness.h"
#include "RecordSamples.h"
#include "Views/Pages/QueuePage.h"

using namespace Quillmere;
using PageTesting::PageHarness;
using Status = QueueJob::Status;

namespace {

QueueJob job(const std::string& historyID, Status status) { return ModelTesting::sampleJob(historyID, status); }

TEST(QueuePage, RowsFollowTheQueueHistoryAndActiveJob) {
  PageHarness p;
  QueuePage page(*p.model, p.queueActions());
  QAbstractItemModelTester tester(page.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_TRUE(page.empty());
  EXPECT_EQ(page.rows()->rowCount(), 0);
  EXPECT_FALSE(page.runEnabled());
  EXPECT_FALSE(page.stopAllEnabled());

  QSignalSpy rowsChanged(&page, &QueuePage::rowsChanged);
  p.model->setQueue({job("H-1", Status::running), job("H-2", Status::queued), job("H-3", Status::completed)});
  EXPECT_GE(rowsChanged.count(), 1);
  ASSERT_EQ(page.rows()->rowCount(), 3);
  EXPECT_FALSE(page.empty());
  EXPECT_EQ(page.rows()->value(0, "statusLabel"), QString::fromUtf8("拷贝中"));
  EXPECT_EQ(page.rows()->value(1, "id"), "J-H-2");
  EXPECT_EQ(page.rows()->value(2, "retryShown"), false);
  EXPECT_EQ(page.rows()->value(0, "liveShown"), false);  // no active job yet
  EXPECT_EQ(page.rows()->value(0, "destinations").toStringList().size(), 2);
  EXPECT_TRUE(page.runEnabled());

  // The job runner names the active job and then reports busy.
  p.model->setActiveJobID("H-1");
  p.model->setBusy(true);
  EXPECT_EQ(page.rows()->value(0, "liveShown"), true);
  EXPECT_EQ(page.rows()->value(0, "deleteEnabled"), false);
  EXPECT_EQ(page.rows()->value(1, "liveShown"), false);
  EXPECT_FALSE(page.runEnabled());
  EXPECT_TRUE(page.stopAllEnabled());

  // The history closing the completed job with skips makes it retry-worthy.
  p.model->setHistory({ModelTesting::sampleEntry("H-3", "完成（有跳过）")});
  EXPECT_EQ(page.rows()->value(2, "retryShown"), true);

  // Every role the delegates bind has a name and a value.
  auto names = page.rows()->roleNames();
  for (const char* role : {"id",          "historyID",    "title",      "iconName",   "iconColor",  "statusLabel",
                           "statusColor", "createdText",  "pauseShown", "pauseTitle", "retryShown", "deleteEnabled",
                           "deleteHelp",  "cancelShown",  "project",    "camera",     "card",       "verify",
                           "source",      "destinations", "detail",     "liveShown"}) {
    EXPECT_TRUE(names.values().contains(role)) << role;
    EXPECT_TRUE(page.rows()->value(0, role).isValid()) << role;
  }
  // The roles are the row's fields and nothing else.
  EXPECT_EQ(names.size(), 22);
  const auto first = page.rows()->index(0);
  for (int role : {static_cast<int>(Qt::DisplayRole), static_cast<int>(Qt::UserRole),
                   static_cast<int>(Qt::UserRole) + 1 + static_cast<int>(names.size())})
    EXPECT_FALSE(page.rows()->data(first, role).isValid()) << role;
}

TEST(QueuePage, RunSwitchesTheQueueOnAndStartsTheNextJobButNotDuringAnEject) {
  PageHarness p;
  QueuePage page(*p.model, p.queueActions());
  p.model->setQueue({job("H-1", Status::queued)});
  page.runQueue();
  EXPECT_TRUE(p.model->queueEnabled());
  EXPECT_EQ(p.calls, (std::vector<std::string>{"runNextQueuedJob"}));

  page.stopAll();
  page.togglePause();
  page.retry("J-H-1");
  page.cancel("J-H-1");
  page.remove("J-H-1");
  EXPECT_EQ(p.calls, (std::vector<std::string>{"runNextQueuedJob", "stopAll", "togglePause", "resumeQueuedJob:J-H-1",
                                               "cancelQueuedJob:J-H-1", "deleteQueuedJob:J-H-1"}));
}

TEST(QueuePage, RunDoesNothingWhileTheCompletedCardIsEjected) {
  ModelTesting::CardFixture f;
  auto model = f.model(false);
  std::vector<std::string> calls;
  QueueActions actions;
  actions.runNextQueuedJob = [&] { calls.push_back("runNextQueuedJob"); };
  QueuePage page(*model, actions);
  model->setQueue({job("H-1", Status::queued)});
  model->setCompletedCard(StorrowModel::CompletedCard{f.card, f.uuid});
  model->ejectCompletedCard();
  ASSERT_TRUE(model->ejectingCard());
  EXPECT_TRUE(page.runEnabled());  // the button stays enabled; its action refuses
  page.runQueue();
  EXPECT_FALSE(model->queueEnabled());
  EXPECT_TRUE(calls.empty());

  f.ejector->answer(0);
  ModelTesting::drain(*model);
  ASSERT_FALSE(model->ejectingCard());
  page.runQueue();
  EXPECT_TRUE(model->queueEnabled());
  EXPECT_EQ(calls, (std::vector<std::string>{"runNextQueuedJob"}));
}

TEST(QueuePage, TheLiveTextsFollowTheRunningJob) {
  PageHarness p;
  QueuePage page(*p.model, p.queueActions());
  QSignalSpy live(&page, &QueuePage::liveChanged);
  p.model->setTransferStage("verify");
  p.model->setStageProgress(0.999);
  p.model->setSpeed("182 MB/s");
  p.model->setEta("3 分钟");
  p.model->setCurrentFile("DCIM/100MSDCF/DSC0001.ARW");
  EXPECT_EQ(live.count(), 5);
  EXPECT_EQ(page.stageLabelText(), QString::fromUtf8("校验阶段"));
  EXPECT_EQ(page.percentText(), "99%");
  EXPECT_EQ(page.speedText(), QString::fromUtf8("实时速度 182 MB/s"));
  EXPECT_EQ(page.etaText(), QString::fromUtf8("预计剩余 3 分钟"));
  EXPECT_EQ(page.currentFile(), "DCIM/100MSDCF/DSC0001.ARW");
  p.model->setTransferStage("copy");
  EXPECT_EQ(page.stageLabelText(), QString::fromUtf8("拷贝阶段"));
}

TEST(QueuePage, DismissingTheBannerClearsTheMessageLine) {
  PageHarness p;
  QueuePage page(*p.model, p.queueActions());
  p.model->setMessage("已从任务列表移除；已拷贝文件、历史记录与报告保留。");
  page.dismissMessage();
  EXPECT_TRUE(p.model->message().isEmpty());
}

}  // namespace
