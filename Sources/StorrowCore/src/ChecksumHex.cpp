// The hex text shared by every hash; kept apart so that BLAKE3 and XXH64 need no OpenSSL.
#include "Checksums.h"

namespace StorrowCore::engine {

std::string hexText(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text(2 * count, '0');
  for (std::size_t i = 0; i < count; ++i) {
    text[2 * i] = digits[bytes[i] >> 4];
    text[2 * i + 1] = digits[bytes[i] & 0xF];
  }
  return text;
}

}  // namespace StorrowCore::engine
