// The source list: which mounted volumes are listed, added folders and files, Finder order,
// collapsing duplicates, a selection that vanishes, and the add, remove and select rules.
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "ModelHarness.h"

using namespace Quillmere;
using ModelTesting::ModelHarness;
using TestSupport::writeFile;

namespace {

// An empty optional stands for a value the volume did not report, which differs from false. Free
// space is half the capacity: 64 GB gives the 32 GB checked below.
VolumeValues values(std::optional<bool> removable, std::optional<bool> ejectable, std::optional<bool> internal,
                    std::optional<bool> local, std::int64_t capacity = 64'000'000'000) {
  return VolumeValues{removable, ejectable, internal, local, capacity, capacity / 2};
}

// Passing nullopt for v models a volume whose values could not be read at all. The name also
// becomes the last part of the path, so two volumes of one name share a path.
MountedVolume volume(const std::string& name, std::optional<VolumeValues> v) {
  return MountedVolume{std::filesystem::path("/media") / name, name, std::nullopt, v};
}

// Keeps the order of the list, which several tests below check.
std::vector<std::string> names(const StorrowModel& model) {
  std::vector<std::string> out;
  for (const auto& item : model.sources()) out.push_back(item.name());
  return out;
}

// A volume is listed if it is reported as local and is also removable, ejectable or explicitly not
// internal. Whether it counts as a card depends on removable alone.
TEST(SourceVolumes, OnlyLocalRemovableEjectableOrExternalVolumesAreListed) {
  struct Case {
    const char* what;
    std::optional<VolumeValues> values;
    bool listed;
    bool isCard;
  };
  // Missing values never speak for a volume: an unreported internal does not make it external, and
  // an unreported local keeps even a removable, ejectable one off the list.
  std::vector<Case> cases{
      {"SD card in a reader", values(true, true, false, true), true, true},
      {"removable only", values(true, {}, {}, true), true, true},
      {"USB disk", values(false, true, false, true), true, false},
      {"external, nothing else said", values({}, {}, false, true), true, false},
      {"disk image", values(false, true, {}, true), true, false},
      {"internal system disk", values(false, false, true, true), false, false},
      {"internal, unreported otherwise", values({}, {}, true, true), false, false},
      {"nothing reported but local", values({}, {}, {}, true), false, false},
      {"network share", values(false, true, false, false), false, false},
      {"locality unreported", values(true, true, false, {}), false, false},
      {"values unreadable", std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ModelHarness h;
    h.volumes->volumes = {volume("V", c.values)};
    auto model = h.make(true);
    ASSERT_EQ(model->sources().size(), c.listed ? 1u : 0u);
    // An unlisted volume leaves the list empty, so reading its first entry would go out of range.
    if (!c.listed) continue;
    const auto& item = model->sources()[0];
    EXPECT_EQ(item.url, "/media/V");
    // True for each listed volume, even the USB disk that reports removable as false. In an entry
    // this flag sets mounted volumes apart from added folders, and isCard carries the volume's own
    // answer.
    EXPECT_TRUE(item.removable);
    EXPECT_EQ(item.isCard, c.isCard);
    EXPECT_EQ(item.capacity, 64'000'000'000);
    EXPECT_EQ(item.free, 32'000'000'000);
  }
}

TEST(SourceVolumes, SubtitlesSayWhatAnEntryIs) {
  ModelHarness h;
  writeFile(h.temp / "clip.mp4", "x");
  // Sizes use decimal units: 64,000,000,000 bytes read as 64 GB, not as about 59.6.
  EXPECT_EQ((SourceItem{"/media/CARD", true, 64'000'000'000, 0, true}).subtitle(), "可移动存储 · 64 GB");
  EXPECT_EQ((SourceItem{"/media/T7", true, 2'000'000'000'000, 0, false}).subtitle(), "外接存储 · 2 TB");
  EXPECT_EQ((SourceItem{"/media/CARD", true, 0, 0, true}).subtitle(), "可移动存储 · 0 B");
  // An entry that is not a volume shows its kind, and its capacity of 9 is ignored. File or folder
  // is looked up on disk, which is why clip.mp4 has to exist.
  EXPECT_EQ((SourceItem{h.temp.path(), false, 9, 9, false}).subtitle(), "文件夹 / 存储卷");
  EXPECT_EQ((SourceItem{h.temp / "clip.mp4", false, 9, 9, false}).subtitle(), "单个文件");
}

TEST(SourceVolumes, TheListIsInFinderOrderByName) {
  ModelHarness h;
  auto card = values(true, true, false, true);
  // Finder order ignores case and compares digits as numbers, so 1, 2 and 10 follow each other.
  // Plain byte order would put CARD10 first among the cards and card2 last.
  h.volumes->volumes = {volume("CARD10", card), volume("card2", card), volume("Card1", card), volume("B", card)};
  std::filesystem::create_directories(h.temp / "a folder");
  auto model = h.make(true);
  model->addSource(h.temp / "a folder");
  // A newly added entry goes to the end and is not sorted in at once.
  EXPECT_EQ(names(*model), (std::vector<std::string>{"B", "Card1", "card2", "CARD10", "a folder"}));
  model->refreshVolumes(false);  // added entries are sorted in by the next rebuild
  EXPECT_EQ(names(*model), (std::vector<std::string>{"a folder", "B", "Card1", "card2", "CARD10"}));
}

TEST(SourceVolumes, EntriesEqualInEveryFieldCollapse) {
  ModelHarness h;
  auto card = values(true, true, false, true);
  // The third volume shares the path and name but has a capacity of 8 and 4 free, so it is not
  // equal to the other two, which collapse into one.
  h.volumes->volumes = {volume("CARD", card), volume("CARD", card), volume("CARD", values(true, true, false, true, 8))};
  auto model = h.make(true);
  ASSERT_EQ(model->sources().size(), 2u);  // same path, different values: two entries
  EXPECT_NE(model->sources()[0], model->sources()[1]);
}

TEST(SourceList, AddedFoldersSurviveRebuildsWhileTheyExist) {
  ModelHarness h;
  std::filesystem::create_directories(h.temp / "keep");
  std::filesystem::create_directories(h.temp / "gone");
  // Added folders get their capacity and free space from this answer, as the first entry shows
  // below.
  h.volumes->capacityAnswer = Capacity{500, 100};
  auto model = h.make(true);
  model->addSource(h.temp / "keep");
  model->addSource(h.temp / "gone");
  ModelTesting::drain(*model);
  ASSERT_EQ(model->sources().size(), 2u);
  EXPECT_EQ(model->sources()[0], (SourceItem{h.temp / "keep", false, 500, 100, false}));
  std::filesystem::remove(h.temp / "gone");
  model->refreshVolumes(false);
  // The rebuild looks at the disk again: the folder that still exists stays without being added
  // anew, and the deleted one is dropped.
  EXPECT_EQ(names(*model), std::vector<std::string>{"keep"});
}

TEST(SourceList, AVanishedSelectionDropsItsPreviewUnlessAJobRuns) {
  for (bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "during a job" : "no job");
    ModelHarness h;
    writeFile(h.temp / "card" / "DCIM" / "IMG_0001.JPG", "jpeg");
    auto model = h.make();
    model->addSource(h.temp / "card");
    ModelTesting::drain(*model);
    ASSERT_EQ(model->files().size(), 1u);
    model->setSelectedFile(QString::fromStdString((h.temp / "card" / "DCIM" / "IMG_0001.JPG").string()));
    // Set only after the scan has finished, so both rounds start with a loaded preview and differ
    // in nothing but the job.
    model->setBusy(busy);
    std::filesystem::remove_all(h.temp / "card");
    model->refreshVolumes(false);
    EXPECT_TRUE(model->sources().empty());
    // Comparing with busy covers both rounds in one line. During a job the selection and its
    // preview stay although the entry has left the list; without a job they are cleared.
    EXPECT_EQ(model->selectedSource().isEmpty(), !busy);
    EXPECT_EQ(model->files().empty(), !busy);
    EXPECT_EQ(model->scanCompleted(), busy);
    EXPECT_FALSE(model->scanning());
    EXPECT_FALSE(model->selectedFile().isEmpty());  // kept either way
  }
}

TEST(SourceList, AddingSelectsStandardizedPathsAndRefusesWhatDoesNotExist) {
  ModelHarness h;
  std::filesystem::create_directories(h.temp / "card" / "DCIM");
  auto model = h.make();
  QSignalSpy sourcesSpy(model.get(), &StorrowModel::sourcesChanged);

  // A path that does not exist changes neither the list nor the selection; only the message tells
  // of it.
  model->addSource(h.temp / "missing");
  EXPECT_EQ(model->message(), "请添加已挂载的文件夹或存储卡。");
  EXPECT_TRUE(model->sources().empty());
  EXPECT_TRUE(model->selectedSource().isEmpty());

  // DCIM followed by ".." cancels out, and "./" adds nothing, so the path becomes that of card.
  // Stored unchanged, it would not match the plain path added below, and the folder would be
  // listed twice.
  model->addSource(h.temp / "card" / "DCIM" / ".." / "./");
  ASSERT_EQ(model->sources().size(), 1u);
  EXPECT_EQ(model->sources()[0].url, h.temp / "card");
  EXPECT_EQ(model->selectedSource().toStdString(), (h.temp / "card").string());
  EXPECT_TRUE(model->scanning());
  EXPECT_TRUE(model->message().isEmpty());  // the scan clears it

  ModelTesting::drain(*model);
  model->addSource(h.temp / "card");  // already listed: selected and scanned again
  EXPECT_EQ(model->sources().size(), 1u);
  EXPECT_TRUE(model->scanning());
  ModelTesting::drain(*model);
  // Of the three calls only the second changed the list: the first was refused, and the third
  // found its entry already there.
  EXPECT_EQ(sourcesSpy.count(), 1);
}

TEST(SourceList, TheSourceChooserAddsEveryChosenItemAndSelectsTheLast) {
  ModelHarness h;
  std::filesystem::create_directories(h.temp / "A");
  writeFile(h.temp / "clip.mp4", "x");
  std::filesystem::create_directories(h.temp / "B");
  // One prepared answer with three items serves the first call; the second finds none left and
  // acts as a cancelled dialog.
  h.panels->sourceAnswers = {{h.temp / "A", h.temp / "clip.mp4", h.temp / "B"}};
  auto model = h.make();
  model->chooseSource();
  ModelTesting::drain(*model);
  // The items stand in the order chosen, since sorting waits for the next rebuild.
  EXPECT_EQ(names(*model), (std::vector<std::string>{"A", "clip.mp4", "B"}));
  EXPECT_EQ(model->selectedSource().toStdString(), (h.temp / "B").string());
  ASSERT_EQ(h.panels->shown.size(), 1u);
  EXPECT_EQ(h.panels->shown[0], (std::pair<std::string, std::string>{"选择存储卡或素材文件夹", "添加数据源"}));
  model->chooseSource();  // cancelled
  EXPECT_EQ(model->sources().size(), 3u);
}

TEST(SourceList, SelectingResetsTheFilterTheFileAndTheResumeFolder) {
  ModelHarness h;
  std::filesystem::create_directories(h.temp / "A");
  auto model = h.make();
  model->addSource(h.temp / "A");
  model->setFilter("RAW");
  model->setSelectedFile("x");
  model->setResumeFolder("R");
  // A is already selected, since adding it did that. Selecting it again must still reset all three
  // values and must not be skipped as no change.
  model->selectSource(QString::fromStdString((h.temp / "A").string()));
  EXPECT_EQ(model->filter(), "全部");
  EXPECT_TRUE(model->selectedFile().isEmpty());
  EXPECT_TRUE(model->resumeFolder().isEmpty());
  ModelTesting::drain(*model);
}

TEST(SourceList, RemovingClearsTheSelectionOfThatEntryAndDoesNothingDuringAJob) {
  ModelHarness h;
  std::filesystem::create_directories(h.temp / "A");
  std::filesystem::create_directories(h.temp / "B");
  h.volumes->volumes = {volume("CARD", values(true, true, false, true))};
  auto model = h.make(true);
  model->addSource(h.temp / "A");
  model->addSource(h.temp / "B");
  ModelTesting::drain(*model);
  // B was added last and is therefore the selected source; the file selection is set so that its
  // clearing can be seen below.
  model->setSelectedFile("f");

  model->setBusy(true);
  // B is the selected source, yet the call is ignored while a job runs, and all three entries
  // remain.
  model->removeSource(QString::fromStdString((h.temp / "B").string()));
  EXPECT_EQ(model->sources().size(), 3u);
  model->setBusy(false);

  model->removeSource(QString::fromStdString((h.temp / "A").string()));  // not the selected one
  EXPECT_EQ(names(*model), (std::vector<std::string>{"CARD", "B"}));
  EXPECT_FALSE(model->selectedSource().isEmpty());

  // The item itself is accepted as well as its path. Entry 1 is B, the selected source, so its
  // preview, file selection and scan state go with it.
  model->removeSource(model->sources()[1]);
  EXPECT_EQ(names(*model), std::vector<std::string>{"CARD"});
  EXPECT_TRUE(model->selectedSource().isEmpty());
  EXPECT_TRUE(model->files().empty());
  EXPECT_TRUE(model->selectedFile().isEmpty());
  EXPECT_FALSE(model->scanCompleted());

  model->removeSource(model->sources()[0]);  // a volume entry comes back with the next rebuild
  EXPECT_TRUE(model->sources().empty());
  model->refreshVolumes(false);
  // Removing a volume lasts only until the next rebuild, because it is still mounted. A and B also
  // still exist on disk but do not return: removing an added folder forgets it.
  EXPECT_EQ(names(*model), std::vector<std::string>{"CARD"});
}

TEST(SourceList, TheCurrentSourceFollowsTheListAndTheSelection) {
  ModelHarness h;
  std::filesystem::create_directories(h.temp / "A");
  auto model = h.make();
  QSignalSpy sourceSpy(model.get(), &StorrowModel::sourceChanged);
  // With no selection the optional is empty, and the variant handed to QML is invalid rather than
  // an empty map.
  EXPECT_FALSE(model->source());
  EXPECT_FALSE(model->sourceVariant().isValid());
  model->addSource(h.temp / "A");
  ASSERT_TRUE(model->source());
  EXPECT_EQ(model->source()->url, h.temp / "A");
  EXPECT_EQ(model->sourceVariant().toMap()["name"].toString(), "A");
  // A lower bound, since the test does not fix how many signals one addition may send.
  EXPECT_GE(sourceSpy.count(), 2);  // the list and the selection both changed
  ModelTesting::drain(*model);
}

TEST(SourceList, TheListModelIsAWellBehavedItemModel) {
  ModelHarness h;
  auto card = values(true, true, false, true);
  h.volumes->volumes = {volume("B", card), volume("A", card)};
  // Made without listing the volumes, so that the tester below sees the first fill as a change and
  // not as a starting state.
  auto model = h.make();
  QAbstractItemModelTester tester(model->sourcesModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  model->refreshVolumes(true);
  ASSERT_EQ(model->sourcesModel()->rowCount(), 2);
  auto index = model->sourcesModel()->index(0);
  // B was mounted first, but the rows are sorted by name.
  EXPECT_EQ(index.data(SourceListModel::NameRole).toString(), "A");
  EXPECT_EQ(index.data(SourceListModel::SubtitleRole).toString(), QString::fromUtf8("可移动存储 · 64 GB"));
  EXPECT_EQ(index.data(SourceListModel::PathRole).toString(), "/media/A");
  EXPECT_TRUE(index.data(SourceListModel::IsCardRole).toBool());
  // The last mounted volume is A, the first row of the list, so this checks the model when its top
  // row disappears.
  h.volumes->volumes.pop_back();
  model->refreshVolumes(false);
  EXPECT_EQ(model->sourcesModel()->rowCount(), 1);
}

}  // namespace
