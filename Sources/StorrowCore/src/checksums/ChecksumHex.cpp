// The hex text shared by every hash, and its bytes again for ContentHasher::finalizeBytes;
// kept apart so that BLAKE3 and XXH64 need no OpenSSL.
#include "checksums/Checksums.h"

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

namespace StorrowCore {

std::string ContentHasher::finalizeBytes() {
  const std::string text = finalize();
  auto value = [](char digit) { return digit <= '9' ? digit - '0' : digit - 'a' + 10; };
  std::string bytes(text.size() / 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(value(text[2 * i]) << 4 | value(text[2 * i + 1]));
  return bytes;
}

}  // namespace StorrowCore
