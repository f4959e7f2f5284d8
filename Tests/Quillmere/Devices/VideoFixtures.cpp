#include "VideoFixtures.h"

#include "MediaBoxes.h"

namespace DeviceFixtures {
namespace {

std::string movieHeader() {
  std::string payload = u32(0) + u32(0);                             // creation and modification time
  payload += u32(1000) + u32(0);                                     // time scale, duration
  payload += u32(0x00010000) + u16(0x0100) + std::string(10, '\0');  // rate, volume, reserved
  for (const std::uint32_t value : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u}) {
    payload += u32(value);  // identity matrix
  }
  payload += std::string(24, '\0') + u32(1);  // pre-defined, next track id
  return fullBox("mvhd", 0, 0, payload);
}

std::string userData(const std::vector<MetadataItem>& items) {
  std::string payload;
  for (const auto& [type, text] : items) {
    // A QuickTime string: 16-bit length, 16-bit packed language ("und"), then the text.
    payload += box(type, u16(static_cast<std::uint16_t>(text.size())) + u16(0x55C4) + text);
  }
  return box("udta", payload);
}

std::string metadataKeys(const std::vector<MetadataItem>& items) {
  const std::string handler = fullBox("hdlr", 0, 0, u32(0) + "mdta" + std::string(12, '\0') + '\0');
  std::string keys = u32(static_cast<std::uint32_t>(items.size()));
  std::string values;
  std::uint32_t index = 1;
  for (const auto& [key, text] : items) {
    keys += u32(static_cast<std::uint32_t>(8 + key.size())) + "mdta" + key;
    // Value box named by the key's 1-based index; data type 1 is UTF-8, locale 0.
    values += box(u32(index++), box("data", u32(1) + u32(0) + text));
  }
  return box("meta", handler + fullBox("keys", 0, 0, keys) + box("ilst", values));
}

}  // namespace

std::string mp4WithUserData(const std::vector<MetadataItem>& items, std::size_t padding) {
  std::string file = box("ftyp", "isom" + u32(0x200) + "isom" + "mp42");
  if (padding > 0) file += box("free", std::string(padding, '\0'));
  return file + box("moov", movieHeader() + userData(items));
}

std::string movWithMetadataKeys(const std::vector<MetadataItem>& items) {
  return box("ftyp", "qt  " + u32(0x200) + "qt  ") + box("moov", movieHeader() + metadataKeys(items));
}

std::string movWithUserDataAndKeys(const std::vector<MetadataItem>& userDataItems,
                                   const std::vector<MetadataItem>& keys) {
  return box("ftyp", "qt  " + u32(0x200) + "qt  ") +
         box("moov", movieHeader() + userData(userDataItems) + metadataKeys(keys));
}

}  // namespace DeviceFixtures
