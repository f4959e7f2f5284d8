#include "Model/CardSignature.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>

#include "StorrowCore/ContentHasher.h"
#include "StorrowCore/StorrowError.h"
#include "StorrowCore/SystemErrorText.h"

namespace Quillmere {
namespace {

constexpr std::int64_t kSampleBytes = 4096;
constexpr std::int64_t kWholeFileLimit = 3 * kSampleBytes;  // 12,288: read whole up to here

// Card files come from outside: never follow a link, never keep the descriptor across exec.
constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    // A failure to close a file that was only read changes nothing.
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads up to `length` bytes at `offset`, going on after short reads until the end of the
// file; returns how many came back.
std::int64_t readAt(int fd, char* buffer, std::int64_t length, std::int64_t offset, const std::string& path) {
  std::int64_t done = 0;
  while (done < length) {
    ssize_t got = ::pread(fd, buffer + done, static_cast<std::size_t>(length - done), offset + done);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw StorrowCore::StorrowError::io(StorrowCore::systemErrorMessage(path, errno));
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace

std::string signatureTimeText(StorrowCore::Date date) {
  double seconds = StorrowCore::secondsSince2001(date);
  std::array<char, 400> buffer{};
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
    const auto& file = files[i];
    auto url = root / file.relativePath;
    const std::string path = url.string();
    // Checked before the file is touched at all.
    if (!modificationDates[i]) throw StorrowCore::StorrowError::changed(path);
    Descriptor fd(::open(url.c_str(), kOpenFlags));
    if (fd.get() < 0) throw StorrowCore::StorrowError::io(StorrowCore::systemErrorMessage(path, errno));

    std::string line = std::to_string(file.relativePath.size()) + ":" + file.relativePath + ":" +
                       std::to_string(file.size) + ":" + signatureTimeText(*modificationDates[i]) + "\n";
    hasher->update(line);

    if (file.size > kWholeFileLimit) {
      for (std::int64_t offset : {std::int64_t{0}, (file.size - kSampleBytes) / 2, file.size - kSampleBytes}) {
        if (readAt(fd.get(), buffer.data(), kSampleBytes, offset, path) != kSampleBytes)
          throw StorrowCore::StorrowError::changed(path);
        hasher->update(buffer.data(), kSampleBytes);
      }
    } else {
      auto wanted = std::max<std::int64_t>(file.size, 0);
      if (readAt(fd.get(), buffer.data(), wanted, 0, path) != wanted) throw StorrowCore::StorrowError::changed(path);
      hasher->update(buffer.data(), static_cast<std::size_t>(wanted));
    }

    // The sampled file must still be the listed one.
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || status.st_size != file.size) throw StorrowCore::StorrowError::changed(path);
    if (StorrowCore::dateFromTimespec(status.st_mtim.tv_sec, status.st_mtim.tv_nsec) != *modificationDates[i])
      throw StorrowCore::StorrowError::changed(path);
  }
  return hasher->finalizeBytes();
}

}  // namespace Quillmere
