// Whole-file reads and atomic whole-file writes (QSaveFile: a temporary in the same folder,
// flushed to disk, then renamed over the old file), with failures in the system's form
// "path：error text". Any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Quillmere {

struct FileFailure {
  std::string text;  // "path：error text"
};

// The file's bytes, or why they could not be read.
std::variant<std::string, FileFailure> readWholeFile(const std::filesystem::path& path);

// Replaces the file's content atomically; nothing when it succeeded.
std::optional<FileFailure> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace Quillmere
