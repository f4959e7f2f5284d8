/*
 * Changes case by ASCII arithmetic alone, so no locale matters and the bytes of other UTF-8
 * characters pass unchanged.
 */
#include "HashAlgorithmText.h"

namespace Quillmere {

std::string asciiLowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string asciiUppercase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::optional<std::size_t> digestTextLength(std::string_view algorithm) {
  std::string name = asciiLowercase(algorithm);
  // Two hexadecimal digits a byte: a digest of 256 bits is 32 bytes, so 64 characters.
  if (name == "sha256" || name == "blake3") return 64;
  if (name == "md5") return 32;
  if (name == "xxh64") return 16;
  return std::nullopt;
}

}  // namespace Quillmere
