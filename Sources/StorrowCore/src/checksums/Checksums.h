// The engine's content hashes: one streaming Hasher per verification mode, for the copy
// pipeline to hash bytes while it moves them, and the file checksum loop behind
// StorrowEngine::checksum. A Hasher belongs to one thread; the functions share nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "StorrowCore/ContentHasher.h"
#include "StorrowCore/CopyControl.h"
#include "StorrowCore/Enumerations.h"

namespace StorrowCore::engine {

// Every file is hashed in reads of this size, with a checkpoint before each.
inline constexpr std::size_t checksumReadSize = 4194304;

// The error text of asking quick mode (sizes only) for a content hash.
inline constexpr std::string_view quickModeHasNoChecksumText = "快速模式不生成校验码";

// The streaming hash of the public ContentHasher.h.
using Hasher = StorrowCore::ContentHasher;

// A fresh hasher for a content-hash mode. Throws StorrowError::invalidConfiguration
// (quickModeHasNoChecksumText) for quick.
std::unique_ptr<Hasher> makeHasher(VerificationMode mode);

// The content hash of a file in a content-hash mode, as lower-case hex. Quick mode is refused
// before the file is opened. Opens through openRead (no symbolic link anywhere on the path),
// reads checksumReadSize bytes at a time with control.checkpoint() before every read.
// Throws StorrowError: invalidConfiguration (quick), the guard's unsafePath or io (open),
// io "path：system text" (read), cancelled. Writes nothing; the file is always closed.
std::string checksumOfFile(const std::filesystem::path& file, VerificationMode mode, CopyControl& control);

// SHA-256 of a file whatever the job's mode (an existing target is compared by SHA-256 even
// in quick mode). Throws as checksumOfFile.
std::string hash(const std::filesystem::path& file, CopyControl& control);

// `count` bytes as lower-case hex, two digits each, in order.
std::string hexText(const std::uint8_t* bytes, std::size_t count);

}  // namespace StorrowCore::engine
