#include "Model/DestinationFolder.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <vector>

#include "StorrowCore/NameLimit.h"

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

// The leading code points of a text whose UTF-8 form takes at most `limit` bytes.
QString wholeCodePointsWithin(const QString& text, std::size_t limit) {
  QString out;
  std::size_t bytes = 0;
  for (char32_t c : text.toUcs4()) {
    QString point = QString::fromUcs4(&c, 1);
    const auto size = static_cast<std::size_t>(point.toUtf8().size());
    if (bytes + size > limit) break;
    out += point;
    bytes += size;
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
  QString cut;
  std::size_t bytes = 0;
  std::size_t count = 0;
  for (const auto& character : characters(trimmed)) {
    const auto size = static_cast<std::size_t>(character.toUtf8().size());
    if (count == 100 || bytes + size > StorrowCore::kNameByteLimit) {
      // A first character longer than a whole name (a pile of combining marks) keeps the code
      // points that fit, so that the value is not lost altogether.
      if (count == 0) cut = wholeCodePointsWithin(character, StorrowCore::kNameByteLimit);
      break;
    }
    cut += character;
    bytes += size;
    ++count;
  }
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
