/*
 * Writes absolute paths as file URLs and reads them back. Writing percent-escapes each byte
 * outside a small fixed set, and reading undoes this and returns nullopt for what it does not
 * accept. Both sides drop trailing slashes from the path, so a directory's closing slash exists
 * only in the URL.
 */
#include "StorrowCore/FileUrl.h"

#include "StorrowCore/StorrowError.h"

namespace StorrowCore {
namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Characters a path segment may carry unescaped besides the unreserved ones; kept small so
// the text is the same whatever produced it.
bool isAllowedInPath(unsigned char c) {
  // '%', '?' and '#' are missing here on purpose of the reader: it takes '%' for an escape and
  // refuses the other two when they stand bare.
  return isUnreserved(c) || c == '/' || c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' ||
         c == '*' || c == '+' || c == ',' || c == ';' || c == '=' || c == ':' || c == '@';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Keeps at least one character, so the root "/" survives; "/a//" becomes "/a".
std::filesystem::path withoutTrailingSlash(const std::filesystem::path& path) {
  std::string text = path.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string fileUrlText(const std::filesystem::path& path, bool isDirectory) {
  static const char* hex = "0123456789ABCDEF";
  // What pathFromFileUrl refuses is never written: a relative "reldest" would become the host
  // of "file://reldest/" and make the whole file that holds it unreadable.
  const std::string& given = path.native();
  if (given.empty() || given.front() != '/' || given.find('\0') != std::string::npos)
    throw StorrowError::unsafePath(given);
  std::string text = withoutTrailingSlash(path).string();
  std::string out = "file://";
  out.reserve(out.size() + text.size() + 8);
  // Works on single bytes, so a UTF-8 "é" becomes "%C3%A9". They must be unsigned, or c >> 4 could
  // be a negative index.
  for (unsigned char c : text) {
    if (isAllowedInPath(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0xF]);
    }
  }
  if (isDirectory && out.back() != '/') out.push_back('/');
  return out;
}

std::optional<std::filesystem::path> pathFromFileUrl(std::string_view text) {
  constexpr std::string_view scheme = "file://";
  if (text.size() < scheme.size()) return std::nullopt;
  // The scheme matches in either case, while the host check below accepts only an empty host or
  // lower-case "localhost".
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != scheme[i]) return std::nullopt;
  }
  std::string_view rest = text.substr(scheme.size());
  std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  std::string_view encoded = rest.substr(slash);
  // A query or fragment has no place in a stored file URL.
  if (encoded.find_first_of("?#") != std::string_view::npos) return std::nullopt;
  std::string decoded;
  decoded.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%') {
      // Both digits must lie within the text: "%41" at the very end passes, "%4" is refused.
      if (i + 2 >= encoded.size()) return std::nullopt;
      int high = hexValue(encoded[i + 1]), low = hexValue(encoded[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      decoded.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      decoded.push_back(encoded[i]);
    }
  }
  if (decoded.empty() || decoded.front() != '/') return std::nullopt;
  // Checked after decoding, since a NUL written as "%00" only shows up then.
  if (decoded.find('\0') != std::string::npos) return std::nullopt;
  return withoutTrailingSlash(decoded);
}

}  // namespace StorrowCore
