/*
 * Formats a byte count by dividing by 1000 until the rounded value fits below 1000, then trims
 * unneeded zeros.
 */
#include "Model/ByteCountText.h"

#include <array>
#include <cmath>

#include "Model/ModelTexts.h"
#include "StorrowCore/DecimalText.h"

namespace Quillmere {

std::string byteCountText(std::int64_t bytes) {
  if (bytes == 0) return "0 B";
  // Adding 1 before negating keeps the lowest int64 value from overflowing; -5 becomes 4 + 1 = 5.
  auto magnitude = static_cast<double>(bytes < 0 ? -static_cast<double>(bytes + 1) + 1.0 : static_cast<double>(bytes));
  const char* sign = bytes < 0 ? "-" : "";
  if (magnitude < 1000) {
    std::string text = sign;
    text += std::to_string(static_cast<std::int64_t>(magnitude));
    text += ' ';
    text += ModelTexts::bytesUnit;
    return text;
  }
  // Kilobytes without decimals, megabytes with one, larger units with two (the file style).
  static constexpr std::array<const char*, 6> units{"KB", "MB", "GB", "TB", "PB", "EB"};
  // Indexed in step with units.
  static constexpr std::array<int, 6> decimals{0, 1, 2, 2, 2, 2};
  std::size_t unit = 0;
  double value = magnitude / 1000;
  while (unit + 1 < units.size()) {
    double scale = std::pow(10.0, decimals[unit]);
    // Tests the rounded value, so "1000 KB" never appears: 999,500 bytes round to 1000 KB and move
    // on to "1 MB", while 999,499 stay at "999 KB".
    if (std::round(value * scale) / scale < 1000) break;
    value /= 1000;
    ++unit;
  }
  // Fraction digits are not padded: "64 GB", "1.5 GB".
  std::string digits = StorrowCore::fixedDecimalText(value, decimals[unit]);
  // Only digits after a point may go; "640" must keep its zero.
  if (digits.find('.') != std::string::npos) {
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  return sign + digits + " " + units[unit];
}

}  // namespace Quillmere
