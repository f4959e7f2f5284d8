// A temporary folder for one test, removed with everything in it when the object goes away.
// Its path is canonical (no symbolic link on the way), so the engine's guards accept it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace TestSupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

// Writes `content` to `path`, creating parent folders.
void writeFile(const std::filesystem::path& path, std::string_view content);
// A file of `size` bytes of the pattern i % 251 (or pseudo-random bytes from `seed` when seed != 0).
void writePatternFile(const std::filesystem::path& path, std::size_t size, unsigned seed = 0);
std::string readFile(const std::filesystem::path& path);

}  // namespace TestSupport
