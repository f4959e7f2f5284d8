#include "Model/DestinationFolder.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <vector>

namespace Quillmere {
namespace {

bool unsafeCodePoint(char32_t c) {
  if (c == U'/' || c == U':' || c == U'\\') return true;
  return QChar::category(c) == QChar::Other_Control;
}

// The grapheme clusters of a text, as the user sees its characters.
std::vector<QString> characters(const QString& text) {
  std::vector<QString> out;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
    if (next > start) out.push_back(text.mid(start, next - start));
    start = next;
  }
  return out;
}

}  // namespace

QString cleanTemplateValue(const QString& value) {
  QString replaced;
  for (const auto& character : characters(value)) {
    bool unsafe = false;
    for (char32_t c : character.toUcs4()) unsafe = unsafe || unsafeCodePoint(c);
    replaced += unsafe ? QStringLiteral("_") : character;
  }
  QString trimmed = replaced.trimmed();
  if (trimmed == QStringLiteral(".") || trimmed == QStringLiteral("..")) return QStringLiteral("_");
  auto kept = characters(trimmed);
  if (kept.size() <= 100) return trimmed;
  QString cut;
  for (std::size_t i = 0; i < 100; ++i) cut += kept[i];
  return cut;
}

std::string undatedTemplate(const std::string& templateText) {
  static const std::string placeholder = "{date}";
  std::string out;
  std::size_t at = 0;
  while (true) {
    auto found = templateText.find(placeholder, at);
    if (found == std::string::npos) break;
    out.append(templateText, at, found - at);
    at = found + placeholder.size();
    if (at < templateText.size() && templateText[at] == '/') ++at;
  }
  out.append(templateText, at, std::string::npos);
  return out;
}

}  // namespace Quillmere
