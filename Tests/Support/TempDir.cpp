/*
 * Makes and removes a test's scratch folder, and writes and reads whole files. The constructor
 * creates the folder and keeps its resolved path; the destructor gives owner rights back before it
 * deletes the tree, and drops errors instead of throwing. The pattern writer builds its bytes in
 * memory and hands them to the plain writer.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace TestSupport {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-test-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp writes the final name over the X's in place, so it needs a writable, null-terminated
  // copy.
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = std::filesystem::canonical(buffer.data());
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Restore permissions a test may have taken away so that removal can reach everything.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // is_directory follows links; without the second test a link's target outside the folder would
    // have its rights changed.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ignored);
  }
  // The iterator yields only what lies below path_, not path_ itself.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writePatternFile(const std::filesystem::path& path, std::size_t size, unsigned seed) {
  std::string content(size, '\0');
  if (seed == 0) {
    // 251 does not divide block sizes: byte 4096 is 80, not 0, so swapped blocks show.
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i % 251);
  } else {
    std::mt19937_64 random(seed);
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(random() & 0xFF);
  }
  writeFile(path, content);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  // A file that cannot be opened reads as an empty string.
  return out.str();
}

}  // namespace TestSupport
