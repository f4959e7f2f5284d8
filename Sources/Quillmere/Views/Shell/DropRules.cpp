#include "Views/Shell/DropRules.h"

#include "Model/PathText.h"

namespace Quillmere {

std::vector<std::filesystem::path> droppedLocalPaths(const QList<QUrl>& urls) {
  std::vector<std::filesystem::path> paths;
  for (const QUrl& url : urls) {
    // A file URL naming another host is a network path, not a local file.
    if (!url.isValid() || !url.isLocalFile()) continue;
    QUrl file = url;
    if (!file.host().isEmpty()) {
      if (file.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) continue;
      file.setHost(QString());
    }
    QString local = file.toLocalFile();
    if (local.isEmpty()) continue;
    paths.push_back(fsPath(local));
  }
  return paths;
}

bool acceptsDrop(const QList<QUrl>& urls) { return !droppedLocalPaths(urls).empty(); }

}  // namespace Quillmere
