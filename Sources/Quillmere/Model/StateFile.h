// One JSON file of the state folder ("settings.json", "history.json", "queue.json",
// "presets.json"): whole-file reads (a regular file, links not followed), durable whole-file
// writes (the engine's writeFileDurably: temporary, fsync, rename, folder fsync, so a save
// survives a power cut), and the rule that a file which existed but could not be read or decoded is moved
// aside under a dated name before anything is written over it, so no entry is ever lost by
// a save. One thread at a time (the model reads it, then its state writer writes it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere {

// Caps far above any real state file; a larger file is refused by its size before anything of
// it is read or parsed, and set aside as an unreadable one. A history entry takes about 1 KB
// (two destinations and the whole configuration; 50,000 entries are 46 MB), so 128 MiB are some
// 130,000 jobs: twenty a day, every day, for eighteen years. The queue's jobs are of the same
// size. Settings and presets hold a few KB; 16 MiB would be thousands of presets.
inline constexpr std::uint64_t kMaxStateFileBytes = 128ull * 1024 * 1024;
inline constexpr std::uint64_t kMaxSettingsFileBytes = 16ull * 1024 * 1024;

class StateFile {
 public:
  explicit StateFile(std::filesystem::path path = {}, std::uint64_t maxBytes = kMaxStateFileBytes)
      : path_(std::move(path)), maxBytes_(maxBytes) {}

  const std::filesystem::path& path() const { return path_; }
  std::string fileName() const { return path_.filename().string(); }

  // Reads the whole file and hands the bytes to `decode`, which throws when they do not decode.
  // True when decoding succeeded. A missing file gives false; a file that exists but cannot be
  // read, or whose bytes `decode` refuses, gives false and is set aside before the next write.
  bool load(const std::function<void(std::string_view bytes)>& decode);

  // Whether the next write first moves the present file aside.
  bool unreadable() const { return unreadable_; }

  struct WriteOutcome {
    // The system's text ("path：error") when the write failed; nothing was replaced then.
    std::optional<std::string> error;
    // The dated name the unreadable file was moved to before this write.
    std::optional<std::string> keptAsideAs;
    // Set when the unreadable file could not be moved: the write was not attempted.
    std::optional<std::string> keepAsideError;
  };
  WriteOutcome write(std::string_view bytes);

 private:
  std::filesystem::path path_;
  std::uint64_t maxBytes_ = kMaxStateFileBytes;
  bool unreadable_ = false;
};

}  // namespace Quillmere
