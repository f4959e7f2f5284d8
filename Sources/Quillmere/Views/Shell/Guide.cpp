/*
 * Turns the compile-time tables of ShellTexts into the Qt lists and strings that QML reads on the
 * static pages. Two templates do the converting, one for cards and one for plain lines, and the
 * getters only choose a table or a single text. The object holds no state of its own, so a list is
 * built anew whenever its getter runs.
 */
#include "Views/Shell/Guide.h"

#include <QVariantMap>

#include "Views/Shell/ShellTexts.h"
#include "Views/Shell/WindowPresenters.h"

namespace Quillmere {

namespace {

// Taking the table by reference to array lets N be deduced, so a table can grow without a change
// here; a plain pointer would not compile.
template <std::size_t N>
QVariantList cards(const ShellTexts::GuideText (&texts)[N]) {
  QVariantList list;
  for (const auto& card : texts) {
    QStringList paragraphs;
    // Null slots are skipped: a card holding one text and one null yields a single paragraph, not
    // a blank second one.
    for (const char* paragraph : card.paragraphs)
      if (paragraph) paragraphs.append(QString::fromUtf8(paragraph));
    list.append(QVariantMap{{"title", QString::fromUtf8(card.title)},
                            {"symbol", QString::fromLatin1(card.symbol)},
                            {"paragraphs", paragraphs}});
  }
  return list;
}

// Unlike cards(), this has no null check: a null entry would become an empty line.
template <std::size_t N>
QStringList lines(const char* const (&texts)[N]) {
  QStringList list;
  for (const char* line : texts) list.append(QString::fromUtf8(line));
  return list;
}

}  // namespace

Guide* Guide::create(QQmlEngine*, QJSEngine*) { return WindowPresenters::expose(&WindowPresenters::current().guide()); }

QVariantList Guide::preferencesBlocks() { return cards(ShellTexts::preferencesBlocks); }
QVariantList Guide::helpCards() { return cards(ShellTexts::helpCards); }
QVariantList Guide::featureCards() { return cards(ShellTexts::featureCards); }
QStringList Guide::shortcutLines() { return lines(ShellTexts::shortcutLines); }
QString Guide::shortcutCardTitle() { return QString::fromUtf8(ShellTexts::shortcutCardTitle); }
QString Guide::shortcutCardSymbol() { return QString::fromLatin1(ShellTexts::shortcutCardSymbol); }
QString Guide::currentVersionSymbol() { return QString::fromLatin1(ShellTexts::currentVersionSymbol); }
QStringList Guide::currentVersionParagraphs() { return lines(ShellTexts::currentVersionParagraphs); }

}  // namespace Quillmere
