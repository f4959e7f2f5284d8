// What recognised the cameras, drones and phones that wrote a source, and the three texts the
// views show of it. Plain values compared and hashed member-wise; any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere {

struct DeviceIdentity {
  std::string title;                     // brand title, plus " · " and the model when a sample named one
  std::string evidence;                  // the sample's metadata text, or the sentence of a naming rule
  bool inferred = false;                 // deduced from naming or a model code rather than stated by a file
  std::optional<std::string> modelName;  // the sample's trimmed model text, when it had one

  friend bool operator==(const DeviceIdentity&, const DeviceIdentity&) = default;
};

struct DeviceRecognition {
  std::vector<DeviceIdentity> devices;  // in device-key order; empty when nothing was recognised

  // "设备未识别", the one device's title, or "混合设备素材 · " and every title; each inferred
  // title is marked "（推测）".
  std::string title() const;
  // The brand part of every title (before the first " · "), without duplicates, sorted by
  // code point and joined by "+"; empty without devices. The `device` naming value.
  std::string folderDevice() const;
  // One line per device: title, "（依据特征推测）" when inferred, "：" and the evidence.
  std::string detail() const;

  friend bool operator==(const DeviceRecognition&, const DeviceRecognition&) = default;
};

}  // namespace Quillmere

template <>
struct std::hash<Quillmere::DeviceIdentity> {
  std::size_t operator()(const Quillmere::DeviceIdentity& identity) const noexcept;
};

template <>
struct std::hash<Quillmere::DeviceRecognition> {
  std::size_t operator()(const Quillmere::DeviceRecognition& recognition) const noexcept;
};
