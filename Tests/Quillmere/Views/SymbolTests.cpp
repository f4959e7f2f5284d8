// Every symbol name the window uses maps onto a glyph that the packaged icon font draws.
#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>

#include <set>

#include <gtest/gtest.h>

#include "Views/Guide.h"
#include "Views/ShellCommands.h"
#include "Views/SymbolTable.h"

using namespace Quillmere;

namespace {

// Checks symbol names against both the glyph table and the font itself. usedSymbols gathers the
// names from the C++ tables and from the text of the QML resources, and the first test looks up
// each name with symbolGlyph and asks the font for that character. It then walks the whole
// symbolTable, so an entry that no page uses is checked as well. The second test covers names the
// table does not hold.
constexpr const char* fontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// The names the pages use: the tables, the cards, and every `symbol: "..."` in the QML.
std::set<QString> usedSymbols() {
  std::set<QString> names;
  for (const auto& row : navigationRows()) names.insert(QString::fromLatin1(row.symbol));
  for (const auto& list : {Guide::preferencesBlocks(), Guide::helpCards(), Guide::featureCards()})
    for (const QVariant& card : list) names.insert(card.toMap().value("symbol").toString());
  names.insert(Guide::shortcutCardSymbol());
  names.insert(Guide::currentVersionSymbol());
  // Capture group 1 is the name without its quotes: symbol: "abc" gives abc. A symbol bound to an
  // expression has no quote after the colon and is not matched, so such names have to come from
  // the tables above.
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
  if (!QFile::exists(fontFile)) GTEST_SKIP() << "the Material Design icon font is not installed";
  QRawFont font(QString::fromLatin1(fontFile), 16);
  ASSERT_TRUE(font.isValid());
  auto names = usedSymbols();
  // Guards the loop below, which would pass without checking anything if the set came back empty.
  EXPECT_GE(names.size(), 20u);
  for (const QString& name : names) {
    QString glyph = symbolGlyph(name);
    // Has to stop the test here, because at(0) on the next line needs a non-empty string.
    ASSERT_FALSE(glyph.isEmpty()) << name.toStdString() << " is not in the symbol table";
    EXPECT_TRUE(font.supportsCharacter(glyph.at(0))) << name.toStdString();
  }
  for (const auto& entry : symbolTable())
    EXPECT_TRUE(font.supportsCharacter(QChar(entry.codepoint))) << entry.symbol;
}

TEST(Symbols, UnknownNamesDrawNothing) {
  EXPECT_TRUE(symbolGlyph("no.such.symbol").isEmpty());
  EXPECT_TRUE(symbolGlyph("").isEmpty());
}

}  // namespace
