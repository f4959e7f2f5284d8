/*
 * Fills the header from one input value: without a source it stops at the slogan, otherwise it
 * adds the path, the rescan state and the device line.
 */
#include "Views/Workbench/IngestHeader.h"

#include <QFile>

#include <filesystem>

#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {

IngestHeaderView ingestHeader(const IngestHeaderInput& input) {
  IngestHeaderView view;
  view.showSpinner = input.scanning;
  if (!input.sourcePath) {
    view.title = QString::fromUtf8(WorkbenchTexts::slogan);
    view.subtitle = QString::fromUtf8(WorkbenchTexts::sloganSubtitle);
    return view;
  }
  const auto& path = *input.sourcePath;
  // A path ending in a separator, such as "/", has an empty filename; the title then falls back to
  // the whole path.
  auto name = std::filesystem::path(path).filename().string();
  view.title = QFile::decodeName((name.empty() ? path : name).c_str());
  view.subtitle = QFile::decodeName(path.c_str());
  view.showRescan = !input.scanning;
  view.rescanEnabled = view.showRescan && !input.busy;

  view.showDeviceLine = true;
  const DeviceRecognition* recognition = nullptr;
  if (input.deviceRecognitions != nullptr) {
    auto found = input.deviceRecognitions->find(path);
    if (found != input.deviceRecognitions->end()) recognition = &found->second;
  }
  // The empty check keeps "none" from matching an empty source path. A running recognition
  // replaces an earlier result in the text, while the tooltip below still shows that result's
  // detail.
  if (!input.recognizingSource.isEmpty() && input.recognizingSource == QFile::decodeName(path.c_str())) {
    view.deviceText = QString::fromUtf8(WorkbenchTexts::recognizingDevice);
  } else if (recognition != nullptr) {
    view.deviceText = QString::fromStdString(recognition->title());
  } else {
    view.deviceText = QString::fromUtf8(WorkbenchTexts::deviceBeforeRecognition);
  }
  view.deviceTooltip = recognition != nullptr ? QString::fromStdString(recognition->detail())
                                              : QString::fromUtf8(WorkbenchTexts::deviceLineTooltip);
  return view;
}

}  // namespace Quillmere
