#include "Platform/StateFolderLock.h"

#include "Model/PathText.h"
#include "Platform/PlatformTexts.h"

namespace Quillmere {

std::variant<std::unique_ptr<StateFolderLock>, std::string> StateFolderLock::acquire(
    const std::filesystem::path& stateFolder) {
  std::error_code ec;
  std::filesystem::create_directories(stateFolder, ec);
  auto path = stateFolder / fileName;
  auto file = std::make_unique<QLockFile>(qtPath(path));
  // Never stale by age: a lock is stale only when its process is gone, which QLockFile checks.
  file->setStaleLockTime(0);
  if (file->tryLock(0)) return std::unique_ptr<StateFolderLock>(new StateFolderLock(std::move(file)));
  if (file->error() == QLockFile::LockFailedError)
    return std::string(PlatformTexts::alreadyRunning) + stateFolder.string();
  std::string reason =
      ec ? ec.message() : (file->error() == QLockFile::PermissionError ? "Permission denied" : "Unknown error");
  return std::string(PlatformTexts::lockFailed) + path.string() + "：" + reason;
}

}  // namespace Quillmere
