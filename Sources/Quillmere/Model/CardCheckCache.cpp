/*
 * Stores a card check's two digests as a small JSON record and reads them back. Encoding and
 * decoding work on text alone, and the file functions wrap them so that no decoding or encoding
 * error reaches the caller. A record that fails to decode counts as no cache.
 */
#include "Model/CardCheckCache.h"

#include <QByteArray>

#include <variant>

#include "StorrowCore/DurableFile.h"

namespace Quillmere {
namespace {

// A cache record is two short Base64 texts; anything larger is not one of ours.
constexpr std::uint64_t kMaxCacheBytes = 64 * 1024;
constexpr std::size_t kMaxUUIDLength = 64;

// The digests are raw bytes, which need not be valid UTF-8 and so cannot go into a JSON string
// directly. The explicit size keeps zero bytes.
std::string base64(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64().toStdString();
}

// Throws when the key is missing, the text has characters outside the alphabet, or its length is
// not a multiple of 4. A 32-byte digest takes 44 characters with its "="; the 43 without it are
// rejected.
std::string fromBase64(const StorrowCore::Json& object, const char* key) {
  std::string text = StorrowCore::json::requireString(object, key);
  auto decoded =
      QByteArray::fromBase64Encoding(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
  // Standard Base64 with padding only: the decoder also takes unpadded text, the writer never
  // makes it.
  if (!decoded || text.size() % 4 != 0) throw StorrowCore::JsonDecodeError(std::string(key) + ": not Base64");
  return decoded.decoded.toStdString();
}

}  // namespace

std::string encodeCardCheckCache(const CardCheckCache& cache) {
  StorrowCore::OrderedJson out;
  out["reportDigest"] = base64(cache.reportDigest);
  out["sourceSignature"] = base64(cache.sourceSignature);
  return out.dump();
}

CardCheckCache decodeCardCheckCache(std::string_view bytes) {
  auto document = StorrowCore::json::parse(bytes);
  const auto& object = StorrowCore::json::requireObject(document, "cache");
  return CardCheckCache{fromBase64(object, "reportDigest"), fromBase64(object, "sourceSignature")};
}

std::optional<std::string> cardCheckCacheFileName(std::string_view volumeUUID) {
  // The length bound comes first; the character check then keeps "/" and "." out, so a volume's
  // UUID such as "../x" cannot name a file outside the cache folder.
  if (volumeUUID.empty() || volumeUUID.size() > kMaxUUIDLength) return std::nullopt;
  for (char c : volumeUUID) {
    bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!allowed) return std::nullopt;
  }
  return std::string(volumeUUID) + ".json";
}

std::optional<CardCheckCache> readCardCheckCache(const std::filesystem::path& file) {
  auto read = StorrowCore::readRegularFile(file, kMaxCacheBytes);
  const auto* bytes = std::get_if<std::string>(&read);
  // The result holds a string only when the read succeeded.
  if (bytes == nullptr) return std::nullopt;
  try {
    return decodeCardCheckCache(*bytes);
  } catch (...) {
    return std::nullopt;
  }
}

void writeCardCheckCache(const std::filesystem::path& file, const CardCheckCache& cache) {
  std::error_code ec;
  // The error code overload keeps this from throwing on a failed creation; the result is not
  // checked, as the write below then fails by itself.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string bytes;
  try {
    bytes = encodeCardCheckCache(cache);
  } catch (...) {
    // Nothing has been written yet, so an existing cache file stays as it was.
    return;
  }
  // A cache that cannot be written only costs the next check its quick path.
  (void)StorrowCore::writeFileDurably(file, bytes);
}

}  // namespace Quillmere
