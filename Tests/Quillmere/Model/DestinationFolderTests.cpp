// The destination folder name: cleaning template values, the folder without its date, and the
// model's `namespace` for the selected source and the settings.
#include <QDate>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Model/DestinationFolder.h"
#include "ModelHarness.h"

using namespace Quillmere;
using ModelTesting::ModelHarness;

namespace {

TEST(CleanName, MakesOneTemplateValueSafe) {
  struct Case {
    QString value;
    QString expected;
  };
  std::vector<Case> cases{
      {"a/b: c", "a_b_ c"},
      {"a\\b", "a_b"},
      {"..", "_"},
      {".", "_"},
      {" . ", "_"},
      {"...", "..."},
      {"  婚礼  ", "婚礼"},
      {QString::fromUtf8("\u3000A机\u3000"), "A机"},  // ideographic spaces are white space
      {"x\ny", "x_y"},
      {"\tcard\r\n", "_card_"},  // control characters become "_" before trimming; CR LF is one character
      {"", ""},
      {QString::fromUtf8("👨‍👩‍👧 family"), QString::fromUtf8("👨‍👩‍👧 family")},
  };
  for (const auto& c : cases) EXPECT_EQ(StorrowModel::cleanName(c.value), c.expected) << c.value.toStdString();
}

QString repeated(const char* utf8, int times) {
  QString out;
  for (int i = 0; i < times; ++i) out += QString::fromUtf8(utf8);
  return out;
}

TEST(CleanName, KeepsAtMostAHundredCharactersAsTheUserSeesThem) {
  EXPECT_EQ(StorrowModel::cleanName(QString(150, u'a')), QString(100, u'a'));
  EXPECT_EQ(StorrowModel::cleanName(repeated("é", 150)), repeated("é", 100));  // 200 bytes fit
}

// One folder or file name holds 255 bytes on Linux file systems: 100 Chinese characters (300
// bytes) do not fit. The cut never splits a character as the user sees it.
TEST(CleanName, KeepsNoMoreThanOneNameHolds) {
  struct Case {
    const char* name;
    QString value;
    QString expected;
  };
  const std::vector<Case> cases{
      {"110 Chinese characters", repeated("字", 110), repeated("字", 85)},
      {"85 of them and one more letter", repeated("字", 85) + "x", repeated("字", 85)},
      {"a cut between letters", repeated("字", 84) + "abcd", repeated("字", 84) + "abc"},
      // "é" as e and a combining accent: one character, three bytes; never cut in two.
      {"combining accents", repeated("e\u0301", 101), repeated("e\u0301", 85)},
      {"emoji sequences of 18 bytes", repeated("👨‍👩‍👧", 15), repeated("👨‍👩‍👧", 14)},
      {"mixed at the edge", repeated("字", 84) + "a👨‍👩‍👧", repeated("字", 84) + "a"},
      // A single character longer than a whole name keeps the code points that fit.
      {"one character of 401 bytes", QString::fromUtf8("e") + repeated("\u0301", 200),
       QString::fromUtf8("e") + repeated("\u0301", 127)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString cleaned = StorrowModel::cleanName(c.value);
    EXPECT_EQ(cleaned, c.expected);
    EXPECT_LE(cleaned.toUtf8().size(), 255);
    EXPECT_EQ(QString::fromUtf8(cleaned.toUtf8()), cleaned);  // whole UTF-8 sequences
  }
}

TEST(UndatedTemplate, RemovesEveryDateWithTheSeparatorAfterIt) {
  EXPECT_EQ(undatedTemplate("{date}/{project}/{camera}/{card}/{source}"), "{project}/{camera}/{card}/{source}");
  EXPECT_EQ(undatedTemplate("{date}{project}{device}机位{camera}卡号{card}"),
            "{project}{device}机位{camera}卡号{card}");
  EXPECT_EQ(undatedTemplate("{project}/{date}/{date}x"), "{project}/x");
  EXPECT_EQ(undatedTemplate("{source}"), "{source}");
}

struct NamespaceFixture : ::testing::Test {
  ModelHarness h;
  std::unique_ptr<StorrowModel> model;

  void SetUp() override {
    std::filesystem::create_directories(h.temp / "EOS_DIGITAL");
    model = h.make();
    model->addSource(h.temp / "EOS_DIGITAL");
    ModelTesting::drain(*model);
  }
  void use(const std::function<void(SavedSettings&)>& change) {
    auto s = model->settings();
    change(s);
    model->setSettings(s);
  }
  static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")); }
};

TEST_F(NamespaceFixture, RendersTheTemplateForTheSelectedSource) {
  EXPECT_EQ(model->jobNamespace(), today() + "/EOS_DIGITAL");  // empty labels leave no folders
  use([](SavedSettings& s) {
    s.project = "a/b: c";
    s.cameraLabel = "..";
    s.cardLabel = std::string(150, 'k');
  });
  EXPECT_EQ(model->jobNamespace(), today() + "/a_b_ c/_/" + QString(100, u'k') + "/EOS_DIGITAL");
}

TEST_F(NamespaceFixture, WithoutTheDateTheTemplateLosesItsDatePart) {
  use([](SavedSettings& s) { s.dated = false; });
  EXPECT_EQ(model->jobNamespace(), "EOS_DIGITAL");
  use([](SavedSettings& s) {
    s.directoryTemplate = "{date}{project}{device}机位{camera}卡号{card}";
    s.cameraLabel = "A";
    s.cardLabel = "01";
  });
  EXPECT_EQ(model->jobNamespace(), QString::fromUtf8("机位A卡号01"));
  use([](SavedSettings& s) { s.dated = true; });
  EXPECT_EQ(model->jobNamespace(), today() + QString::fromUtf8("机位A卡号01"));
}

// 110 Chinese characters are 330 bytes: cut to 85 (255 bytes) they fit one folder of the
// default template, but a one-level template joins them with the date and the labels.
TEST_F(NamespaceFixture, ALongChineseProjectIsCutToOneNameAndAJoinedNameTooLongIsRefused) {
  auto chinese = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "婚";
    return text;
  };
  use([&](SavedSettings& s) { s.project = chinese(110); });
  EXPECT_EQ(model->jobNamespace(), today() + "/" + QString::fromStdString(chinese(85)) + "/EOS_DIGITAL");
  use([](SavedSettings& s) {
    s.directoryTemplate = "{date}{project}{device}机位{camera}卡号{card}";
    s.cameraLabel = "A";
  });
  EXPECT_EQ(model->jobNamespace(), "目录名称超过 255 字节，请缩短项目名称或标签");
  // The date (10 bytes), 78 characters (234) and "机位A" (7) make 251 bytes.
  use([&](SavedSettings& s) { s.project = chinese(78); });
  EXPECT_EQ(model->jobNamespace(), today() + QString::fromStdString(chinese(78) + "机位A"));
}

TEST_F(NamespaceFixture, AnInvalidTemplateShowsTemplateInvalidUnlessAResumeFolderIsSet) {
  use([](SavedSettings& s) { s.directoryTemplate = "{date}/{lens}"; });
  EXPECT_EQ(model->jobNamespace(), "模板无效");
  model->setResumeFolder("2024.05.01/EOS_DIGITAL");
  EXPECT_EQ(model->jobNamespace(), "2024.05.01/EOS_DIGITAL");
}

TEST_F(NamespaceFixture, IsEmptyWithoutASelectedSource) {
  model->removeSource(*model->source());
  EXPECT_EQ(model->jobNamespace(), "");
}

TEST_F(NamespaceFixture, NotifiesWheneverAnInputChanges) {
  QSignalSpy spy(model.get(), &StorrowModel::namespaceChanged);
  model->setSetting("project", QStringLiteral("P"));  // settings (and the resume folder stays empty)
  EXPECT_EQ(spy.count(), 1);
  model->setResumeFolder("R");
  EXPECT_EQ(spy.count(), 2);
  model->removeSource(*model->source());  // the selection
  EXPECT_EQ(spy.count(), 3);
}

}  // namespace
