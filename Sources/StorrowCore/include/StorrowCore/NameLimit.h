// The longest name a folder or a file may have on the Linux file systems a job writes to:
// 255 bytes of its UTF-8 text (100 Chinese characters are 300). Pure; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace StorrowCore {

inline constexpr std::size_t kNameByteLimit = 255;

// The first "/"-separated name of the path that is longer than kNameByteLimit bytes; nothing
// when every one fits.
std::optional<std::string> overlongName(std::string_view path);

}  // namespace StorrowCore
