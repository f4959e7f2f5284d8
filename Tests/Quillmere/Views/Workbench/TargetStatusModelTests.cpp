// The destination status reads: real folders, a tmpfs, and the FUSE test file system holding
// statfs the way a hung network mount does.
#include <sys/mount.h>
#include <sys/stat.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

#include "FuseMount.h"
#include "TempDir.h"
#include "Views/Workbench/TargetStatusModel.h"

namespace Quillmere {
namespace {

using TestSupport::FuseFaults;
using TestSupport::FuseMount;
using TestSupport::TempDir;

bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10'000); }

TEST(TargetFacts, ReadsARealFolderAndAMissingOne) {
  TempDir temp;
  std::filesystem::create_directories(temp / "dest");
  auto facts = readTargetFacts(temp / "dest");
  EXPECT_TRUE(facts.exists);
  ASSERT_TRUE(facts.available);
  EXPECT_GT(*facts.available, 0);
  struct stat status {};
  ASSERT_EQ(::stat((temp / "dest").c_str(), &status), 0);
  EXPECT_EQ(facts.fileSystem, static_cast<std::uint64_t>(status.st_dev));
  // Whether it is local is the mount table's answer, asked on the main thread.
  EXPECT_FALSE(facts.local);

  auto missing = readTargetFacts(temp / "gone");
  EXPECT_FALSE(missing.exists);
  EXPECT_FALSE(missing.available);
  EXPECT_FALSE(missing.fileSystem);
}

TEST(TargetStatusModel, CardsSameVolumeAndTheMissingFolderComeFromBackgroundReads) {
  TempDir temp;
  std::filesystem::create_directories(temp / "a");
  std::filesystem::create_directories(temp / "b");
  TargetStatusModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setTargets({(temp / "a").string(), (temp / "b").string(), (temp / "missing").string()});
  EXPECT_EQ(model.count(), 3);
  // Nothing is known before the reads answer, and nothing was read on this thread.
  EXPECT_FALSE(model.card(0).known);
  ASSERT_TRUE(waitFor([&] {
    return model.facts((temp / "missing").string()).has_value() && model.facts((temp / "a").string()) &&
           model.facts((temp / "b").string());
  }));
  EXPECT_TRUE(model.sameVolume());  // two folders of one file system
  auto primary = model.card(0);
  EXPECT_EQ(primary.role, QStringLiteral("主拷贝"));
  EXPECT_TRUE(primary.exists);
  EXPECT_TRUE(primary.statusText.startsWith(QStringLiteral("可用 ")));
  EXPECT_EQ(model.card(1).role, QStringLiteral("备份 1"));
  auto missing = model.card(2);
  EXPECT_EQ(missing.role, QStringLiteral("备份 2"));
  EXPECT_FALSE(missing.exists);
  EXPECT_EQ(missing.statusText, QStringLiteral("目录不可用 · 请重新挂载"));
  EXPECT_EQ(model.data(model.index(2), model.roleNames().key("statusText")).toString(), missing.statusText);
  EXPECT_EQ(model.data(model.index(2), Qt::DisplayRole).toString(), missing.name);

  // With one of the pair gone, the warning goes; after it reappears and a refresh (a mount
  // change), the folder is back and so is the warning.
  QSignalSpy sameVolume(&model, &TargetStatusModel::sameVolumeChanged);
  std::filesystem::remove(temp / "b");
  model.refresh();
  ASSERT_TRUE(waitFor([&] { return !model.sameVolume(); }));
  EXPECT_FALSE(model.card(1).exists);
  std::filesystem::create_directories(temp / "b");
  model.refresh();
  ASSERT_TRUE(waitFor([&] { return model.sameVolume(); }));
  EXPECT_EQ(sameVolume.count(), 2);
}

TEST(TargetStatusModel, SeparateFileSystemsAreNoSameVolume) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  TempDir temp;
  std::filesystem::create_directories(temp / "disk");
  std::filesystem::create_directories(temp / "local");
  if (::mount("tarnwick-test", (temp / "disk").c_str(), "tmpfs", 0, "size=8m") != 0)
    GTEST_SKIP() << "tmpfs: " << std::strerror(errno);
  {
    TargetStatusModel model;
    model.setTargets({(temp / "disk").string(), (temp / "local").string()});
    ASSERT_TRUE(waitFor([&] { return model.card(0).known && model.card(1).known; }));
    EXPECT_FALSE(model.sameVolume());
    // 8 MiB of tmpfs, nearly all of it free.
    auto free = model.facts((temp / "disk").string())->available.value_or(0);
    EXPECT_GT(free, 7 * 1024 * 1024);
    EXPECT_LE(free, 8 * 1024 * 1024);
    EXPECT_EQ(model.card(0).symbol, QStringLiteral("externaldrive"));
  }
  ::umount2((temp / "disk").c_str(), MNT_DETACH);
}

TEST(TargetStatusModel, NetworkVolumeShowsTheNetworkSymbol) {
  // The reader itself is checked above; here a probe that answers as a network share does.
  TargetStatusModel model([](const std::filesystem::path&) { return TargetFacts{true, 1'000, false, 9}; });
  model.setTargets({"/srv/nas/share"});
  ASSERT_TRUE(waitFor([&] { return model.card(0).known; }));
  EXPECT_EQ(model.card(0).symbol, QStringLiteral("network"));
  EXPECT_EQ(model.card(0).statusText, QStringLiteral("可用 1 KB"));
}

// What the main thread asks of the mount table completes each answer: the network symbol comes
// from the file system's type, and a disk that is away shows its folder as unavailable, with
// no free space of the disk underneath, no volume buttons and no part in the same-volume
// warning.
TEST(TargetStatusModel, TheMountTableSaysWhetherADiskIsLocalOrAway) {
  struct Row {
    const char* what;
    std::optional<bool> local;
    bool away;
    const char* symbol;
    bool exists;
    const char* status;
  } rows[] = {
      {"a local disk", true, false, "externaldrive", true, "可用 1 KB"},
      {"a network share", false, false, "network", true, "可用 1 KB"},
      {"a mount the table does not list", std::nullopt, false, "externaldrive", true, "可用 1 KB"},
      {"a disk that is away, its mount folder left", true, true, "externaldrive", false, "目录不可用 · 请重新挂载"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TargetStatusModel model([](const std::filesystem::path&) { return TargetFacts{true, 1'000, std::nullopt, 9}; });
    std::vector<std::uint64_t> asked;
    model.setMountQuestions({[&](std::uint64_t fileSystem) {
                               asked.push_back(fileSystem);
                               return row.local;
                             },
                             [&](const std::string& path) { return row.away && path == "/mnt/backup"; }});
    model.setTargets({"/mnt/backup", "/home/alice/copies"});
    ASSERT_TRUE(waitFor([&] { return model.card(0).known && model.card(1).known; }));
    const auto card = model.card(0);
    EXPECT_EQ(card.symbol, QString::fromLatin1(row.symbol));
    EXPECT_EQ(card.exists, row.exists);
    EXPECT_EQ(card.showVolumeButtons, row.exists);
    EXPECT_EQ(card.statusText, QString::fromUtf8(row.status));
    EXPECT_EQ(model.card(1).statusText, QStringLiteral("可用 1 KB"));
    // Both answers name file system 9: the pair shares it unless one disk is away.
    EXPECT_EQ(model.sameVolume(), !row.away);
    const std::vector<std::uint64_t> bothAsked{9, 9};
    EXPECT_EQ(asked, row.away ? std::vector<std::uint64_t>(1, 9) : bothAsked);
  }
}

// The cards of one refresh take their answers from one read of the mount table, and the next
// refresh reads it again.
TEST(TargetStatusModel, ARefreshOfSeveralCardsReadsTheMountTableOnce) {
  TargetStatusModel model([](const std::filesystem::path& path) {
    return TargetFacts{true, 1'000, std::nullopt, path.filename() == "share" ? 8u : 9u};
  });
  int tableReads = 0;
  TargetStatusModel::MountQuestions questions;
  questions.fileSystemIsLocal = [](std::uint64_t) -> std::optional<bool> {
    ADD_FAILURE() << "the table was read for one card";
    return std::nullopt;
  };
  questions.readLocalFileSystems = [&] {
    ++tableReads;
    return [](std::uint64_t fileSystem) { return std::optional<bool>(fileSystem == 9); };
  };
  model.setMountQuestions(questions);
  QSignalSpy arrived(&model, &TargetStatusModel::factsArrived);
  model.setTargets({"/mnt/a", "/mnt/b", "/mnt/share", "/mnt/c"});
  ASSERT_TRUE(waitFor([&] { return arrived.count() == 4; }));
  EXPECT_EQ(tableReads, 1);
  EXPECT_EQ(model.card(0).symbol, QStringLiteral("externaldrive"));
  EXPECT_EQ(model.card(2).symbol, QStringLiteral("network"));
  EXPECT_EQ(model.card(3).symbol, QStringLiteral("externaldrive"));

  model.refresh();
  ASSERT_TRUE(waitFor([&] { return arrived.count() == 8; }));
  EXPECT_EQ(tableReads, 2);
}

TEST(TargetStatusModel, HungFileSystemNeverGetsASecondReadAndTheMainThreadKeepsTurning) {
  if (!FuseMount::available()) GTEST_SKIP() << "FUSE not available: " << FuseMount::unavailableReason();
  TempDir backing;
  TempDir local;
  FuseFaults faults;
  faults.holdStatfs = true;
  FuseMount hung(backing.path(), {.faults = faults});

  TargetStatusModel model;
  model.setRefreshInterval(10);  // the slow timer, made fast
  QSignalSpy arrived(&model, &TargetStatusModel::factsArrived);
  model.setTargets({hung.path().string(), local.path().string()});

  // While the FUSE read hangs, the other folder is read again and again, the event loop keeps
  // turning (a timer of our own keeps firing), and the hung folder still has its one read.
  int ticks = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
  heartbeat.start(5);
  const auto localPath = local.path().string();
  ASSERT_TRUE(waitFor([&] {
    int localAnswers = 0;
    for (const auto& args : arrived)
      if (args.at(0).toString() == QString::fromStdString(localPath)) ++localAnswers;
    return localAnswers >= 5 && ticks >= 20;
  }));
  // Mount changes and a job's end ask for reads too; none reaches the hung folder.
  for (int i = 0; i < 5; ++i) model.refresh();
  model.setTargets({local.path().string()});
  model.setTargets({hung.path().string(), local.path().string()});
  QTest::qWait(0);
  EXPECT_EQ(hung.statfsRequests(), 1u);
  EXPECT_TRUE(model.reading(hung.path().string()));
  EXPECT_FALSE(model.card(0).known);
  EXPECT_TRUE(model.card(1).known);

  // Once the file system answers, the card fills in and reads resume.
  hung.setFaults({});
  ASSERT_TRUE(waitFor([&] { return model.card(0).known; }));
  EXPECT_TRUE(model.card(0).exists);
  ASSERT_TRUE(waitFor([&] { return hung.statfsRequests() >= 2; }));
  heartbeat.stop();
  model.setRefreshInterval(1'000'000);
  // Let the last read answer before the mount goes.
  ASSERT_TRUE(waitFor([&] { return !model.reading(hung.path().string()); }));
}

TEST(TargetStatusModel, AnswerAfterTheModelIsGoneIsDropped) {
  std::atomic<bool> release = false;
  std::atomic<bool> finished = false;
  {
    TargetStatusModel model([&](const std::filesystem::path&) {
      while (!release) std::this_thread::yield();
      return TargetFacts{true, 1, true, 1};
    });
    model.setTargets({"/x"});
  }
  // The read answers with no model left; the queued answer finds no one.
  TargetStatusModel witness([&](const std::filesystem::path&) {
    finished = true;
    return TargetFacts{};
  });
  release = true;
  witness.setTargets({"/y"});
  ASSERT_TRUE(waitFor([&] { return witness.card(0).known; }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace Quillmere
