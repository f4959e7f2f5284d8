// The card-mount watcher as a login item: an XDG autostart entry
// "com.keddrin.pellamore.brimlock.desktop" in the user's autostart folder. Present means
// enabled, absent not registered; a missing watcher program is "not found". Main thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Model/LoginItem.h"

namespace Quillmere {

class XdgAutostartLoginItem : public LoginItem {
 public:
  static constexpr const char* entryFileName = "com.keddrin.pellamore.brimlock.desktop";

  XdgAutostartLoginItem(std::filesystem::path autostartFolder, std::filesystem::path watcher);
  // $XDG_CONFIG_HOME/autostart (by default ~/.config/autostart) and the watcher beside the
  // running application (watcherBeside its folder).
  static XdgAutostartLoginItem forCurrentUser();

  // The folders, relative to the application's folder, where this build puts the watcher:
  // the configured install folders, then the build tree's.
  static std::vector<std::filesystem::path> builtWatcherFolders();
  // The watcher program in the first of `watcherFolders` (relative to `applicationFolder`)
  // that holds it; the first one's when none does, so that "not found" names where the
  // install puts it.
  static std::filesystem::path watcherBeside(const std::filesystem::path& applicationFolder,
                                             const std::vector<std::filesystem::path>& watcherFolders);

  Status status() const override;
  std::optional<std::string> setEnabled(bool on) override;

  std::filesystem::path entryPath() const { return folder_ / entryFileName; }
  // The entry's whole text for this watcher.
  std::string entryText() const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path watcher_;
};

}  // namespace Quillmere
