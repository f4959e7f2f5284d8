#include "StorrowCore/DecimalText.h"

#include <array>
#include <charconv>

namespace StorrowCore {

std::string fixedDecimalText(double value, int fractionDigits) {
  // Room for the largest double written out in full (309 digits) and the fraction.
  std::array<char, 400> buffer{};
  auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, fractionDigits);
  if (result.ec != std::errc()) return {};
  return std::string(buffer.data(), result.ptr);
}

}  // namespace StorrowCore
