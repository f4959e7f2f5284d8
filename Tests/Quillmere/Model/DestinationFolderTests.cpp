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

TEST(CleanName, KeepsAtMostAHundredCharactersAsTheUserSeesThem) {
  EXPECT_EQ(StorrowModel::cleanName(QString(150, u'a')), QString(100, u'a'));
  QString wide;
  for (int i = 0; i < 150; ++i) wide += QString::fromUtf8("字");
  EXPECT_EQ(StorrowModel::cleanName(wide).size(), 100);
  QString accented;  // "é" written as e and a combining accent: one character, two code units
  for (int i = 0; i < 101; ++i) accented += QString::fromUtf8("e\u0301");
  EXPECT_EQ(StorrowModel::cleanName(accented).size(), 200);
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
