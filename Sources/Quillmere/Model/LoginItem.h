// The seam to the login item that starts the card-mount watcher when the user logs in.
// Main thread.
#pragma once

#include <optional>
#include <string>

namespace Quillmere {

class LoginItem {
 public:
  enum class Status { enabled, notRegistered, notFound, requiresApproval };

  virtual ~LoginItem() = default;
  virtual Status status() const = 0;
  // Registers or unregisters; the failure's text, nothing on success.
  virtual std::optional<std::string> setEnabled(bool on) = 0;
};

}  // namespace Quillmere
