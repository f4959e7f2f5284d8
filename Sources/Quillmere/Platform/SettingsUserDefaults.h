// The user defaults on Linux: a QSettings store (by default the application's own INI file in
// the user's configuration folder). Main thread.
#pragma once

#include <QSettings>

#include <filesystem>
#include <memory>

#include "Model/UserDefaults.h"

namespace Quillmere {

class SettingsUserDefaults : public UserDefaults {
 public:
  // The application's store: organisation "keddrin", application "pellamore".
  SettingsUserDefaults();
  // A store in one INI file (tests).
  explicit SettingsUserDefaults(const std::filesystem::path& file);

  std::optional<bool> boolValue(const std::string& key) const override;
  std::optional<std::string> stringValue(const std::string& key) const override;
  void setBool(const std::string& key, bool value) override;
  void setString(const std::string& key, const std::string& value) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace Quillmere
