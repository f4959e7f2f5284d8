// The engine's one error type. Every case carries the Chinese text shown to the user,
// available as errorDescription() (also what()). Values; safe to copy across threads.
#pragma once

#include <exception>
#include <string>

namespace StorrowCore {

class StorrowError : public std::exception {
 public:
  enum class Kind { unsafePath, invalidConfiguration, changed, targetChanged, insufficientSpace, io, cancelled };

  static StorrowError unsafePath(std::string path);
  static StorrowError invalidConfiguration(std::string message);
  static StorrowError changed(std::string path);
  static StorrowError targetChanged(std::string path, std::string reason);
  static StorrowError insufficientSpace(std::string path);
  static StorrowError io(std::string message);
  static StorrowError cancelled();

  Kind kind() const noexcept { return kind_; }
  bool isCancelled() const noexcept { return kind_ == Kind::cancelled; }

  // The payload: the path (unsafePath, changed, targetChanged, insufficientSpace) or the
  // message (invalidConfiguration, io); empty for cancelled.
  const std::string& payload() const noexcept { return payload_; }
  // The reason of targetChanged; empty otherwise.
  const std::string& reason() const noexcept { return reason_; }

  // The full user-facing text of the case.
  const std::string& errorDescription() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

  friend bool operator==(const StorrowError& a, const StorrowError& b) {
    return a.kind_ == b.kind_ && a.payload_ == b.payload_ && a.reason_ == b.reason_;
  }

 private:
  StorrowError(Kind kind, std::string payload, std::string reason);

  Kind kind_;
  std::string payload_;
  std::string reason_;
  std::string description_;
};

}  // namespace StorrowCore
