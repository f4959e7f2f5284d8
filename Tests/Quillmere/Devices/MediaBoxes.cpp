/*
 * Assembles boxes from the inside out: a payload is finished first, then box puts its size and
 * type in front, so nested sizes come out right.
 */
#include "MediaBoxes.h"

#include <stdexcept>

namespace DeviceFixtures {

std::string u16(std::uint16_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)}; }

std::string u32(std::uint32_t value) {
  return u16(static_cast<std::uint16_t>(value >> 16)) + u16(static_cast<std::uint16_t>(value & 0xFFFF));
}

std::string box(std::string_view type, std::string_view payload) {
  if (type.size() != 4) throw std::invalid_argument("box type needs four bytes");
  return u32(static_cast<std::uint32_t>(8 + payload.size())) + std::string(type) + std::string(payload);
}

std::string fullBox(std::string_view type, std::uint8_t version, std::uint32_t flags, std::string_view payload) {
  // Version 2 with flags 0 becomes 0x02000000, the bytes 02 00 00 00.
  return box(type, u32((std::uint32_t{version} << 24) | (flags & 0xFFFFFF)) + std::string(payload));
}

}  // namespace DeviceFixtures
