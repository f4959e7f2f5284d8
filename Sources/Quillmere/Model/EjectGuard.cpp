#include "Model/EjectGuard.h"

#include <pwd.h>
#include <unistd.h>

namespace Quillmere {

std::vector<std::filesystem::path> systemFolders(const std::filesystem::path& homeFolder) {
  std::vector<std::filesystem::path> folders{"/",    "/usr", "/boot", "/boot/efi", "/efi",
                                             "/var", "/etc", "/opt",  "/home"};
  if (!homeFolder.empty()) folders.push_back(homeFolder);
  return folders;
}

std::optional<std::filesystem::path> userHomeFolder() {
  // Not $HOME: the program reads nothing from its environment.
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return std::filesystem::path(entry->pw_dir);
  return std::nullopt;
}

bool ejectableByValues(const std::optional<VolumeValues>& values) {
  // Unknown is never taken for "not internal": on Linux a disk whose device facts could not
  // be read reports nothing, and that may be the computer's own disk.
  if (!values || !values->internal) return false;
  if (!*values->internal) return true;
  return values->removable.value_or(false) || values->ejectable.value_or(false);
}

}  // namespace Quillmere
