// The open and save panels on Linux: Qt's own file dialog, modal on the main thread (a
// QApplication must exist). The source panel lets folders and files be chosen together.
#pragma once

#include "Model/FilePanels.h"

class QFileDialog;

namespace Quillmere {

class QtFilePanels : public FilePanels {
 public:
  std::vector<std::filesystem::path> chooseSources(const std::string& title, const std::string& prompt) override;
  std::optional<std::filesystem::path> chooseDestination(const std::string& title, const std::string& prompt) override;
  std::optional<std::filesystem::path> chooseSaveLocation(const std::string& title,
                                                          const std::string& proposedName) override;

  // The dialog chooseSources() runs, set up but not shown; what it returns once accepted
  // (tests drive it offscreen).
  static void prepareSourceDialog(QFileDialog& dialog, const std::string& title, const std::string& prompt,
                                  std::vector<std::filesystem::path>& chosen);
};

}  // namespace Quillmere
