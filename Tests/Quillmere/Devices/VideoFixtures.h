// QuickTime / MP4 clips for the metadata tests, built box by box: no media, only the header
// boxes whose metadata the container reader turns into named items. Pure; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace DeviceFixtures {

// Four-character type (e.g. "\xA9mak") or reverse-DNS key, and its text.
using MetadataItem = std::pair<std::string, std::string>;

// An MP4 (ftyp isom) whose moov holds a movie header and a udta box with one QuickTime
// string box per item ("\xA9mak", "\xA9mod", ...), in order. `padding` bytes of a top-level
// free box come before the moov, so reaching the metadata needs that much reading.
std::string mp4WithUserData(const std::vector<MetadataItem>& items, std::size_t padding = 0);
// A QuickTime movie (ftyp qt) whose moov holds a movie header and a metadata box: handler
// "mdta", a keys box with the items' keys and an ilst with their UTF-8 values, in order.
std::string movWithMetadataKeys(const std::vector<MetadataItem>& items);
// Both at once: the udta items first, then the metadata-key items, in one moov.
std::string movWithUserDataAndKeys(const std::vector<MetadataItem>& userData, const std::vector<MetadataItem>& keys);

}  // namespace DeviceFixtures
