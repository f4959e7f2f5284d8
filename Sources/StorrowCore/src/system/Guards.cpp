#include "system/Guards.h"

#include <cerrno>
#include <optional>

#include "StorrowCore/FileUrl.h"
#include "system/SystemError.h"

namespace StorrowCore::engine {
namespace {

std::string parentText(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

std::optional<std::string> identityIfDirectory(const std::string& path) {
  struct stat status {};
  if (FileSystem::current().lstat(path, &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
  return std::to_string(static_cast<std::uint64_t>(status.st_dev)) + ":" +
         std::to_string(static_cast<std::uint64_t>(status.st_ino));
}

// y and each of its ancestors up to "/" compared with x by identity.
bool ancestorMatches(const std::string& x, const std::string& y) {
  auto xIdentity = identityIfDirectory(x);
  if (!xIdentity) return false;
  std::string p = y;
  for (;;) {
    if (auto pIdentity = identityIfDirectory(p); pIdentity && *pIdentity == *xIdentity) return true;
    if (p == "/") return false;
    p = parentText(p);
  }
}

// unsafePath for a relative path or a "." or ".." component.
void rejectUnsafeText(const std::string& text) {
  if (text.empty() || text.front() != '/') throw StorrowError::unsafePath(text);
  std::size_t start = 1;
  while (start <= text.size()) {
    std::size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    std::string_view component(text.data() + start, end - start);
    if (component == "." || component == "..") throw StorrowError::unsafePath(text);
    start = end + 1;
  }
}

}  // namespace

std::string pathText(const std::filesystem::path& path) { return withoutTrailingSlash(path).string(); }

void rejectLinks(const std::filesystem::path& path) { rejectLinksAndFind(path); }

PathFound rejectLinksAndFind(const std::filesystem::path& path) {
  const std::string text = pathText(path);
  rejectUnsafeText(text);
  FileSystem& fs = FileSystem::current();
  const std::string parent = parentText(text);
  std::string current = text;
  bool oneCall = true;
  // What the first two levels of the walk showed; the walk's end makes them hold for the path.
  std::optional<bool> found;
  bool parentFolder = false;
  while (current != "/") {
    // When the current path opens in one call that refuses links, every component from here
    // up exists and none is a link: the rest of the walk would pass. Otherwise (a missing
    // component, a link, an unreadable folder) this level's lstat tells which it was; without
    // such a call the walk goes on alone. Above the path itself a level is opened as a folder:
    // one that is none gets the lstat, which lets it pass as before.
    if (oneCall) {
      const bool above = current != text;
      if (int fd = fs.openWithoutLinks(current, above); fd >= 0) {
        fs.close(fd);
        if (!above) return {true, true};
        return {found.value_or(true), parentFolder || current == parent};
      }
      oneCall = errno != ENOSYS;
    }
    struct stat status {};
    if (fs.lstat(current, &status) == 0) {
      if (S_ISLNK(status.st_mode)) throw StorrowError::unsafePath(current);
      if (!found) found = true;
      if (current == parent) parentFolder = S_ISDIR(status.st_mode);
    } else if (errno != ENOENT) {
      throw ioError(current, errno);
    } else if (!found) {
      found = false;
    }
    current = parentText(current);
  }
  return {found.value_or(true), parentFolder || parent == "/"};
}

struct stat statInfo(const std::filesystem::path& path) {
  const std::string text = pathText(path);
  struct stat status {};
  if (FileSystem::current().lstat(text, &status) != 0) throw ioError(text, errno);
  return status;
}

std::filesystem::path checkedDirectory(const std::filesystem::path& path) {
  rejectLinks(path);
  struct stat status = statInfo(path);
  if (!S_ISDIR(status.st_mode)) throw StorrowError::unsafePath(pathText(path));
  return path;
}

std::string identity(const std::filesystem::path& path) {
  struct stat status = statInfo(path);
  if (!S_ISDIR(status.st_mode)) throw StorrowError::changed(pathText(path));
  return std::to_string(static_cast<std::uint64_t>(status.st_dev)) + ":" +
         std::to_string(static_cast<std::uint64_t>(status.st_ino));
}

FileDescriptor openRead(const std::filesystem::path& path) {
  const std::string text = pathText(path);
  FileSystem& fs = FileSystem::current();
  // The link check and the open in one call where the system has one; whatever it refuses, the
  // walk and the plain open below meet again and tell apart.
  rejectUnsafeText(text);
  if (int fd = fs.openReadWithoutLinks(text); fd >= 0) return FileDescriptor(fd);
  rejectLinks(path);
  int fd = fs.open(text, OpenFor::read);
  if (fd < 0) throw ioError(text, errno);
  return FileDescriptor(fd);
}

bool overlap(const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::string x = pathText(a), y = pathText(b);
  if (x == y) return true;
  auto inside = [](const std::string& inner, const std::string& outer) {
    if (outer == "/") return true;
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
  };
  if (inside(x, y) || inside(y, x)) return true;
  return ancestorMatches(x, y) || ancestorMatches(y, x);
}

std::int64_t spaceMargin(std::int64_t required) { return std::min<std::int64_t>(required / 100, 67108864); }

std::int64_t checkSpace(const std::filesystem::path& path, std::int64_t required) {
  const std::string text = pathText(path);
  std::uint64_t freeBytes = 0;
  if (FileSystem::current().freeSpace(text, freeBytes) != 0) throw ioError(text, errno);
  if (freeBytes > static_cast<std::uint64_t>(INT64_MAX)) freeBytes = INT64_MAX;
  const auto available = static_cast<std::int64_t>(freeBytes);
  if (available >= required + spaceMargin(required)) return available;
  throw StorrowError::insufficientSpace(text);
}

}  // namespace StorrowCore::engine
