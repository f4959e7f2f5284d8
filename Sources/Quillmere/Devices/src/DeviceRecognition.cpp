/*
 * Turns a recognition's device list into the texts shown for it: a title, a folder name part and a
 * detail text with one line per device. Each is built anew from the list on every call, with
 * wording and separators taken from DeviceTexts. The hashes at the end mix the same devices field
 * by field.
 */
#include "QuillmereDevices/DeviceRecognition.h"

#include <algorithm>

#include "QuillmereDevices/DeviceTexts.h"

namespace Quillmere {
namespace {

namespace Texts = DeviceTexts;

std::string markedTitle(const DeviceIdentity& device) {
  std::string title = device.title;
  if (device.inferred) title += Texts::inferredMark;
  return title;
}

// Shifting the seed into each step makes the result depend on order, so swapping title and
// evidence gives another hash. The unsigned arithmetic may wrap.
void combineHash(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

std::string DeviceRecognition::title() const {
  if (devices.empty()) return std::string(Texts::unrecognizedTitle);
  if (devices.size() == 1) return markedTitle(devices.front());
  std::string title(Texts::mixedDevicesPrefix);
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (i > 0) title += Texts::mixedDevicesSeparator;
    title += markedTitle(devices[i]);
  }
  return title;
}

std::string DeviceRecognition::folderDevice() const {
  std::vector<std::string> brands;
  for (const auto& device : devices) {
    // Keeps the part before the model separator; without one, find returns npos and substr keeps
    // the whole title. Inferred marks never get in, because the raw title is used.
    brands.push_back(device.title.substr(0, device.title.find(Texts::modelSeparator)));
  }
  // Byte order of UTF-8 is code-point order.
  std::sort(brands.begin(), brands.end());
  // unique drops only adjacent repeats, so it relies on the sort above. Two models of one brand
  // give that brand once; no devices give an empty text.
  brands.erase(std::unique(brands.begin(), brands.end()), brands.end());
  std::string joined;
  for (std::size_t i = 0; i < brands.size(); ++i) {
    if (i > 0) joined += Texts::folderDeviceSeparator;
    joined += brands[i];
  }
  return joined;
}

std::string DeviceRecognition::detail() const {
  if (devices.empty()) return std::string(Texts::unrecognizedDetail);
  std::string detail;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (i > 0) detail += '\n';
    detail += devices[i].title;
    if (devices[i].inferred) detail += Texts::inferredDetailMark;
    detail += Texts::detailColon;
    detail += devices[i].evidence;
  }
  return detail;
}

}  // namespace Quillmere

std::size_t std::hash<Quillmere::DeviceIdentity>::operator()(const Quillmere::DeviceIdentity& identity) const noexcept {
  std::size_t seed = std::hash<std::string>{}(identity.title);
  Quillmere::combineHash(seed, std::hash<std::string>{}(identity.evidence));
  Quillmere::combineHash(seed, std::hash<bool>{}(identity.inferred));
  Quillmere::combineHash(seed, std::hash<std::optional<std::string>>{}(identity.modelName));
  return seed;
}

std::size_t std::hash<Quillmere::DeviceRecognition>::operator()(
    const Quillmere::DeviceRecognition& recognition) const noexcept {
  // Starting from the count makes an empty list hash to 0.
  std::size_t seed = recognition.devices.size();
  for (const auto& device : recognition.devices) {
    Quillmere::combineHash(seed, std::hash<Quillmere::DeviceIdentity>{}(device));
  }
  return seed;
}
