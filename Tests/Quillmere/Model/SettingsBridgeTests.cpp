// The settings as QML writes them, one key at a time: a date arrives as a QDateTime (what a
// JavaScript Date becomes) and is stored as seconds since 2001, read back by a model started
// again over the same state folder; an invalid date clears the field.
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "ModelHarness.h"

using namespace Quillmere;

namespace {

StorrowCore::Date at(qint64 millisecondsSinceEpoch) {
  return StorrowCore::Date(std::chrono::milliseconds(millisecondsSinceEpoch));
}

TEST(SettingsBridge, DatesFromQmlAreStoredAndReadBackAfterARestart) {
  ModelTesting::ModelHarness h;
  auto model = h.make();
  const QDateTime start(QDate(2026, 3, 29), QTime(1, 30, 0, 250), QTimeZone::utc());
  const QDateTime end(QDate(2026, 10, 25), QTime(23, 59), QTimeZone(3600 * 8));
  model->setSetting("modifiedAfter", start);
  model->setSetting("modifiedBefore", end);
  ASSERT_TRUE(model->settings().modifiedAfter.has_value());
  ASSERT_TRUE(model->settings().modifiedBefore.has_value());
  EXPECT_EQ(*model->settings().modifiedAfter, at(start.toMSecsSinceEpoch()));
  EXPECT_EQ(*model->settings().modifiedBefore, at(end.toMSecsSinceEpoch()));

  model->waitForStateFiles();
  auto restarted = h.make();
  EXPECT_EQ(restarted->settings().modifiedAfter, model->settings().modifiedAfter);
  EXPECT_EQ(restarted->settings().modifiedBefore, model->settings().modifiedBefore);

  // An invalid date is no date.
  model->setSetting("modifiedAfter", QDateTime());
  EXPECT_FALSE(model->settings().modifiedAfter.has_value());
  EXPECT_TRUE(model->settings().modifiedBefore.has_value());
}

// The old one-level template is migrated when settings.json is read, never when a page sets
// a field: what the user types stays, also when it is the old template itself (a user who
// deletes "{device}" from the field must be able to).
TEST(SettingsBridge, ATypedTemplateIsKeptAsTypedAndOnlyAReadFileIsMigrated) {
  const std::string oldTemplate = "{date}{project}机位{camera}卡号{card}";
  const std::string migrated = "{date}{project}{device}机位{camera}卡号{card}";
  ModelTesting::ModelHarness h;
  auto model = h.make();
  model->setSetting("directoryTemplate", QString::fromStdString(oldTemplate));
  EXPECT_EQ(model->settings().directoryTemplate, oldTemplate);
  // A later keystroke in another field does not rewrite it either.
  model->setSetting("project", QStringLiteral("婚礼"));
  EXPECT_EQ(model->settings().directoryTemplate, oldTemplate);
  auto whole = model->settingsVariant();
  whole.insert(QStringLiteral("cardLabel"), QStringLiteral("A"));
  model->setSettingsVariant(whole);
  EXPECT_EQ(model->settings().directoryTemplate, oldTemplate);
  model->waitForStateFiles();
  EXPECT_EQ(ModelTesting::readJson(h.state() / "settings.json")["directoryTemplate"], oldTemplate);

  // The file holds the old template: the next start reads and migrates it.
  auto restarted = h.make();
  EXPECT_EQ(restarted->settings().directoryTemplate, migrated);
  EXPECT_EQ(restarted->settings().project, "婚礼");
  restarted->waitForStateFiles();
  EXPECT_EQ(ModelTesting::readJson(h.state() / "settings.json")["directoryTemplate"], migrated);
}

}  // namespace
