// The model's seam to the open and save panels. Each call runs a modal panel on the main
// thread and returns what the user confirmed; cancelling gives nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere {

class FilePanels {
 public:
  virtual ~FilePanels() = default;

  // Folders and files, several at once, in the panel's order.
  virtual std::vector<std::filesystem::path> chooseSources(const std::string& title, const std::string& prompt) = 0;
  // One folder; creating a new folder is allowed.
  virtual std::optional<std::filesystem::path> chooseDestination(const std::string& title,
                                                                 const std::string& prompt) = 0;
  // Where to save a copy, proposing a file name.
  virtual std::optional<std::filesystem::path> chooseSaveLocation(const std::string& title,
                                                                  const std::string& proposedName) = 0;
};

}  // namespace Quillmere
