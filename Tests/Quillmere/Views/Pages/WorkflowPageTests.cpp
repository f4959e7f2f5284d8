// The workflow page's rules over a real model: category checkboxes, the date range at a fixed
// clock, the clear and apply sequences, the proxy watcher, the hint tables, the preset chips
// and the preset-name field, each edit saved as it is made.
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "PageHarness.h"
#include "StorrowCore/JsonCoding.h"
#include "Views/Pages/WorkflowPage.h"

using namespace Quillmere;
using PageTesting::PageHarness;

namespace {

// Waits for pending saves before reading, since the file could otherwise still hold an earlier
// state. Reading settings.json instead of the model is what shows that an edit was really stored.
StorrowCore::Json storedSettings(PageHarness& p) {
  p.model->waitForStateFiles();
  return StorrowCore::json::parse(TestSupport::readFile(p.h.state() / "settings.json"));
}

std::vector<std::string> storedCategories(PageHarness& p) {
  return storedSettings(p).at("categoryFilter").get<std::vector<std::string>>();
}

TEST(WorkflowCategories, OnAppendsOffRemovesEveryCopyEachOneSaveThenOneScan) {
  PageHarness p;
  WorkflowPage page(*p.model, p.presetActions());
  // An assignment of the settings raises this signal, so its count stands for the number of saves:
  // one per category change, two in all for RAW and JPG.
  QSignalSpy saved(p.model.get(), &StorrowModel::settingsChanged);
  p.model->setResumeFolder("resume");

  page.setCategory("RAW", true);
  EXPECT_EQ(storedCategories(p), (std::vector<std::string>{"RAW"}));
  EXPECT_TRUE(p.model->resumeFolder().isEmpty());
  EXPECT_EQ(p.scanCount(), 1);
  page.setCategory("JPG", true);
  EXPECT_EQ(storedCategories(p), (std::vector<std::string>{"RAW", "JPG"}));
  QStringList ticked;
  for (const QVariant& box : page.categoryBoxes())
    if (box.toMap().value("checked").toBool()) ticked.append(box.toMap().value("name").toString());
  EXPECT_EQ(ticked, (QStringList{"RAW", "JPG"}));
  EXPECT_EQ(p.scanCount(), 2);
  EXPECT_EQ(saved.count(), 2);

  // A list that holds a name twice (a hand-edited settings file) loses both copies at once.
  auto settings = p.model->settings();
  settings.categoryFilter = {"RAW", "JPG", "RAW"};
  // This assignment starts no scan: the count goes from 2 to 3 only through setCategory() below.
  // The spy is cleared afterwards so that the signal raised here is not counted as the page's
  // save.
  p.model->setSettings(settings);
  saved.clear();
  page.setCategory("RAW", false);
  EXPECT_EQ(storedCategories(p), (std::vector<std::string>{"JPG"}));
  EXPECT_EQ(saved.count(), 1);
  EXPECT_EQ(p.scanCount(), 3);
  // The scan used the stored filter.
  EXPECT_EQ(p.model->files().size(), 1u);
}

TEST(WorkflowDateRange, OnStoresTheStartOfTodayAndTheTimeReadAnewOffStoresNeither) {
  PageHarness p;
  // A day whose clocks went forward at 02:00: 15:30 CEST; the day began at 00:00 CET.
  QTimeZone berlin("Europe/Berlin");
  // The readings lie one second apart, so the stored end shows which call of the clock it came
  // from: the start is derived from the first reading, the end is the second one as read.
  std::vector<QDateTime> readings{QDateTime(QDate(2026, 3, 29), QTime(15, 30), berlin),
                                  QDateTime(QDate(2026, 3, 29), QTime(15, 30, 1), berlin)};
  std::size_t next = 0;
  // The index is held at the last reading, so a surplus call cannot run past the vector. It still
  // raises next, and the check for 2 would then fail.
  WorkflowPage page(*p.model, p.presetActions(), [&] { return readings[std::min(next++, readings.size() - 1)]; });
  QSignalSpy saved(p.model.get(), &StorrowModel::settingsChanged);
  EXPECT_FALSE(page.dateRangeOn());

  page.setDateRange(true);
  EXPECT_EQ(saved.count(), 2);
  EXPECT_EQ(next, 2u);
  auto stored = storedSettings(p);
  // 2026-03-28 23:00 UTC and 2026-03-29 13:30:01 UTC, as seconds since 2001.
  EXPECT_EQ(stored.at("modifiedAfter").get<double>(), 796431600.0);
  EXPECT_EQ(stored.at("modifiedBefore").get<double>(), 796483801.0);
  EXPECT_TRUE(page.dateRangeOn());
  EXPECT_EQ(page.startPickerDate().toMSecsSinceEpoch(),
            QDateTime(QDate(2026, 3, 29), QTime(0, 0), berlin).toMSecsSinceEpoch());
  EXPECT_EQ(page.endPickerDate().toMSecsSinceEpoch(), readings[1].toMSecsSinceEpoch());

  // Switching off removes both keys from the file instead of leaving empty values. It takes two
  // saves, as switching on did, hence 4, and neither direction starts a scan.
  page.setDateRange(false);
  EXPECT_EQ(saved.count(), 4);
  stored = storedSettings(p);
  EXPECT_FALSE(stored.contains("modifiedAfter"));
  EXPECT_FALSE(stored.contains("modifiedBefore"));
  EXPECT_FALSE(page.dateRangeOn());
  EXPECT_EQ(p.scanCount(), 0);
}

TEST(WorkflowDateRange, AnEndDateAloneTurnsTheRangeOnAndThePickersStoreWhatIsChosen) {
  PageHarness p;
  QDateTime fixed(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC);
  WorkflowPage page(*p.model, p.presetActions(), [&] { return fixed; });
  QDateTime end(QDate(2026, 12, 1), QTime(18, 45), Qt::UTC);
  // One stored date is enough for the range to count as on. The picker without a stored date still
  // needs something to show and falls back to the page's clock.
  page.setEndDate(end);
  EXPECT_TRUE(page.dateRangeOn());
  EXPECT_EQ(page.startPickerDate(), fixed);  // no start: the current time
  EXPECT_EQ(page.endPickerDate().toMSecsSinceEpoch(), end.toMSecsSinceEpoch());
  page.setStartDate(QDateTime(QDate(2026, 12, 20), QTime(0, 0), Qt::UTC));  // after the end: not checked
  EXPECT_EQ(storedSettings(p).at("modifiedAfter").get<double>(), 819417600.0);
  // An invalid QDateTime leaves the stored start as it was and does not clear it. The value is
  // 2026-12-20 00:00 UTC: 9484 days of 86400 seconds after the start of 2001.
  page.setStartDate(QDateTime());  // nothing chosen
  EXPECT_EQ(storedSettings(p).at("modifiedAfter").get<double>(), 819417600.0);
  EXPECT_EQ(p.scanCount(), 0);
}

TEST(WorkflowFilters, ClearAssignsFiveTimesRescansAndTheProxyWatcherRescansOnceMore) {
  PageHarness p;
  auto settings = p.model->settings();
  settings.excludeVideoProxies = true;
  settings.categoryFilter = {"RAW"};
  settings.extensionFilter = "dng, jpg";
  settings.modifiedAfter = StorrowCore::dateFromSecondsSince2001(1000);
  settings.modifiedBefore = StorrowCore::dateFromSecondsSince2001(2000);
  settings.project = "太行山";
  settings.directoryTemplate = "{project}/{card}";
  p.model->setSettings(settings);
  // The counter is reset before the page exists, so a rescan caused by building the page over
  // already excluded proxies would be seen.
  p.settle();
  *p.scans = 0;

  // The page finds proxies excluded: no rescan for that.
  WorkflowPage page(*p.model, p.presetActions());
  EXPECT_EQ(p.scanCount(), 0);
  QSignalSpy saved(p.model.get(), &StorrowModel::settingsChanged);
  page.clearFilters();
  EXPECT_EQ(saved.count(), 5);
  // One scan is the clear's own and one is the watcher's, which sees the proxy setting go from
  // true to false. The second clear finds it false already, so only the clear's own scan is added
  // and the count goes from 2 to 3.
  EXPECT_EQ(p.scanCount(), 2);
  const auto& cleared = p.model->settings();
  EXPECT_FALSE(cleared.excludeVideoProxies);
  EXPECT_TRUE(cleared.categoryFilter.empty());
  EXPECT_EQ(cleared.extensionFilter, "");
  EXPECT_FALSE(cleared.modifiedAfter || cleared.modifiedBefore);
  EXPECT_EQ(cleared.project, "太行山");
  EXPECT_EQ(cleared.directoryTemplate, "{project}/{card}");
  EXPECT_EQ(storedSettings(p).at("extensionFilter"), "");

  // Clearing what is already clear still rescans once, and the watcher stays quiet.
  page.clearFilters();
  EXPECT_EQ(p.scanCount(), 3);
}

TEST(WorkflowFilters, TheProxyWatcherRescansOnEveryChangeWhileThePageLives) {
  PageHarness p;
  {
    // The inner block bounds the page's life: the watcher has to end with the page, or the change
    // after the block would raise the count to 3.
    WorkflowPage page(*p.model, p.presetActions());
    p.model->setSetting("excludeVideoProxies", true);  // the toggle
    EXPECT_EQ(p.scanCount(), 1);
    p.model->setSetting("excludeVideoProxies", true);  // no change
    p.model->setSetting("project", "x");
    EXPECT_EQ(p.scanCount(), 1);
    auto loaded = p.model->settings();  // as a loaded preset would
    loaded.excludeVideoProxies = false;
    p.model->setSettings(loaded);
    EXPECT_EQ(p.scanCount(), 2);
  }
  p.model->setSetting("excludeVideoProxies", true);  // the page is gone
  EXPECT_EQ(p.scanCount(), 2);
}

// The window keeps one presenter: it rests between visits, and each entry starts a new, empty
// editing state and a watcher that takes the value stored at that moment as seen.
TEST(WorkflowFilters, TheProxyWatcherRestsWhileThePageIsAwayAndEachEntryStartsAfresh) {
  PageHarness p;
  WorkflowPage page(*p.model, p.presetActions());
  page.leave();
  EXPECT_FALSE(page.shown());
  p.model->setSetting("excludeVideoProxies", true);  // the destination panel, say
  EXPECT_EQ(p.scanCount(), 0);

  WorkflowEditorState* before = page.editor();
  before->setPresetName("unsaved");
  QSignalSpy replaced(&page, &WorkflowPage::editorChanged);
  page.enter();
  EXPECT_TRUE(page.shown());
  EXPECT_EQ(replaced.count(), 1);
  EXPECT_NE(page.editor(), before);
  EXPECT_EQ(page.editor()->presetName(), "");
  EXPECT_EQ(p.scanCount(), 0);  // not on first show, although the value changed while away
  // The value was true on entry, so this is a change. Had the watcher kept the false it knew
  // before leaving, it would take this for no change and no scan would follow.
  p.model->setSetting("excludeVideoProxies", false);
  EXPECT_EQ(p.scanCount(), 1);

  // Saving from the new state still reaches the store.
  page.editor()->setPresetName("新");
  page.editor()->savePreset();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"savePreset:新"}));
}

// The checkboxes' list: each offered name with its state, announced only when the filter moves.
TEST(WorkflowCategories, BoxesFollowTheStoredFilterAndAnnounceOnlyItsChanges) {
  PageHarness p;
  WorkflowPage page(*p.model, p.presetActions());
  QSignalSpy announced(&page, &WorkflowPage::categoryBoxesChanged);
  p.model->setSetting("project", "x");
  EXPECT_EQ(announced.count(), 0);
  page.setCategory(QString::fromUtf8("视频"), true);
  EXPECT_EQ(announced.count(), 1);
  auto boxes = page.categoryBoxes();
  // This assertion stops the test on a wrong size, because the first box is read by index below.
  // The loop holds every box against the one chosen name, so a second ticked box fails as well.
  ASSERT_EQ(boxes.size(), 9);
  for (const QVariant& box : boxes) {
    auto map = box.toMap();
    EXPECT_EQ(map.value("checked").toBool(), map.value("name").toString() == QString::fromUtf8("视频"))
        << map.value("name").toString().toStdString();
  }
  EXPECT_EQ(boxes[0].toMap().value("name"), "RAW");
}

TEST(WorkflowDateRange, APickerShowsItsDateWithHourAndMinute) {
  PageHarness p;
  WorkflowPage page(*p.model, p.presetActions());
  QDateTime when(QDate(2026, 3, 29), QTime(15, 30));
  QString text = page.dateText(when);
  // Only the year and the minutes are looked for: the order, the month's wording and the hour, 15
  // or 3, depend on the user's locale.
  EXPECT_TRUE(text.contains("2026")) << text.toStdString();
  EXPECT_TRUE(text.contains("30")) << text.toStdString();
  EXPECT_EQ(page.dateText(QDateTime()), "");
}

TEST(WorkflowFilters, ApplyRescansAndShowsTheIngestPage) {
  PageHarness p;
  p.model->setPage(StorrowModel::WorkspacePage::Workflow);
  WorkflowPage page(*p.model, p.presetActions());
  // Applying both scans and changes the page; goToIngest() only changes the page, so the count is
  // still 1 at the end.
  page.applyFilters();
  EXPECT_EQ(p.model->page(), StorrowModel::WorkspacePage::Ingest);
  EXPECT_EQ(p.scanCount(), 1);
  p.model->setPage(StorrowModel::WorkspacePage::Workflow);
  page.goToIngest();
  EXPECT_EQ(p.model->page(), StorrowModel::WorkspacePage::Ingest);
  EXPECT_EQ(p.scanCount(), 1);
}

TEST(WorkflowChoices, HintsAndColoursFollowTheStoredModeAndPolicy) {
  PageHarness p;
  WorkflowPage page(*p.model, p.presetActions());
  QSignalSpy changed(&page, &WorkflowPage::settingsChanged);
  struct ModeCase {
    const char* mode;
    const char* hint;
    const char* color;
    bool algorithm;
  };
  const ModeCase modes[] = {
      {"quick", "快速模式只核对大小，不能证明内容一致。", "orange", false},
      {"safe", "从目标重新读取文件，以所选算法核对内容。", "muted", true},
      {"dual", "至少两个目标：存储卡先到主拷贝，校验后由主拷贝生成备份。每份目标独立校验；不同文件夹不代表独立磁盘。",
       "muted", true},
  };
  // The algorithm is chosen before the modes are walked, so the pass through quick, where its
  // picker is off, can be seen to keep the choice.
  p.model->setSetting("verification", "blake3");
  for (const auto& c : modes) {
    SCOPED_TRACE(c.mode);
    p.model->setSetting("mode", c.mode);
    EXPECT_EQ(page.modeHint(), QString::fromUtf8(c.hint));
    EXPECT_EQ(page.modeHintColor(), c.color);
    EXPECT_EQ(page.algorithmEnabled(), c.algorithm);
    EXPECT_EQ(p.model->settings().verification, StorrowCore::VerificationMode::blake3);  // kept in quick mode
  }
  struct PolicyCase {
    const char* policy;
    const char* hint;
    const char* color;
  };
  const PolicyCase policies[] = {
      {"skip", "内容不同的同名文件会跳过并报告未备份，不会标记为内容校验成功。", "orange"},
      {"overwrite", "将替换目标处同名副本。源素材始终只读；请确认目标是可更新的归档目录。", "orange"},
      {"keepBoth", "普通文件添加副本后缀；延时序列 / 代理遇到不同内容会停止，保护原编号。", "muted"},
  };
  for (const auto& c : policies) {
    SCOPED_TRACE(c.policy);
    p.model->setSetting("conflictPolicy", c.policy);
    EXPECT_EQ(page.policyHint(), QString::fromUtf8(c.hint));
    EXPECT_EQ(page.policyHintColor(), c.color);
  }
  // One change of verification, three of mode and three of policy make seven: the page announces
  // each write once.
  EXPECT_EQ(changed.count(), 7);

  // The tables the pickers list, in their order, with the stored texts as values.
  auto values = [](const QVariantList& items) {
    QStringList out;
    for (const auto& item : items)
      out.append(item.toMap().value("value").toString() + "=" + item.toMap().value("label").toString());
    return out;
  };
  EXPECT_EQ(values(WorkflowPage::modes()),
            (QStringList{QString::fromUtf8("quick=快速拷贝"), QString::fromUtf8("safe=安全校验"),
                         QString::fromUtf8("dual=双盘备份")}));
  EXPECT_EQ(values(WorkflowPage::algorithms()),
            (QStringList{"sha256=SHA-256", "xxh64=XXHash64", "md5=MD5", "blake3=BLAKE3"}));
  EXPECT_EQ(values(WorkflowPage::policies()),
            (QStringList{QString::fromUtf8("keepBoth=保留两份（默认）"), QString::fromUtf8("skip=跳过同名文件"),
                         QString::fromUtf8("overwrite=覆盖目标副本")}));
  EXPECT_EQ(WorkflowPage::filterCategoryNames(),
            (QStringList{"RAW", "JPG", QString::fromUtf8("其他图片"), QString::fromUtf8("延时摄影图片序列"),
                         QString::fromUtf8("视频"), QString::fromUtf8("视频代理"), QString::fromUtf8("声音"),
                         QString::fromUtf8("伴随文件"), QString::fromUtf8("其他文件")}));
}

TEST(WorkflowPresets, ChipsActOnTheIdAndTheNameFieldSavesAsTypedThenEmpties) {
  PageHarness p;
  // Both presets carry the same name, so only the identifier can tell which chip was used.
  p.model->setPresets({{"P-1", "航拍", {}}, {"P-2", "航拍", {}}});
  WorkflowPage page(*p.model, p.presetActions());
  auto chips = page.presetChips();
  ASSERT_EQ(chips.size(), 2);
  EXPECT_EQ(chips[1].toMap().value("id"), "P-2");
  EXPECT_EQ(chips[1].toMap().value("name"), QString::fromUtf8("航拍"));
  EXPECT_EQ(chips[1].toMap().value("deleteHelp"), QString::fromUtf8("删除预设 航拍"));
  page.loadPreset("P-2");
  page.deletePreset("P-1");
  EXPECT_TRUE(page.hasPresets());

  auto* editor = page.editor();
  for (const char* blank : {"", "   ", "\u3000\u3000", "\t\n", "\u00A0"}) {
    editor->setPresetName(QString::fromUtf8(blank));
    EXPECT_FALSE(editor->canSavePreset()) << blank;
    // savePreset() is called although saving is not allowed, because it has to refuse a blank name
    // itself: the list of calls below has no entry for these five. The blanks include the
    // ideographic and the no-break space, so testing for ASCII white space alone would not do.
    editor->savePreset();
  }
  editor->setPresetName(QString::fromUtf8(" 婚礼双盘\u3000"));
  EXPECT_TRUE(editor->canSavePreset());
  editor->savePreset();
  EXPECT_EQ(editor->presetName(), "");
  EXPECT_FALSE(editor->canSavePreset());
  // The name is handed on with its leading space and trailing U+3000 untouched. In the window test
  // the stored preset comes out trimmed, so cutting the ends is not the field's work.
  EXPECT_EQ(p.calls, (std::vector<std::string>{"loadPreset:P-2", "deletePreset:P-1", "savePreset: 婚礼双盘\u3000"}));

  p.model->setPresets({});
  EXPECT_FALSE(page.hasPresets());

  // Entering the page again starts with an empty field.
  editor->setPresetName("unsaved");
  // This second page shares the model with the first, which still holds the unsaved text: a typed
  // name belongs to the page's editor, not to the model.
  WorkflowPage again(*p.model, p.presetActions());
  EXPECT_EQ(again.editor()->presetName(), "");
}

}  // namespace
