/*
 * Feeds one running SHA-256, file by file, with a line of metadata and then content bytes, so the
 * same files in another order give another digest. Each file is opened once, and its samples and
 * closing status check go through that one reader. A failure at any file throws, so a digest comes
 * back only when every walked file passed.
 */
#include "Model/CardSignature.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <variant>

#include "StorrowCore/ContentHasher.h"
#include "StorrowCore/DurableFile.h"
#include "StorrowCore/StorrowError.h"
#include "StorrowCore/SystemErrorText.h"

namespace Quillmere {
namespace {

constexpr std::int64_t kSampleBytes = 4096;
// Above this limit the three samples cannot overlap: at 12,289 bytes they start at 0, 4096 and
// 8193.
constexpr std::int64_t kWholeFileLimit = 3 * kSampleBytes;  // 12,288: read whole up to here

// Reads `length` bytes at `offset` (fewer only where the file ends); returns how many came back.
std::int64_t readAt(StorrowCore::RegularFileReader& file, char* buffer, std::int64_t length, std::int64_t offset,
                    const std::string& path) {
  long got = file.readAt(buffer, static_cast<std::size_t>(length), static_cast<std::uint64_t>(offset));
  if (got < 0) throw StorrowCore::StorrowError::io(StorrowCore::systemErrorMessage(path, errno));
  return got;
}

}  // namespace

std::string signatureTimeText(StorrowCore::Date date) {
  double seconds = StorrowCore::secondsSince2001(date);
  std::array<char, 400> buffer{};
  // Fixed notation of the largest double takes 309 digits and a sign, which the buffer holds, so
  // the result code is not tested.
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds, std::chars_format::fixed);
  std::string text(buffer.data(), result.ptr);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string cardSignature(const std::filesystem::path& root, const std::vector<StorrowCore::MediaFile>& files,
                          const std::vector<std::optional<StorrowCore::Date>>& modificationDates) {
  auto hasher = StorrowCore::makeContentHasher(StorrowCore::VerificationMode::sha256);
  std::array<char, kWholeFileLimit> buffer{};
  std::size_t count = std::min(files.size(), modificationDates.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto& listed = files[i];
    auto url = root / listed.relativePath;
    const std::string path = url.string();
    // Checked before the file is touched at all.
    if (!modificationDates[i]) throw StorrowCore::StorrowError::changed(path);
    // Card files come from outside: never through a link, never a FIFO or a device.
    auto opened = StorrowCore::RegularFileReader::open(url);
    if (auto* failed = std::get_if<StorrowCore::FileFailure>(&opened))
      throw StorrowCore::StorrowError::io(failed->text());
    auto& file = std::get<StorrowCore::RegularFileReader>(opened);

    // The leading length keeps a path that itself contains ":" or a line break unambiguous:
    // "a.mov" of 5000 bytes gives "5:a.mov:5000:736000000.0".
    std::string line = std::to_string(listed.relativePath.size()) + ":" + listed.relativePath + ":" +
                       std::to_string(listed.size) + ":" + signatureTimeText(*modificationDates[i]) + "\n";
    hasher->update(line);

    if (listed.size > kWholeFileLimit) {
      // Start, middle and end: 20,000 bytes are sampled at 0, 7952 and 15,904.
      for (std::int64_t offset : {std::int64_t{0}, (listed.size - kSampleBytes) / 2, listed.size - kSampleBytes}) {
        if (readAt(file, buffer.data(), kSampleBytes, offset, path) != kSampleBytes)
          throw StorrowCore::StorrowError::changed(path);
        hasher->update(buffer.data(), kSampleBytes);
      }
    } else {
      // An empty file adds only its line; a negative size reads nothing and then fails the size
      // comparison below.
      auto wanted = std::max<std::int64_t>(listed.size, 0);
      if (readAt(file, buffer.data(), wanted, 0, path) != wanted) throw StorrowCore::StorrowError::changed(path);
      hasher->update(buffer.data(), static_cast<std::size_t>(wanted));
    }

    // The sampled file must still be the listed one.
    auto status = file.status();
    // Checked after the reads, so a change made during sampling is noticed too.
    if (!status || status->size != static_cast<std::uint64_t>(listed.size) ||
        status->modifiedAt != *modificationDates[i])
      throw StorrowCore::StorrowError::changed(path);
  }
  return hasher->finalizeBytes();
}

}  // namespace Quillmere
