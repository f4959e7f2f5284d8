// The presenter over a real model (real state folder, real engine, fakes only at the platform
// seams): what the pages bind follows the model, and the page actions assign what they should.
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "ModelHarness.h"
#include "Views/Workbench/DestinationPanel.h"
#include "Views/Workbench/IngestHeader.h"
#include "Views/Workbench/SourceCard.h"
#include "Views/Workbench/StartBar.h"
#include "Views/Workbench/WorkbenchPresenter.h"
#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {
namespace {

using ModelTesting::ModelHarness;

// Member order matters: the presenter holds plain pointers to the model and the status model, so
// it is declared last, built after them and destroyed before them. The harness comes first and
// outlives the model made from it. The test framework builds a new fixture for each test, so no
// state carries over.
struct PresenterFixture : ::testing::Test {
  ModelHarness harness;
  std::unique_ptr<StorrowModel> model = harness.make();
  TargetStatusModel targets;
  WorkbenchPresenter presenter{model.get(), &targets};

  // Waits for the model's state files before reading, so a test can look for a setting it changed
  // one line earlier instead of racing the save.
  std::string settingsFile() {
    model->waitForStateFiles();
    return TestSupport::readFile(harness.state() / "settings.json");
  }
};

// Clicking has three effects to prove: the page changes, the source is scanned again, and the
// header follows. The first scan is drained beforehand, so a scan seen after the click was started
// by the click.
TEST_F(PresenterFixture, ClickingASourceSelectsScansAndShowsTheIngestPage) {
  TestSupport::writeFile(harness.temp / "shoot" / "DCIM" / "A.JPG", "jpeg");
  model->addSource(QString::fromStdString((harness.temp / "shoot").string()));
  ModelTesting::drain(*model);
  // Moves away from the ingest page first; otherwise the page check after the click could pass
  // without the click doing anything.
  model->setPage(StorrowModel::WorkspacePage::History);
  QSignalSpy changed(&presenter, &WorkbenchPresenter::headerChanged);
  presenter.clickSource(QString::fromStdString((harness.temp / "shoot").string()));
  EXPECT_EQ(model->page(), StorrowModel::WorkspacePage::Ingest);
  // Has to be checked before the drain, as do the spinner two lines down, because draining lets
  // the scan finish.
  EXPECT_TRUE(model->scanning());  // the current source is scanned again
  EXPECT_GT(changed.count(), 0);
  EXPECT_TRUE(presenter.header().toMap().value("showSpinner").toBool());
  ModelTesting::drain(*model);
  auto header = presenter.header().toMap();
  EXPECT_EQ(header.value("title").toString(), QStringLiteral("shoot"));
  EXPECT_TRUE(header.value("showRescan").toBool());
  // The second argument is the caller's subtitle text and comes back unchanged in the map.
  auto card =
      presenter.sourceCard(QString::fromStdString((harness.temp / "shoot").string()), QStringLiteral("s")).toMap();
  EXPECT_TRUE(card.value("current").toBool());
  EXPECT_EQ(card.value("icon").toString(), QStringLiteral("folder"));
  EXPECT_EQ(card.value("subtitle").toString(), QStringLiteral("s"));
  // Every field of the card is in the map.
  EXPECT_EQ(card.size(), SourceCardView::staticMetaObject.propertyCount());
  auto chips = presenter.chips();
  ASSERT_EQ(chips.size(), 2);  // "全部" and the one JPG
  EXPECT_EQ(chips[1].toMap().value("name").toString(), QStringLiteral("JPG"));
  EXPECT_EQ(presenter.metrics()[1].toMap().value("value").toString(), QStringLiteral("1"));
}

// Whether the list shows depends on what the scan found, not on what search and filter leave
// visible. The test goes from no source to a source with a file, then to an empty one, and expects
// the list to appear and go again.
TEST_F(PresenterFixture, SourcePathsAndTheFileListFollowTheSourcesAndTheScan) {
  EXPECT_TRUE(presenter.sourcePaths().isEmpty());
  EXPECT_FALSE(presenter.showsFileList());
  TestSupport::writeFile(harness.temp / "b-shoot" / "A.JPG", "jpeg");
  // A folder without files, so its scan completes with nothing found.
  std::filesystem::create_directories(harness.temp / "a-empty");
  QSignalSpy shown(&presenter, &WorkbenchPresenter::showsFileListChanged);
  model->addSource(QString::fromStdString((harness.temp / "b-shoot").string()));
  model->addSource(QString::fromStdString((harness.temp / "a-empty").string()));
  ModelTesting::drain(*model);
  // In the list's order, every listed source.
  QStringList expected;
  // The expected order is taken from the model, so the presenter may not sort or drop paths
  // itself; the folder names are added against alphabetical order.
  for (const auto& item : model->sources()) expected.append(QString::fromStdString(item.url.string()));
  EXPECT_EQ(presenter.sourcePaths(), expected);
  EXPECT_EQ(presenter.sourcePaths().size(), 2);

  presenter.clickSource(QString::fromStdString((harness.temp / "b-shoot").string()));
  ModelTesting::drain(*model);
  EXPECT_TRUE(presenter.showsFileList());
  EXPECT_GT(shown.count(), 0);
  // A search or a chip that leaves nothing visible still shows the list.
  model->setSearch(QStringLiteral("nothing-matches"));
  model->setFilter(QStringLiteral("视频"));
  EXPECT_TRUE(presenter.showsFileList());
  // A scan that found nothing shows the empty state.
  presenter.clickSource(QString::fromStdString((harness.temp / "a-empty").string()));
  ModelTesting::drain(*model);
  EXPECT_FALSE(presenter.showsFileList());
}

// The texts reach the pages as a map built from a table of keys. A map keeps one value for a key,
// so a duplicate key in the table would make the map smaller than the table and fail the size
// check.
TEST(WorkbenchTexts, EveryKeyedTextIsPresentOnceAndSharesTheConstantsBytes) {
  const QVariantMap texts = WorkbenchPresenter::texts();
  EXPECT_EQ(texts.size(), static_cast<qsizetype>(std::size(WorkbenchTexts::pageTexts)));  // no key twice
  for (const auto& entry : WorkbenchTexts::pageTexts)
    EXPECT_FALSE(texts.value(entry.key).toString().isEmpty()) << entry.key;
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {{"selectAll", "全选"},
               {"clearSelection", "清空选择"},
               {"tickTooltip", "选择此来源加入批量任务"},
               {"cardCopied", "此卡内容已拷贝"},
               {"currentSource", "当前数据源"},
               {"closingLines", "四种内容校验 · 多卡队列\n多目标副本 · PDF / MHL 报告"},
               {"revealSource", "在文件管理器中显示"},
               {"queueSource", "加入拷贝队列"},
               {"ejectSource", "安全推出所在存储卷"},
               {"removeSource", "从列表移除"},
               {"eyebrow", "INGEST / 素材导入"},
               {"rescanHelp", "重新扫描源文件"},
               {"columnName", "文件名 / 相对路径"},
               {"quickLookHelp", "在Fennoway预览窗口中快速查看"},
               {"closeBannerHelp", "关闭提示"}};
  for (const auto& c : cases) EXPECT_EQ(texts.value(c.key).toString(), QString::fromUtf8(c.text)) << c.key;
  // The variant form must wrap the same map, so both ways of reading the texts give the same
  // answer.
  EXPECT_EQ(WorkbenchPresenter::textsVariant().toMap(), texts);
}

// Pages bind to these signals, so one too many means needless rebinding on each progress tick and
// one too few leaves a stale panel. Each step changes one kind of input and counts what was
// announced.
TEST_F(PresenterFixture, EachPropertyAnnouncesOnlyTheChangesOfItsOwnInputs) {
  using P = WorkbenchPresenter;
  struct Spies {
    // The members share one type, so the initialiser below must list the signals in exactly this
    // order; a swap would compile and count the wrong signal.
    QSignalSpy header, chips, transfer, startBar, settingsView, hints, preview;
  };
  // Makes a fresh set for each step, so counts start at zero. It is built in place on the heap
  // because a QSignalSpy cannot be copied. Earlier sets stay alive and go on counting, so a step's
  // checks must come before the next step's change.
  auto spies = [&] {
    return std::unique_ptr<Spies>(new Spies{{&presenter, &P::headerChanged},
                                            {&presenter, &P::chipsChanged},
                                            {&presenter, &P::transferStatusChanged},
                                            {&presenter, &P::startBarChanged},
                                            {&presenter, &P::settingsViewChanged},
                                            {&presenter, &P::destinationHintsChanged},
                                            {&presenter, &P::pathPreviewChanged}});
  };

  // A progress tick of a running copy: only the transfer status.
  auto tick = spies();
  model->setProgress(0.25);
  model->setSpeed(QStringLiteral("120 MB/s"));
  // Exactly one announcement for each of the two setters, progress and speed.
  EXPECT_EQ(tick->transfer.count(), 2);
  for (auto* spy : {&tick->header, &tick->chips, &tick->startBar, &tick->settingsView, &tick->hints, &tick->preview})
    EXPECT_EQ(spy->count(), 0);

  // A settings assignment: the settings panels, the start bar, the hints and the path preview,
  // not the transfer status or the chips.
  auto edit = spies();
  // Settings are edited as a copy and assigned back whole; changing the copy alone announces
  // nothing.
  auto settings = model->settings();
  settings.mode = WorkflowMode::quick;
  model->setSettings(settings);
  // The header is in neither group of this step, so the test leaves open whether a settings change
  // announces it.
  for (auto* spy : {&edit->startBar, &edit->settingsView, &edit->hints, &edit->preview}) EXPECT_GT(spy->count(), 0);
  EXPECT_EQ(edit->transfer.count(), 0);
  EXPECT_EQ(edit->chips.count(), 0);
  EXPECT_EQ(presenter.modeChoices()[0].toMap().value("selected"), true);
  EXPECT_EQ(presenter.currentMode(), presenter.modeChoices()[0].toMap().value("value").toString());
  // The lines above compare the presenter with itself; this one pins the actual value, so a
  // consistent but wrong name would still fail.
  EXPECT_EQ(presenter.currentMode(), "quick");

  // The runner's retry offer is part of the transfer status.
  auto retry = spies();
  QSignalSpy retryable(&presenter, &P::hasRetryableJobChanged);
  presenter.setHasRetryableJob(true);
  // Repeating the same value must be silent: both spies expect one signal from the two calls.
  presenter.setHasRetryableJob(true);
  EXPECT_EQ(retryable.count(), 1);
  EXPECT_EQ(retry->transfer.count(), 1);
}

// Choosing a layout is more than setting a template: it also drops a pending resume folder and
// saves. Starting from a template that already matches the choice proves the call is not skipped
// as a no-op.
TEST_F(PresenterFixture, ChoosingALayoutAssignsBothFieldsAndSavesEvenWhenCurrent) {
  auto settings = model->settings();
  settings.directoryTemplate = "{date}/{project}";
  // Set against the layout about to be chosen, so the switch to true must come from
  // chooseLayout(2).
  settings.dated = false;
  model->setSettings(settings);
  model->setResumeFolder(QStringLiteral("2026-12-15/旧任务"));
  presenter.chooseLayout(2);  // the current one
  EXPECT_TRUE(model->resumeFolder().isEmpty());
  EXPECT_TRUE(model->settings().dated);
  EXPECT_EQ(presenter.layoutButtonTitle(), QStringLiteral("目录格式：日期 / 项目"));
  // Looks in the file and not just the model, since a change kept in memory would be lost at the
  // next start.
  EXPECT_NE(settingsFile().find("\"dated\":true"), std::string::npos);

  presenter.chooseLayout(3);  // "保留来源名称" leaves dated alone
  EXPECT_EQ(model->settings().directoryTemplate, kDefaultDirectoryTemplate);
  EXPECT_TRUE(model->settings().dated);
  EXPECT_EQ(presenter.layoutButtonTitle(), QStringLiteral("目录格式：包含来源名称"));

  // The custom layout entry just leads to the workflow page. The resume folder is filled again to
  // show that, unlike the fixed layouts, this entry neither clears it nor touches the template.
  model->setResumeFolder(QStringLiteral("keep"));
  presenter.chooseCustomLayout();
  EXPECT_EQ(model->page(), StorrowModel::WorkspacePage::Workflow);
  EXPECT_EQ(model->resumeFolder(), QStringLiteral("keep"));
  EXPECT_EQ(model->settings().directoryTemplate, kDefaultDirectoryTemplate);
}

// Toggles differ in their side effects: mediaOnly changes which files count and so needs a new
// scan, while dated and classify do not. The drains between steps matter because a scan left
// running would hide which toggle started it.
TEST_F(PresenterFixture, TogglesSaveRescanOnlyForScopeAndRespectDisabledState) {
  TestSupport::writeFile(harness.temp / "card" / "A.JPG", "jpeg");
  model->addSource(QString::fromStdString((harness.temp / "card").string()));
  ModelTesting::drain(*model);
  // The next step relies on this: classify counts as disabled just while mediaOnly is off.
  ASSERT_FALSE(model->settings().mediaOnly);

  // The presenter itself ignores a disabled toggle, so the setting is protected even when the call
  // does not come through a greyed-out control.
  presenter.setToggle(QStringLiteral("classify"), false);  // disabled while mediaOnly is off
  EXPECT_TRUE(model->settings().classify);

  presenter.setToggle(QStringLiteral("dated"), false);  // saves, no rescan
  EXPECT_FALSE(model->settings().dated);
  EXPECT_FALSE(model->scanning());
  EXPECT_NE(settingsFile().find("\"dated\":false"), std::string::npos);

  presenter.setToggle(QStringLiteral("mediaOnly"), true);  // saves and rescans
  EXPECT_TRUE(model->settings().mediaOnly);
  // Read before the drain, while the scan that the toggle started is still under way.
  EXPECT_TRUE(model->scanning());
  ModelTesting::drain(*model);
  presenter.setToggle(QStringLiteral("classify"), false);  // enabled now
  EXPECT_FALSE(model->settings().classify);
  EXPECT_FALSE(model->scanning());
}

// Follows destinations from the settings into the status model and back into the hints, first with
// two folders and then with one.
TEST_F(PresenterFixture, DestinationsFeedTheStatusModelAndRemovalMovesCardsUp) {
  std::filesystem::create_directories(harness.temp / "d1");
  std::filesystem::create_directories(harness.temp / "d2");
  auto settings = model->settings();
  settings.targets = {{(harness.temp / "d1").string()}, {(harness.temp / "d2").string()}};
  model->setSettings(settings);
  // The count follows the assignment at once, but the same-volume answer needs both folders read
  // in the background, hence the wait on the next line.
  EXPECT_EQ(targets.count(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return targets.sameVolume(); }, 10'000));
  EXPECT_TRUE(presenter.destinationHints().toMap().value("showSameVolumeWarning").toBool());
  EXPECT_EQ(presenter.startBar().toMap().value("targetsText").toString(), QStringLiteral("2 个目标"));

  // Removing the first destination makes the second the primary copy. Its role is derived from its
  // position, so 备份 1 becomes 主拷贝 without any change to the folder.
  presenter.removeTarget(QString::fromStdString((harness.temp / "d1").string()));
  ASSERT_EQ(targets.count(), 1);
  EXPECT_EQ(targets.card(0).path, QString::fromStdString((harness.temp / "d2").string()));
  EXPECT_EQ(targets.card(0).role, QStringLiteral("主拷贝"));
  // Fetched again because a map taken earlier is a snapshot and would still hold the warning.
  auto hints = presenter.destinationHints().toMap();
  EXPECT_TRUE(hints.value("showSingleCopyHint").toBool());
  EXPECT_FALSE(hints.value("showSameVolumeWarning").toBool());
}

// A scanned folder source with one file and a destination: the model can start.
struct StartFixture : PresenterFixture {
  // Records the actions in the order the presenter calls them, so a test can check both what ran
  // and in which sequence.
  std::vector<std::string> calls;

  // Replaces the job actions with recorders, so no copy runs. The second notes whether the queue
  // is on at the moment of the call, which a check made afterwards could not tell. The third reads
  // offered at each call, so a test may change it after this setup.
  void SetUp() override {
    presenter.setActions(WorkbenchActions{
        [this] { calls.push_back("enqueue"); },
        [this] { calls.push_back(model->queueEnabled() ? "runNext (queue on)" : "runNext (queue off)"); },
        [this]() -> std::optional<QString> { return offered; },
        [this](const QString& id) { calls.push_back("resume " + id.toStdString()); },
        {}});
  }
  // Drains before returning, because a source still being scanned would keep canStart false.
  void addScannedSource() {
    TestSupport::writeFile(harness.temp / "card" / "DCIM" / "A.JPG", "jpeg");
    model->addSource(QString::fromStdString((harness.temp / "card").string()));
    ModelTesting::drain(*model);
  }
  // Replaces the whole destination list with one folder; it does not append to what was there.
  void addTarget() {
    std::filesystem::create_directories(harness.temp / "out");
    auto settings = model->settings();
    settings.targets = {{(harness.temp / "out").string()}};
    model->setSettings(settings);
  }
  // Empty means no job is offered for retry, which is the state each test starts in.
  std::optional<QString> offered;
};

// Start is tried twice, without and with a destination. The first try must leave no trace, neither
// a recorded call nor a queue switched on.
TEST_F(StartFixture, StartQueuesThenSwitchesTheQueueOnAndRunsTheNextJob) {
  addScannedSource();
  ASSERT_FALSE(model->canStart());  // no destination yet
  presenter.start();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(model->queueEnabled());

  addTarget();
  ASSERT_TRUE(model->canStart());
  presenter.start();
  // The order is the point: the job is queued first, then the queue goes on, and just then the
  // next job runs. Switching it on last would record "queue off".
  EXPECT_EQ(calls, (std::vector<std::string>{"enqueue", "runNext (queue on)"}));
  EXPECT_TRUE(model->queueEnabled());
  EXPECT_EQ(model->page(), StorrowModel::WorkspacePage::Ingest);
}

// Adding to the queue has looser conditions than starting: it needs a source and a destination but
// not a finished scan. It never asks for the next job, so the log holds the single enqueue.
TEST_F(StartFixture, AddToQueueQueuesAndShowsTheQueueWithoutSwitchingItOn) {
  presenter.addToQueue();  // no source, no destination: disabled
  EXPECT_TRUE(calls.empty());
  addScannedSource();
  presenter.addToQueue();  // still no destination
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(model->page(), StorrowModel::WorkspacePage::Ingest);

  addTarget();
  model->scan();  // a scan under way leaves "加入队列" usable
  // Confirms that the scan is still under way; if it had finished, the next lines would no longer
  // show the difference between the two buttons.
  ASSERT_FALSE(model->canStart());
  EXPECT_TRUE(presenter.startBar().toMap().value("addToQueueEnabled").toBool());
  presenter.addToQueue();
  EXPECT_EQ(calls, (std::vector<std::string>{"enqueue"}));
  EXPECT_EQ(model->page(), StorrowModel::WorkspacePage::Queue);
  EXPECT_FALSE(model->queueEnabled());
  ModelTesting::drain(*model);

  // Leaves the queue page so that showQueue has something to change.
  model->setPage(StorrowModel::WorkspacePage::Ingest);
  presenter.showQueue();
  EXPECT_EQ(model->page(), StorrowModel::WorkspacePage::Queue);
}

// The offer is asked for at the click and not remembered. The job is resumed here before
// setHasRetryableJob is ever called, so that flag drives just the button's visibility and not the
// action.
TEST_F(StartFixture, RetryResumesOnlyTheJobStillOfferedAtClickTime) {
  presenter.retryJob();
  EXPECT_TRUE(calls.empty());
  offered = QStringLiteral("9F1C2E4A-0000-4000-8000-000000000001");
  presenter.retryJob();
  EXPECT_EQ(calls, (std::vector<std::string>{"resume 9F1C2E4A-0000-4000-8000-000000000001"}));

  QSignalSpy status(&presenter, &WorkbenchPresenter::transferStatusChanged);
  presenter.setHasRetryableJob(true);
  EXPECT_EQ(status.count(), 1);
  EXPECT_TRUE(presenter.transferStatus().toMap().value("showRetry").toBool());
}

// The last job's verdict stands plain only beside its own source with its own destinations;
// beside another card, or after the destinations changed, it names the job's card and the page
// offers no retry of it.
TEST_F(StartFixture, TheLastJobsVerdictNamesItsCardBesideAnotherSourceOrOtherDestinations) {
  addTarget();
  TestSupport::writeFile(harness.temp / "CARD_A" / "DCIM" / "A.JPG", "a");
  TestSupport::writeFile(harness.temp / "CARD_B" / "DCIM" / "B.JPG", "b");
  const auto cardA = QString::fromStdString((harness.temp / "CARD_A").string());
  const auto cardB = QString::fromStdString((harness.temp / "CARD_B").string());
  model->addSource(cardA);
  model->addSource(cardB);
  ModelTesting::drain(*model);
  // Stands in for the finished job. Its source and targets are what the presenter compares with
  // the current selection, so the target must be the very folder addTarget created.
  HistoryEntry entry;
  entry.id = "9F1C2E4A-0000-4000-8000-000000000002";
  entry.source = cardA.toStdString();
  entry.targets = {(harness.temp / "out").string()};
  model->setHistory({entry});
  // Links the verdict to the entry by id; the phase and success set below carry no source of their
  // own.
  model->setLastAttemptHistoryID(QString::fromStdString(entry.id));
  model->setPhase(QStringLiteral("所选范围的全部副本已通过 XXH64 校验"));
  model->setSuccess(true);
  presenter.setHasRetryableJob(true);

  // Both helpers fetch the status anew on each call, so they give the current verdict after each
  // click.
  const auto phase = [&] { return presenter.transferStatus().toMap().value("phase").toString(); };
  const auto retry = [&] { return presenter.transferStatus().toMap().value("showRetry").toBool(); };
  presenter.clickSource(cardA);
  ModelTesting::drain(*model);
  EXPECT_EQ(phase(), QStringLiteral("所选范围的全部副本已通过 XXH64 校验"));
  EXPECT_TRUE(retry());

  // Created after the first click, so the signals counted come from moving to the other card.
  QSignalSpy changed(&presenter, &WorkbenchPresenter::transferStatusChanged);
  presenter.clickSource(cardB);
  ModelTesting::drain(*model);
  EXPECT_GT(changed.count(), 0);
  EXPECT_EQ(phase(), QStringLiteral("上一任务 · CARD_A：所选范围的全部副本已通过 XXH64 校验"));
  EXPECT_FALSE(retry());

  // Going back restores the plain verdict, which shows that the prefix is worked out from the
  // selection each time and is not written into the model's phase.
  presenter.clickSource(cardA);
  ModelTesting::drain(*model);
  EXPECT_EQ(phase(), QStringLiteral("所选范围的全部副本已通过 XXH64 校验"));
  // Starts the count again so that the single signal expected below belongs to the destination
  // change alone.
  changed.clear();
  std::filesystem::create_directories(harness.temp / "other");
  auto settings = model->settings();
  // The source still matches the job here; the differing destination is enough to make the verdict
  // foreign.
  settings.targets = {{(harness.temp / "other").string()}};
  model->setSettings(settings);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(phase(), QStringLiteral("上一任务 · CARD_A：所选范围的全部副本已通过 XXH64 校验"));
  EXPECT_FALSE(retry());
}

// Free space and presence go stale when a volume comes or goes and when a job has written its
// files, so both events must start a new read of the one destination.
TEST_F(PresenterFixture, DestinationsAreReadAgainOnMountChangesAndAtEachJobsEnd) {
  std::filesystem::create_directories(harness.temp / "d1");
  auto settings = model->settings();
  settings.targets = {{(harness.temp / "d1").string()}};
  model->setSettings(settings);
  const auto path = (harness.temp / "d1").string();
  // Waits for the first answer, since a folder whose read is still out gets no second one and the
  // counts below would fall short.
  ASSERT_TRUE(QTest::qWaitFor([&] { return targets.facts(path).has_value(); }, 10'000));
  // Later counts are relative to this one, so the test does not depend on how many reads the setup
  // itself took.
  const auto reads = targets.readsStarted();

  emit model->volumesChanged();
  EXPECT_EQ(targets.readsStarted(), reads + 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !targets.reading(path); }, 10'000));

  model->setBusy(true);  // a job starting reads nothing
  EXPECT_EQ(targets.readsStarted(), reads + 1);
  model->setBusy(false);
  // One more read than after the volume change: the start of the job added none and its end added
  // exactly one.
  EXPECT_EQ(targets.readsStarted(), reads + 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !targets.reading(path); }, 10'000));
}

// Texts with emphasis marks have a second form for places that show them literally. The plain form
// must be the same sentence with just the asterisk pairs removed.
TEST(WorkbenchTexts, DestinationTextsHavePlainFormsOfTheirEmphasis) {
  ModelHarness harness;
  auto model = harness.make();
  // Built without a status model, which the texts must not need.
  WorkbenchPresenter presenter(model.get(), nullptr);
  const auto texts = presenter.destinationTexts();
  for (auto it = texts.begin(); it != texts.end(); ++it)
    EXPECT_FALSE(it.value().toString().isEmpty()) << it.key().toStdString();
  EXPECT_EQ(texts.value("companionOffer").toString(), QStringLiteral("接下来可以用**Ambrelis**筛选已归档的照片。"));
  EXPECT_EQ(texts.value("companionOfferPlain").toString(), QStringLiteral("接下来可以用Ambrelis筛选已归档的照片。"));
  EXPECT_EQ(texts.value("companionButtonPlain").toString(), QStringLiteral("用Ambrelis选片"));
  EXPECT_EQ(texts.value("emptyTargetAction").toString(), QStringLiteral("选择目标目录  ↗"));
  EXPECT_EQ(texts.value("emptyTargetText").toString(),
            QStringLiteral("选择本地磁盘、移动硬盘\n或文件管理器中已挂载的 NAS 目录"));
}

}  // namespace
}  // namespace Quillmere
