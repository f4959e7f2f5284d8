// Building blocks of ISO media files (MP4, QuickTime, HEIC) for test fixtures: big-endian
// integers and size-prefixed boxes. Pure; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace DeviceFixtures {

std::string u16(std::uint16_t value);
std::string u32(std::uint32_t value);
// A box: 32-bit size (header included), four-character type, payload.
std::string box(std::string_view type, std::string_view payload);
// A full box: a box whose payload starts with the version byte and 24 bits of flags.
std::string fullBox(std::string_view type, std::uint8_t version, std::uint32_t flags, std::string_view payload);

}  // namespace DeviceFixtures
