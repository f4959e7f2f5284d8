// One process owns the state folder: a lock file inside it, held for the life of the process.
// A second start finds it held and must not run beside the first. Main thread.
#pragma once

#include <QLockFile>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

namespace Quillmere {

class StateFolderLock {
 public:
  // The folder is created when missing. On refusal: the message for the user (another
  // process holds the lock, or the lock file cannot be made).
  static std::variant<std::unique_ptr<StateFolderLock>, std::string> acquire(const std::filesystem::path& stateFolder);

  static constexpr const char* fileName = ".pellamore.lock";

 private:
  explicit StateFolderLock(std::unique_ptr<QLockFile> file) : file_(std::move(file)) {}
  std::unique_ptr<QLockFile> file_;
};

}  // namespace Quillmere
