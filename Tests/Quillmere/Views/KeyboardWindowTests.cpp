// The window as a keyboard and screen-reader user meets it: a toggled control keeps its focus
// (its delegate outlives the change of its own state), every control's accessible state
// follows its enabled state and a change of it is announced, the appearance picker keeps its
// choice marked, and the guide's shortcut opens the guide.
#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "Model/PathText.h"
#include "TempDir.h"
#include "Views/Controls/EnabledStateAccessible.h"
#include "Views/Theme/Theme.h"
#include "Views/Theme/ThemePalette.h"
#include "WindowHarness.h"
#include "WindowItems.h"
#include "WindowScreenshot.h"

using namespace Quillmere;
using namespace ViewsTesting;
using Page = StorrowModel::WorkspacePage;
namespace fs = std::filesystem;

namespace {

struct KeyboardWindow : ::testing::Test {
  WindowHarness harness;

  void SetUp() override {
    ASSERT_TRUE(harness.load());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));
    harness.window->requestActivate();
    ASSERT_EVENTUALLY(harness.window->isActive());
  }
  void showPage(Page page) {
    harness.model->setPage(page);
    QQuickItem* pageArea = byName(harness.window, "pageArea");
    ASSERT_EVENTUALLY(pageArea->property("item").value<QQuickItem*>() != nullptr);
    settle(harness.window);
  }
  // Gives the control the keyboard focus and presses Space on it twice; `state` reads what
  // the press changes. The control must be the same item, still focused, after each press.
  void pressSpaceTwice(QQuickItem* control, const std::function<QString()>& state) {
    ASSERT_NE(control, nullptr);
    QPointer<QQuickItem> kept(control);
    control->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_EVENTUALLY(control->hasActiveFocus());
    const QString before = state();
    QTest::keyClick(harness.window, Qt::Key_Space);
    EXPECT_EVENTUALLY(state() != before);
    settle(harness.window);
    ASSERT_FALSE(kept.isNull()) << "the control was rebuilt by its own change";
    EXPECT_TRUE(kept->hasActiveFocus());
    QTest::keyClick(harness.window, Qt::Key_Space);
    settle(harness.window);
    ASSERT_FALSE(kept.isNull()) << "the control was rebuilt by its own change";
    EXPECT_TRUE(kept->hasActiveFocus());
  }
};

// A switch of the archive rules: Space twice sets it back where it began, and it keeps focus.
TEST_F(KeyboardWindow, ASwitchKeepsItsFocusWhileSpaceTogglesIt) {
  showPage(Page::Ingest);
  QQuickItem* dated = byName(harness.window, "toggle-dated");
  const bool began = harness.model->settings().dated;
  ASSERT_NO_FATAL_FAILURE(pressSpaceTwice(dated, [&] { return QString::number(harness.model->settings().dated); }));
  EXPECT_EQ(harness.model->settings().dated, began);
  EXPECT_EQ(dated->property("checked").toBool(), began);
}

// A segment of the copy mode and a category of the workflow page do the same.
TEST_F(KeyboardWindow, ModeSegmentsAndCategoryBoxesKeepTheirFocus) {
  showPage(Page::Ingest);
  QQuickItem* picker = byName(harness.window, "modePicker");
  ASSERT_NE(picker, nullptr);
  QQuickItem* segment = findItem(picker, [&](QQuickItem* item) {
    return item->inherits("QQuickAbstractButton") && !item->property("checked").toBool();
  });
  ASSERT_NO_FATAL_FAILURE(
      pressSpaceTwice(segment, [&] { return QString::number(int(harness.model->settings().mode)); }));
  EXPECT_TRUE(segment->property("checked").toBool());

  showPage(Page::Workflow);
  QQuickItem* raw = byName(harness.window, "category-RAW");
  ASSERT_NO_FATAL_FAILURE(
      pressSpaceTwice(raw, [&] { return QString::number(harness.model->settings().categoryFilter.size()); }));
  EXPECT_TRUE(harness.model->settings().categoryFilter.empty());
}

// The category chips of a scanned source: choosing one with Space keeps it focused.
TEST_F(KeyboardWindow, ACategoryChipKeepsItsFocus) {
  const fs::path shoot = harness.base.temp / "shoot";
  TestSupport::writeFile(shoot / "DCIM" / "A001.JPG", "not really a picture");
  TestSupport::writeFile(shoot / "DCIM" / "C002.MP4", "not really a film");
  harness.model->addSource(qtPath(shoot));
  ModelTesting::drain(*harness.model);
  showPage(Page::Ingest);
  ASSERT_EVENTUALLY(byName(harness.window, "chip-JPG") != nullptr);
  QQuickItem* chip = byName(harness.window, "chip-JPG");
  QPointer<QQuickItem> kept(chip);
  chip->forceActiveFocus(Qt::TabFocusReason);
  ASSERT_EVENTUALLY(chip->hasActiveFocus());
  QTest::keyClick(harness.window, Qt::Key_Space);
  EXPECT_EVENTUALLY_EQ(harness.model->filter(), QString("JPG"));
  settle(harness.window);
  ASSERT_FALSE(kept.isNull());
  EXPECT_TRUE(kept->hasActiveFocus());
}

// A screen reader hears a disabled control as disabled: on every page of a fresh window (no
// source, no destination: start, queue, the media-only rules and more are disabled).
TEST_F(KeyboardWindow, EveryControlsAccessibleStateFollowsItsEnabledState) {
  int disabled = 0;
  for (Page page : {Page::Ingest, Page::Queue, Page::Workflow, Page::History, Page::Settings}) {
    showPage(page);
    findItem(harness.window->contentItem(), [&](QQuickItem* item) {
      if (!shownOnScreen(item)) return false;
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
      if (!iface || iface->text(QAccessible::Name).isEmpty()) return false;
      if (!item->inherits("QQuickControl")) return false;
      EXPECT_EQ(iface->state().disabled, !item->isEnabled())
          << "page " << int(page) << ": " << iface->text(QAccessible::Name).toStdString();
      if (!item->isEnabled()) ++disabled;
      return false;
    });
  }
  EXPECT_GT(disabled, 2);
  // And it follows a change.
  showPage(Page::Ingest);
  QQuickItem* classify = byName(harness.window, "toggle-classify");
  ASSERT_NE(classify, nullptr);
  const bool enabledNow = classify->isEnabled();
  harness.model->setSetting(QStringLiteral("mediaOnly"), !harness.model->settings().mediaOnly);
  ASSERT_EVENTUALLY(classify->isEnabled() != enabledNow);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(classify)->state().disabled, !classify->isEnabled());
}

// The disabled-state changes announced while a test watches: the item and the disabled state
// its interface reports when the announcement arrives (what a reader then asks).
struct AnnouncedDisabledChange {
  QObject* object;
  bool disabledNow;
};
std::vector<AnnouncedDisabledChange> announcedDisabledChanges;

void recordDisabledChange(QAccessibleEvent* event) {
  if (event->type() != QAccessible::StateChanged) return;
  if (!static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().disabled) return;
  QAccessibleInterface* iface = event->accessibleInterface();
  announcedDisabledChanges.push_back({event->object(), iface && iface->state().disabled});
}

// Watches the announcements for its lifetime.
struct DisabledChangeWatch {
  QAccessible::UpdateHandler previous = observeEnabledStateAnnouncements(recordDisabledChange);
  DisabledChangeWatch() { announcedDisabledChanges.clear(); }
  ~DisabledChangeWatch() {
    observeEnabledStateAnnouncements(previous);
    announcedDisabledChanges.clear();
  }
};

// A screen reader is told when a control becomes unavailable and when it becomes available
// again: a disabled-state change of that control, whose state then reads the new value.
TEST_F(KeyboardWindow, AControlsEnabledChangeIsAnnounced) {
  showPage(Page::Ingest);
  QQuickItem* classify = byName(harness.window, "toggle-classify");
  ASSERT_NE(classify, nullptr);
  ASSERT_NE(QAccessible::queryAccessibleInterface(classify), nullptr);
  DisabledChangeWatch watch;
  for (int flip = 0; flip < 2; ++flip) {
    const bool enabledBefore = classify->isEnabled();
    announcedDisabledChanges.clear();
    harness.model->setSetting(QStringLiteral("mediaOnly"), !harness.model->settings().mediaOnly);
    ASSERT_EVENTUALLY(classify->isEnabled() != enabledBefore) << "flip " << flip;
    const auto announced = std::count_if(announcedDisabledChanges.begin(), announcedDisabledChanges.end(),
                                         [&](const AnnouncedDisabledChange& change) {
                                           return change.object == classify && change.disabledNow == enabledBefore;
                                         });
    EXPECT_EQ(announced, 1) << "flip " << flip << " to " << (enabledBefore ? "disabled" : "enabled");
  }
}

// The appearance picker: pressing the chosen segment again keeps it chosen and marked, and
// the chosen segment stands out in both appearances.
TEST_F(KeyboardWindow, TheAppearancePickerKeepsItsChoiceMarked) {
  showPage(Page::Settings);
  QQuickItem* picker = byName(harness.window, "appearancePicker");
  ASSERT_NE(picker, nullptr);
  auto segment = [&](const char* label) {
    return findItem(picker, [&](QQuickItem* item) {
      return item->inherits("QQuickAbstractButton") && item->property("text").toString() == QString::fromUtf8(label);
    });
  };
  auto& theme = harness.presenters->theme();
  ASSERT_TRUE(press(segment("深色")));
  EXPECT_EVENTUALLY_EQ(theme.appearance(), QString("dark"));
  ASSERT_TRUE(press(segment("深色")));
  settle(harness.window);
  EXPECT_EQ(theme.appearance(), QString("dark"));
  for (const char* label : {"跟随系统", "浅色", "深色"}) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(segment(label));
    EXPECT_EQ(iface->state().checked, std::string(label) == "深色") << label;
  }
  // Marked by the accent fill, the others by the raised one, in both appearances.
  for (const char* appearance : {"dark", "light"}) {
    theme.setAppearance(QString::fromLatin1(appearance));
    ASSERT_TRUE(press(segment(std::string(appearance) == "dark" ? "深色" : "浅色")));
    settle(harness.window);
    const bool dark = std::string(appearance) == "dark";
    auto fill = [&](const char* label) {
      return segment(label)->property("background").value<QQuickItem*>()->property("color").value<QColor>();
    };
    EXPECT_EQ(fill(dark ? "深色" : "浅色"), themeColor(ThemeRole::accent, dark)) << appearance;
    EXPECT_EQ(fill("跟随系统"), themeColor(ThemeRole::raised, dark)) << appearance;
    saveScreenshot(harness.window, QStringLiteral("appearance-picker-%1").arg(QString::fromLatin1(appearance)));
  }
}

// Ctrl+Shift+/ opens the guide (the one sequence of the guide: a second one matching the same
// key press on X11 made the shortcut ambiguous, and it never fired there).
TEST_F(KeyboardWindow, CtrlShiftSlashOpensTheGuide) {
  showPage(Page::Ingest);
  QTest::keyClick(harness.window, Qt::Key_Slash, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EVENTUALLY_EQ(harness.model->page(), Page::Help);
}

}  // namespace
