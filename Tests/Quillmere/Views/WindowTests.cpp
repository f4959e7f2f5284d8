// The real window offscreen over a model in a temporary state folder: every page loads in
// both appearances without a QML warning, the window keeps its size limits, the page
// shortcuts work while a text field has focus, and every control has an accessible name
// whose press action works.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "Views/Theme/Theme.h"
#include "Views/Theme/ThemePalette.h"
#include "WindowHarness.h"
#include "WindowItems.h"

using namespace Quillmere;
using Page = StorrowModel::WorkspacePage;

namespace {

QStringList qmlProblems(const QStringList& messages) {
  QStringList problems;
  // The test machine's session has no runtime folder; that warning is not the window's.
  for (const QString& message : messages)
    if (!message.contains(QLatin1String("XDG_RUNTIME_DIR"))) problems.append(message);
  return problems;
}

using ViewsTesting::byName;
using ViewsTesting::findItem;
using ViewsTesting::settle;
using ViewsTesting::shownOnScreen;

constexpr Page allPages[] = {Page::Ingest,   Page::History, Page::Settings, Page::Queue,
                             Page::Workflow, Page::Updates, Page::Help};

TEST(Window, EveryPageLoadsInBothAppearancesWithoutAWarning) {
  for (const char* appearance : {"light", "dark"}) {
    SCOPED_TRACE(appearance);
    ViewsTesting::MessageCollector messages;
    ViewsTesting::WindowHarness harness;
    harness.presenters->theme().setAppearance(appearance);
    ASSERT_TRUE(harness.load()) << qmlProblems(messages.messages()).join("\n").toStdString();
    QQuickItem* pageArea = byName(harness.window, "pageArea");
    ASSERT_NE(pageArea, nullptr);
    for (Page page : allPages) {
      harness.model->setPage(page);
      ASSERT_EVENTUALLY(pageArea->property("item").value<QQuickItem*>() != nullptr);
      settle(harness.window);
    }
    EXPECT_EQ(harness.window->color(), themeColor(ThemeRole::background, std::string(appearance) == "dark"));
    EXPECT_TRUE(qmlProblems(messages.messages()).isEmpty())
        << qmlProblems(messages.messages()).join("\n").toStdString();
  }
}

TEST(Window, TitleSizeAndMinimum) {
  ViewsTesting::WindowHarness harness;
  ASSERT_TRUE(harness.load());
  EXPECT_EQ(harness.window->title(), "Fennoway");
  EXPECT_EQ(harness.window->size(), QSize(1440, 900));
  // The window manager holds the window to its minimum; no platform here has one, so the hint
  // the window gives it is what is checked.
  EXPECT_EQ(harness.window->minimumSize(), QSize(1180, 760));
}

TEST(Window, PageShortcutsWorkWhileATextFieldHasFocus) {
  ViewsTesting::WindowHarness harness;
  ASSERT_TRUE(harness.load());
  harness.window->requestActivate();
  QQmlComponent component(harness.engine.get());
  component.setData("import QtQuick.Controls\nTextField { width: 200 }", QUrl());
  auto* field = qobject_cast<QQuickItem*>(component.create());
  ASSERT_NE(field, nullptr);
  field->setParentItem(harness.window->contentItem());
  field->forceActiveFocus();
  ASSERT_EVENTUALLY(field->hasActiveFocus());

  struct Case {
    Qt::Key key;
    Page page;
  } cases[] = {
      {Qt::Key_2, Page::History}, {Qt::Key_3, Page::Queue}, {Qt::Key_4, Page::Workflow}, {Qt::Key_1, Page::Ingest}};
  for (const auto& c : cases) {
    QTest::keyClick(harness.window, c.key, Qt::ControlModifier);
    EXPECT_EVENTUALLY_EQ(harness.model->page(), c.page);
    EXPECT_TRUE(field->hasActiveFocus());
  }
  EXPECT_EQ(field->property("text").toString(), QString());
  QTest::keyClick(harness.window, Qt::Key_Comma, Qt::ControlModifier);
  EXPECT_EVENTUALLY_EQ(harness.model->page(), Page::Settings);
  QTest::keyClick(harness.window, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EVENTUALLY_EQ(harness.quitRequests, 1);
  delete field;
}

// The roles a person acts on; each of them needs a name.
bool actedOn(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown: return true;
    default: return false;
  }
}

// Every control on screen has a role a person acts on and a name: buttons, switches, pickers,
// the menu bar's titles. Returns how many there were.
int expectNamedControls(QQuickWindow* window, const std::string& where) {
  int controls = 0;
  findItem(window->contentItem(), [&](QQuickItem* item) {
    if (!shownOnScreen(item)) return false;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
    if (!iface) return false;
    bool control = item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox") ||
                   item->inherits("QQuickMenuBarItem");
    // Qt 6.4 gives a menu bar's titles the role of the bar itself.
    bool menuTitle = item->inherits("QQuickMenuBarItem") && iface->role() == QAccessible::MenuBar;
    if (control && !menuTitle) {
      EXPECT_TRUE(actedOn(iface->role()))
          << item->metaObject()->className() << " without a control's role in " << where;
    }
    if (control || actedOn(iface->role())) {
      ++controls;
      EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty())
          << "unnamed " << item->metaObject()->className() << " in " << where;
    }
    return false;
  });
  return controls;
}

// Every control of every page and every menu has a role and a name; for the header links
// and the footer's version link the accessible press switches the page.
TEST(Window, ControlsHaveAccessibleNamesAndPressActions) {
  ViewsTesting::WindowHarness harness;
  ASSERT_TRUE(harness.load());
  for (Page page : allPages) {
    harness.model->setPage(page);
    QQuickItem* pageArea = byName(harness.window, "pageArea");
    ASSERT_EVENTUALLY(pageArea->property("item").value<QQuickItem*>() != nullptr);
    settle(harness.window);
    // The frame alone holds six navigation rows, three header links, the version link and the menu titles.
    EXPECT_GT(expectNamedControls(harness.window, "page " + std::to_string(int(page))), 12) << int(page);
  }

  QList<QObject*> menus;
  findItem(harness.window->contentItem(), [&](QQuickItem* item) {
    if (item->inherits("QQuickMenuBarItem")) menus.append(item->property("menu").value<QObject*>());
    return false;
  });
  ASSERT_EQ(menus.size(), 3);
  for (QObject* menu : menus) {
    ASSERT_NE(menu, nullptr);
    std::string title = menu->property("title").toString().toStdString();
    QMetaObject::invokeMethod(menu, "open");
    ASSERT_EVENTUALLY(menu->property("opened").toBool());
    int items = 0;
    findItem(harness.window->contentItem(), [&](QQuickItem* item) {
      if (item->inherits("QQuickMenuItem") && shownOnScreen(item)) ++items;
      return false;
    });
    EXPECT_GT(items, 0) << title;
    expectNamedControls(harness.window, "menu " + title);
    QMetaObject::invokeMethod(menu, "close");
    ASSERT_EVENTUALLY(!menu->property("visible").toBool());
  }

  struct Press {
    const char* name;
    Page expected;
  } presses[] = {{"功能说明", Page::Updates},
                 {"使用说明", Page::Help},
                 {"返回工作台", Page::Ingest},
                 {"外观与偏好", Page::Settings},
                 {"帮助与使用说明", Page::Help}};
  harness.model->setPage(Page::Help);
  for (const auto& press : presses) {
    settle(harness.window);
    QQuickItem* button = findItem(harness.window->contentItem(), [&](QQuickItem* item) {
      if (!shownOnScreen(item)) return false;
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
      return iface && iface->role() == QAccessible::Button &&
             iface->text(QAccessible::Name) == QString::fromUtf8(press.name);
    });
    ASSERT_NE(button, nullptr) << press.name;
    auto* actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EVENTUALLY_EQ(harness.model->page(), press.expected);
  }
}

TEST(Window, FooterShowsTheKeepAwakeNoteOnlyWhileBusy) {
  ViewsTesting::WindowHarness harness;
  ASSERT_TRUE(harness.load());
  QQuickItem* note = byName(harness.window, "keepAwake");
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->isVisible());
  EXPECT_EQ(byName(harness.window, "sourceCount")->property("text").toString(), "0 个数据源");
  EXPECT_EQ(byName(harness.window, "targetCount")->property("text").toString(), "0 个拷贝目标");
  harness.model->setBusy(true);
  ASSERT_EVENTUALLY(note->isVisible());
  EXPECT_EQ(note->property("text").toString(), "防止自动休眠中");
  harness.model->setBusy(false);
  ASSERT_EVENTUALLY(!note->isVisible());
}

TEST(Window, CardLaunchSwitchShowsTheStatusReadBackAndTheError) {
  ViewsTesting::WindowHarness harness;
  harness.loginItem.current = LoginItem::Status::notFound;
  harness.loginItem.failure = "/x/libexec/dovecrest：No such file or directory";
  ASSERT_TRUE(harness.load());
  harness.model->setPage(Page::Settings);
  ASSERT_EVENTUALLY(byName(harness.window, "cardLaunchSwitch") != nullptr);
  QQuickItem* toggle = byName(harness.window, "cardLaunchSwitch");
  QQuickItem* error = byName(harness.window, "cardLaunchError");
  EXPECT_FALSE(error->isVisible());
  QAccessible::queryAccessibleInterface(toggle)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EVENTUALLY(error->isVisible());
  EXPECT_EQ(error->property("text").toString(), "/x/libexec/dovecrest：No such file or directory");
  EXPECT_EQ(error->property("color").value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(toggle->property("checked").toBool());

  harness.loginItem.failure.reset();
  harness.loginItem.current = LoginItem::Status::notRegistered;
  QAccessible::queryAccessibleInterface(toggle)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EVENTUALLY(toggle->property("checked").toBool());
  EXPECT_FALSE(error->isVisible());
}

}  // namespace

namespace {

// Every file of the state folder with its bytes: what a press could have changed.
std::map<std::string, std::string> stateFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    files[it->path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

}  // namespace

// Assistive technology presses a control through its accessible action whether or not it is
// enabled: on every page of a fresh window (no source, no destination: start, queue, batch and
// the rest are disabled), pressing each disabled control neither clicks it nor changes the
// page, the queue or any stored file.
TEST(Window, PressingADisabledControlDoesNothing) {
  ViewsTesting::WindowHarness harness;
  ASSERT_TRUE(harness.load());
  int pressed = 0;
  for (Page page : allPages) {
    harness.model->setPage(page);
    QQuickItem* pageArea = byName(harness.window, "pageArea");
    ASSERT_EVENTUALLY(pageArea->property("item").value<QQuickItem*>() != nullptr);
    settle(harness.window);
    QList<QQuickItem*> disabled;
    findItem(harness.window->contentItem(), [&](QQuickItem* item) {
      if (!item->isEnabled() && item->isVisible()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
        if (iface && iface->actionInterface() &&
            iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
          disabled.append(item);
      }
      return false;
    });
    const auto before = stateFiles(harness.base.state());
    for (QQuickItem* item : disabled) {
      SCOPED_TRACE(QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name).toStdString());
      const bool clickable = item->metaObject()->indexOfSignal("clicked()") >= 0;
      QSignalSpy clicks(item, clickable ? SIGNAL(clicked()) : SIGNAL(destroyed()));
      QAccessible::queryAccessibleInterface(item)->actionInterface()->doAction(
          QAccessibleActionInterface::pressAction());
      settle(harness.window);
      ++pressed;
      if (clickable) {
        EXPECT_EQ(clicks.count(), 0);
      }
      EXPECT_EQ(harness.model->page(), page);
      EXPECT_TRUE(harness.model->queue().empty());
    }
    EXPECT_EQ(stateFiles(harness.base.state()), before) << int(page);
  }
  EXPECT_GT(pressed, 0);
}
