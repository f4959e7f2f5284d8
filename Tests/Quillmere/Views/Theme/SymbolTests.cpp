// Every symbol name the window uses maps onto a glyph that the packaged icon font draws.
#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>

#include <set>

#include <gtest/gtest.h>

#include "Model/PreviewFile.h"
#include "Model/SourceListModel.h"
#include "Views/Shell/Guide.h"
#include "Views/Shell/ShellCommands.h"
#include "Views/Theme/SymbolTable.h"
#include "Views/Workbench/IngestEmptyState.h"

using namespace Quillmere;

namespace {

// Collects the symbol names from three kinds of source and checks that each can be drawn.
// usedSymbols reads the static tables and cards, calls the presenters' symbol functions over a
// range of inputs, and searches the QML resources for literal names. The first test passes the
// resulting set through symbolGlyph to the font, then checks every symbolTable entry directly,
// used or not. The second test covers names outside the table.
constexpr const char* fontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// The names the pages use: the tables, the cards, and every `symbol: "..."` in the QML.
std::set<QString> usedSymbols() {
  // A set, so a name shared by several cards or pages is checked once and counts once towards the
  // minimum in the test.
  std::set<QString> names;
  for (const auto& row : navigationRows()) names.insert(QString::fromLatin1(row.symbol));
  for (const auto& list : {Guide::preferencesBlocks(), Guide::helpCards(), Guide::featureCards()})
    for (const QVariant& card : list) names.insert(card.toMap().value("symbol").toString());
  names.insert(Guide::shortcutCardSymbol());
  // The symbols the presenters hand out: source cards, file rows, empty states, the banner.
  for (bool isCard : {false, true})
    for (bool removable : {false, true}) names.insert(sourceSymbol(SourceItem{"/media/u/X", removable, 0, 0, isCard}));
  // The symbol is chosen by the category text, so a new category needs its text added here to be
  // covered. The closing "?" is not one of the named categories and collects what symbol() gives
  // for an unrecognised one.
  for (const char* category : {"全景序列", "延时摄影图片序列", "RAW", "JPG", "其他图片", "视频", "声音", "视频代理",
                               "伴随文件", "其他文件", "?"})
    names.insert(QString::fromStdString(PreviewFile{"/x", "x", category, 0, {}}.symbol()));
  // Runs the four combinations of scanning and completed; the third argument stays false
  // throughout.
  for (bool scanning : {false, true})
    for (bool completed : {false, true}) names.insert(ingestEmptyState(scanning, completed, false).symbol);
  for (bool success : {false, true}) names.insert(bannerIcon(success).symbol);
  names.insert(Guide::currentVersionSymbol());
  // Matches only a quoted literal after the colon. Names chosen in C++ never appear in the QML in
  // that form, which is why the functions above are called for them.
  QRegularExpression literal(QStringLiteral("symbol:\\s*\"([^\"]+)\""));
  QDirIterator files(QStringLiteral(":/qt/qml/Quillmere/Views"), {"*.qml"}, QDir::Files);
  while (files.hasNext()) {
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly)) continue;
    auto matches = literal.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext()) names.insert(matches.next().captured(1));
  }
  return names;
}

TEST(Symbols, EveryUsedNameHasAGlyphInTheIconFont) {
  // The font comes from the system and not from the test's own data, so a machine without it skips
  // the test instead of failing.
  if (!QFile::exists(fontFile)) GTEST_SKIP() << "the Material Design icon font is not installed";
  QRawFont font(QString::fromLatin1(fontFile), 16);
  ASSERT_TRUE(font.isValid());
  auto names = usedSymbols();
  EXPECT_GE(names.size(), 20u);
  for (const QString& name : names) {
    QString glyph = symbolGlyph(name);
    // An assertion and not an expectation: at(0) below must not run on an empty string.
    ASSERT_FALSE(glyph.isEmpty()) << name.toStdString() << " is not in the symbol table";
    EXPECT_TRUE(font.supportsCharacter(glyph.at(0))) << name.toStdString();
  }
  for (const auto& entry : symbolTable()) EXPECT_TRUE(font.supportsCharacter(QChar(entry.codepoint))) << entry.symbol;
}

TEST(Symbols, UnknownNamesDrawNothing) {
  EXPECT_TRUE(symbolGlyph("no.such.symbol").isEmpty());
  EXPECT_TRUE(symbolGlyph("").isEmpty());
}

}  // namespace
