// Scanning the selected source and the preview: superseded scans never publish, both engine
// scans run with the settings' scope, failures and empty scopes, the rows, and what the pages
// derive from them (visible rows, selected row, total, start readiness).
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "CardFixture.h"
#include "ModelHarness.h"
#include "ScanGate.h"
#include "StorrowCore/Date.h"

using namespace Quillmere;
using ModelTesting::ModelHarness;
using ModelTesting::ScanGate;
using TestSupport::writeFile;

namespace {

// The model takes and returns selections as QString; fromStdString reads the path's bytes as
// UTF-8.
QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Keeps the order of the rows, so comparing the result with a list also checks the order in which
// the model presents them.
std::vector<std::string> relatives(const std::vector<PreviewFile>& rows) {
  std::vector<std::string> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back(row.relative);
  return out;
}

// A small card: photos, a video, a sidecar.
void writeCard(const std::filesystem::path& root) {
  // The five sizes 300, 200, 100, 50 and 1 all differ, so a size identifies its file and a total
  // of 651 shows that none is missing.
  writeFile(root / "DCIM" / "100MSDCF" / "DSC00001.ARW", std::string(300, 'r'));
  writeFile(root / "DCIM" / "100MSDCF" / "DSC00001.JPG", std::string(200, 'j'));
  writeFile(root / "DCIM" / "100MSDCF" / "IMG_0002.JPG", std::string(100, 'j'));
  writeFile(root / "PRIVATE" / "M4ROOT" / "CLIP" / "C0001.MP4", std::string(50, 'v'));
  writeFile(root / "notes.txt", "n");
}

TEST(Scan, ASecondSelectionSupersedesTheFirstWhichNeverShowsAnything) {
  ModelHarness h;
  writeCard(h.temp / "A");
  writeFile(h.temp / "B" / "DCIM" / "B.JPG", "b");
  // The gate wraps the engine's scan before the model is made, so that no scan can slip past it.
  ScanGate gate(h.engine);
  auto model = h.make();
  model->addSource(h.temp / "A");
  // Without this wait, B could be added before A's scan had begun, and nothing would be
  // superseded. The gate's count only grows, so waiting for 2 below means that B's first scan has
  // arrived as well.
  gate.waitForHeldScans(1);
  model->addSource(h.temp / "B");
  gate.waitForHeldScans(2);
  // Both held scans are released together and may finish in either order; the expectations below
  // must hold for both orders.
  gate.open();
  ModelTesting::drain(*model);

  EXPECT_EQ(relatives(model->files()), std::vector<std::string>{"DCIM/B.JPG"});
  EXPECT_TRUE(model->message().isEmpty());  // A's cancellation error is never shown
  EXPECT_TRUE(model->scanCompleted());
  EXPECT_FALSE(model->scanning());
  bool aCancelled = false;
  // B may pass the gate more than once, as a whole source and then with the settings' scope, and
  // none of its calls may be cancelled.
  for (const auto& call : gate.calls()) {
    if (call.source == h.temp / "A") aCancelled = call.cancelledWhenReleased;
    if (call.source == h.temp / "B") {
      EXPECT_FALSE(call.cancelledWhenReleased);
    }
  }
  // The flag starts as false, so a scan of A that was never recorded fails here too.
  EXPECT_TRUE(aCancelled);
}

TEST(Scan, AResultArrivingAfterTheSourceVanishedIsDropped) {
  ModelHarness h;
  writeCard(h.temp / "A");
  ScanGate gate(h.engine);
  auto model = h.make();
  model->addSource(h.temp / "A");
  gate.waitForHeldScans(1);
  // Only the list entry is removed. The folder stays on disk, so an empty preview afterwards is
  // not due to missing files.
  model->removeSource(QString::fromStdString((h.temp / "A").string()));
  gate.open();
  ModelTesting::drain(*model);
  EXPECT_TRUE(model->files().empty());
  EXPECT_FALSE(model->scanCompleted());
  EXPECT_TRUE(model->message().isEmpty());
}

TEST(Scan, RunsTheWholeSourceFirstThenTheSettingsScope) {
  ModelHarness h;
  writeCard(h.temp / "card");
  ScanGate gate(h.engine);
  // Opened before any scan starts, the gate holds nothing and serves only to record the arguments
  // of each call.
  gate.open();
  auto model = h.make();
  auto s = model->settings();
  s.mediaOnly = true;
  // The last name belongs to no category; it is left out of the scan options below instead of
  // failing the scan.
  s.categoryFilter = {"RAW", "视频", "不存在"};
  // Splitting removes the space and the leading dot and lowers the case: "ARW, .mp4" reaches the
  // engine as "arw" and "mp4".
  s.extensionFilter = "ARW, .mp4";
  model->setSettings(s);
  model->addSource(h.temp / "card");
  ModelTesting::drain(*model);

  auto calls = gate.calls();
  // The first call ignores the settings, with media only off and no options at all; the second
  // carries them.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].mediaOnly);
  EXPECT_FALSE(calls[0].options);
  EXPECT_TRUE(calls[1].mediaOnly);
  ASSERT_TRUE(calls[1].options);
  EXPECT_EQ(calls[1].options->categories, (std::vector<StorrowCore::MediaCategory>{StorrowCore::MediaCategory::raw,
                                                                                   StorrowCore::MediaCategory::video}));
  EXPECT_EQ(calls[1].options->extensions, (std::vector<std::string>{"arw", "mp4"}));
  // The rows come from the second call: the two JPG files and notes.txt, which the first call
  // covers too, are absent.
  EXPECT_EQ(relatives(model->files()),
            (std::vector<std::string>{"DCIM/100MSDCF/DSC00001.ARW", "PRIVATE/M4ROOT/CLIP/C0001.MP4"}));
}

TEST(Scan, RowsCarryTheFileTheirCategorySizeAndDate) {
  ModelHarness h;
  writeCard(h.temp / "card");
  auto model = h.make();
  model->addSource(h.temp / "card");
  ModelTesting::drain(*model);
  const auto& rows = model->files();
  ASSERT_EQ(rows.size(), 5u);  // the whole folder: media only is off by default
  // Points into rows, so it is used only before the second source below replaces the preview.
  const PreviewFile* raw = nullptr;
  for (const auto& row : rows)
    if (row.relative == "DCIM/100MSDCF/DSC00001.ARW") raw = &row;
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->url, h.temp / "card" / "DCIM" / "100MSDCF" / "DSC00001.ARW");
  EXPECT_EQ(raw->category, "RAW");
  EXPECT_EQ(raw->size, 300);
  EXPECT_EQ(raw->symbol(), "photo");
  // The file's time is whatever the clock said when the test wrote it, so the expected date is
  // read from the file itself, down to the nanosecond.
  struct stat status {};
  ASSERT_EQ(::stat(raw->url.c_str(), &status), 0);
  EXPECT_EQ(raw->modified, StorrowCore::dateFromTimespec(status.st_mtim.tv_sec, status.st_mtim.tv_nsec));
  EXPECT_EQ(model->totalBytes(), 300 + 200 + 100 + 50 + 1);

  // A single file as the source is its own row.
  writeFile(h.temp / "clip.MP4", "vv");
  // Adding a source also selects and scans it. The new scan replaces the five earlier rows, so the
  // list ends with one row and not six.
  model->addSource(h.temp / "clip.MP4");
  ModelTesting::drain(*model);
  ASSERT_EQ(model->files().size(), 1u);
  EXPECT_EQ(model->files()[0].url, h.temp / "clip.MP4");
  // With no folder above it to be relative to, the file shows its own name.
  EXPECT_EQ(model->files()[0].relative, "clip.MP4");
  EXPECT_EQ(model->files()[0].category, "视频");
}

TEST(Scan, AnEmptyScopeIsNoFailure) {
  ModelHarness h;
  writeFile(h.temp / "card" / "a.xmp", "x");
  writeFile(h.temp / "card" / "b.txt", "x");
  auto model = h.make();
  // Neither the sidecar nor the text file counts as media, so this setting alone empties the
  // scope. The scan still completes, and the message is a hint, not an error.
  model->setSetting("mediaOnly", true);
  model->addSource(h.temp / "card");
  ModelTesting::drain(*model);
  EXPECT_TRUE(model->files().empty());
  EXPECT_TRUE(model->scanCompleted());
  EXPECT_EQ(model->message(), "当前目录没有符合范围的文件。可关闭“仅拷贝媒体”后重新扫描。");
  EXPECT_FALSE(model->canStart());
}

// An empty scope names what emptied it: "仅拷贝媒体" only when the filters alone leave files,
// otherwise the one filter that on its own leaves nothing.
TEST(Scan, AnEmptyScopeNamesTheFilterThatLeftNothing) {
  struct Case {
    const char* name;
    bool mediaOnly;
    const char* extensions;
    bool futureDates;
    // nullopt leaves the default categories in place, while a list is set through setSetting as a
    // page would do it.
    std::optional<QStringList> categories;
    const char* message;
  };
  // The card holds A.JPG and A.xmp. With MOV and media only on, switching media only off would
  // still leave nothing, so the extensions are named. In the last case XMP alone keeps A.xmp and
  // JPG alone keeps A.JPG, yet no file passes both, so no single filter is named.
  const Case cases[] = {
      {"media only over sidecars", true, "", false, std::nullopt,
       "当前目录没有符合范围的文件。可关闭“仅拷贝媒体”后重新扫描。"},
      {"extensions, media only off", false, "MOV", false, std::nullopt,
       "当前目录没有符合扩展名筛选的文件。可调整扩展名筛选后重新扫描。"},
      {"extensions, media only on", true, "MOV", false, std::nullopt,
       "当前目录没有符合扩展名筛选的文件。可调整扩展名筛选后重新扫描。"},
      {"dates", false, "", true, std::nullopt, "当前目录没有符合日期范围的文件。可调整日期范围后重新扫描。"},
      {"categories", false, "", false, QStringList{QStringLiteral("视频")},
       "当前目录没有符合所选类别的文件。可调整类别后重新扫描。"},
      {"two filters that each leave files", false, "XMP", false, QStringList{QStringLiteral("JPG")},
       "当前目录没有同时符合各项筛选条件的文件。可放宽筛选后重新扫描。"},
  };
  for (const auto& c : cases) {
    ModelHarness h;
    writeFile(h.temp / "card" / "DCIM" / "A.JPG", "j");
    writeFile(h.temp / "card" / "DCIM" / "A.xmp", "x");
    auto model = h.make();
    auto settings = model->settings();
    settings.mediaOnly = c.mediaOnly;
    settings.extensionFilter = c.extensions;
    // This is about 95 years after 2001, later than the time of any file written here, so the date
    // range excludes them all.
    if (c.futureDates) settings.modifiedAfter = StorrowCore::dateFromSecondsSince2001(3'000'000'000);
    model->setSettings(settings);
    // This comes after setSettings, which replaces the whole record and would overwrite categories
    // set earlier.
    if (c.categories) model->setSetting("categoryFilter", QVariant(*c.categories));
    // An empty extensions text starts with the terminating zero, so this holds for the first case
    // only. A.JPG is media and would keep that scope from being empty, so it has to go before the
    // scan starts.
    if (c.mediaOnly && !*c.extensions) {  // only sidecars on this card
      std::filesystem::remove(h.temp / "card" / "DCIM" / "A.JPG");
    }
    model->addSource(h.temp / "card");
    ModelTesting::drain(*model);
    EXPECT_TRUE(model->files().empty()) << c.name;
    EXPECT_EQ(model->message(), QString::fromUtf8(c.message)) << c.name;
  }
}

// A card whose volume is gone, its mount folder left behind, is not available; a mounted card
// that holds nothing says so; neither blames a filter.
TEST(Scan, AnUnmountedCardIsNotAvailableAndAnEmptyOneHoldsNothing) {
  ModelTesting::CardFixture f;
  auto model = f.model(false);
  model->setSetting("mediaOnly", true);
  model->refreshVolumes(false);
  ASSERT_EQ(model->sources().size(), 1u);
  model->selectSource(q(f.card));
  ModelTesting::drain(*model);
  // Media only is on, yet it is not named: the source has no files even without it.
  EXPECT_EQ(model->message(), "数据源中没有任何文件。");

  f.unmount();  // the mount folder stays, empty
  // On disk the folder left behind looks just like the empty card above, so emptiness alone cannot
  // tell the two apart. The source is still selected, and scanning it again gives the other
  // message.
  model->scan();
  ModelTesting::drain(*model);
  EXPECT_TRUE(model->files().empty());
  EXPECT_EQ(model->message(), "数据源不可用：存储卡已断开或文件夹已不在原位置。请重新接入后再扫描。");
}

TEST(Scan, ASourceThatVanishesDuringTheScanFails) {
  ModelHarness h;
  writeCard(h.temp / "card");
  ScanGate gate(h.engine);
  auto model = h.make();
  model->addSource(h.temp / "card");
  gate.waitForHeldScans(1);
  // The folder existed when it was added, so addSource accepted it. Removing it while the scan is
  // held makes the scan itself fail.
  std::filesystem::remove_all(h.temp / "card");
  gate.open();
  ModelTesting::drain(*model);
  EXPECT_TRUE(model->message().startsWith(QString::fromUtf8("扫描失败："))) << model->message().toStdString();
  // The prefix "扫描失败：" is five characters long, so a longer message must give a reason after it.
  EXPECT_GT(model->message().size(), 5);
  EXPECT_FALSE(model->scanCompleted());
  EXPECT_FALSE(model->scanning());
  EXPECT_TRUE(model->files().empty());
  // A failed scan has to clear this as well, or the source would seem to be under recognition for
  // good.
  EXPECT_TRUE(model->recognizingSource().isEmpty());
}

TEST(Scan, StartingClearsThePreviewTheMessageAndSuccess) {
  ModelHarness h;
  writeCard(h.temp / "card");
  ScanGate gate(h.engine);
  auto model = h.make();
  model->scan();  // no source: nothing at all
  EXPECT_FALSE(model->scanning());
  // Leftovers of an earlier action, set by hand so that the checks below can see them being
  // cleared.
  model->setMessage("old");
  model->setSuccess(true);
  model->addSource(h.temp / "card");
  // The gate is still closed, so the scan cannot finish and these checks of the running state do
  // not race with it.
  EXPECT_TRUE(model->scanning());
  EXPECT_FALSE(model->scanCompleted());
  EXPECT_TRUE(model->files().empty());
  EXPECT_TRUE(model->message().isEmpty());
  EXPECT_FALSE(model->success());
  EXPECT_EQ(model->recognizingSource(), q(h.temp / "card"));
  // The held scan can end only once the gate is open, so this has to come before drain.
  gate.open();
  ModelTesting::drain(*model);
}

TEST(Preview, VisibleRowsFollowTheCategoryAndTheSearchText) {
  ModelHarness h;
  writeCard(h.temp / "card");
  // The lower-case name and extension show that both the category and the search "dsc" ignore
  // case.
  writeFile(h.temp / "card" / "RAW" / "dsc_0009.arw", "r");
  auto model = h.make();
  // The testers are attached before any rows exist, so they watch the models fill as well as
  // change; in Fatal mode the first broken rule of the item model contract ends the run.
  QAbstractItemModelTester tester(model->visibleFilesModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester filesTester(model->filesModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  model->addSource(h.temp / "card");
  ModelTesting::drain(*model);
  EXPECT_EQ(model->visibleFiles().size(), model->files().size());

  QSignalSpy visibleSpy(model.get(), &StorrowModel::visibleFilesChanged);
  model->setFilter("RAW");
  model->setSearch("dsc");
  EXPECT_EQ(relatives(model->visibleFiles()),
            (std::vector<std::string>{"DCIM/100MSDCF/DSC00001.ARW", "RAW/dsc_0009.arw"}));
  model->setSearch("0009");
  EXPECT_EQ(relatives(model->visibleFiles()), std::vector<std::string>{"RAW/dsc_0009.arw"});
  // The search text "0009" stays in force when the category changes. C0001.MP4 is a video but does
  // not contain it, so nothing remains visible.
  model->setFilter("视频");
  EXPECT_TRUE(model->visibleFiles().empty());
  // One signal for each of the four setter calls. The search for "dsc" counts too, although both
  // RAW rows matched it and the visible rows stayed the same.
  EXPECT_EQ(visibleSpy.count(), 4);
  EXPECT_EQ(model->totalBytes(), 300 + 200 + 100 + 50 + 1 + 1);  // all rows, not the visible ones
  EXPECT_EQ(model->visibleFilesModel()->rowCount(), 0);
}

TEST(Preview, TheSelectedRowIsTheOneWhosePathIsSelected) {
  ModelHarness h;
  writeCard(h.temp / "card");
  auto model = h.make();
  model->addSource(h.temp / "card");
  ModelTesting::drain(*model);
  QSignalSpy spy(model.get(), &StorrowModel::selectedPreviewChanged);
  EXPECT_FALSE(model->selectedPreview());
  // The selection is matched by the full path of a row, not by its relative path.
  model->setSelectedFile(q(h.temp / "card" / "DCIM" / "100MSDCF" / "IMG_0002.JPG"));
  ASSERT_TRUE(model->selectedPreview());
  EXPECT_EQ(model->selectedPreview()->size, 100);
  EXPECT_EQ(model->selectedPreviewVariant().toMap()["category"].toString(), "JPG");
  model->setSelectedFile(q(h.temp / "card" / "nothing"));
  EXPECT_FALSE(model->selectedPreview());
  EXPECT_FALSE(model->selectedPreviewVariant().isValid());
  // Moving from a row to a path without one is a change as well, so the two selections give two
  // signals.
  EXPECT_EQ(spy.count(), 2);
}

TEST(Readiness, CanStartOnlyWhenEveryConditionHolds) {
  ModelHarness h;
  writeCard(h.temp / "card");
  auto model = h.make();
  auto s = model->settings();
  // The backup folder is never created here: readiness asks that a destination is set, not that it
  // exists already.
  s.targets = {{(h.temp / "backup").string()}};
  model->setSettings(s);
  model->addSource(h.temp / "card");
  EXPECT_FALSE(model->canStart());  // still scanning
  ModelTesting::drain(*model);
  ASSERT_TRUE(model->canStart());

  QSignalSpy spy(model.get(), &StorrowModel::canStartChanged);
  model->setBusy(true);
  EXPECT_FALSE(model->canStart());
  model->setBusy(false);
  EXPECT_TRUE(model->canStart());
  // One signal for going busy and one for becoming free again.
  EXPECT_EQ(spy.count(), 2);

  model->setSettings(SavedSettings{});
  EXPECT_FALSE(model->canStart());  // no destination
  // Puts the destination back, so that the refusals below cannot be due to a missing one.
  model->setSettings(s);

  model->setSetting("mediaOnly", true);
  // The card has no sound file, so this category empties the scope while the scan itself still
  // succeeds.
  model->setSetting("categoryFilter", QVariantList{QStringLiteral("声音")});
  model->scan();
  ModelTesting::drain(*model);
  EXPECT_TRUE(model->scanCompleted());
  EXPECT_FALSE(model->canStart());  // empty scope, emptied by the category
  EXPECT_EQ(model->message(), "当前目录没有符合所选类别的文件。可调整类别后重新扫描。");

  // An invalid QVariant resets the key. Media only stays on, but the photos and the video pass it,
  // so the next scan finds files again.
  model->setSetting("categoryFilter", QVariant());  // back to its default: every category
  model->scan();
  ModelTesting::drain(*model);
  EXPECT_TRUE(model->canStart());
  model->removeSource(*model->source());
  EXPECT_FALSE(model->canStart());  // no source
}

}  // namespace
