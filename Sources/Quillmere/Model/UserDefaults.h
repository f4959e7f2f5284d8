// The model's seam to the user's small stored preferences (appearance and sounds), kept
// outside the state folder. Main thread.
#pragma once

#include <optional>
#include <string>

namespace Quillmere {

class UserDefaults {
 public:
  virtual ~UserDefaults() = default;

  // The stored value read as a flag; nothing when the key was never written.
  virtual std::optional<bool> boolValue(const std::string& key) const = 0;
  // The stored text; nothing when the key was never written or holds no text.
  virtual std::optional<std::string> stringValue(const std::string& key) const = 0;
  virtual void setBool(const std::string& key, bool value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
};

}  // namespace Quillmere
