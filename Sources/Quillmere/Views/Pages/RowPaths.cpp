/*
 * Shortens a source path to its title and joins each destination with the job's folder for
 * display; the results are texts, not paths to open.
 */
#include "Views/Pages/RowPaths.h"

#include "Views/Pages/PageTexts.h"

namespace Quillmere {

QString pathTitle(const std::string& path) {
  std::string_view text = path;
  while (text.size() > 1 && text.back() == '/') text.remove_suffix(1);
  // The root is caught here because the cut after the last slash would leave it an empty title.
  if (text == "/") return QStringLiteral("/");
  auto slash = text.rfind('/');
  if (slash != std::string_view::npos) text.remove_prefix(slash + 1);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList destinationLines(const std::vector<std::string>& targets, const std::string& folder) {
  QStringList lines;
  for (const auto& target : targets)
    lines.append(QString::fromUtf8(PageTexts::targetArrow) + QString::fromStdString(target) +
                 QString::fromUtf8(PageTexts::targetSeparator) + QString::fromStdString(folder));
  return lines;
}

}  // namespace Quillmere
