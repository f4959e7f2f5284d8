/*
 * Loads and saves one state file without overwriting content that could not be read. load()
 * records such a failure in unreadable_, and write() acts on it by moving the old file to a new
 * name before writing.
 */
#include "Model/StateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <variant>

#include "StorrowCore/DurableFile.h"

namespace Quillmere {
namespace {

// Renames without replacing anything: a name already taken gives EEXIST.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two codes mean the flag is not supported; others, such as EEXIST, are final.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without the no-replace rename: a hard link cannot replace either.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) return errno;
  return 0;
}

}  // namespace

bool StateFile::load(const std::function<void(std::string_view bytes)>& decode) {
  std::error_code ec;
  // Does not follow links, so a dangling link counts as present, not as a missing file.
  auto status = std::filesystem::symlink_status(path_, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return false;
  auto read = StorrowCore::readRegularFile(path_, maxBytes_);
  if (std::holds_alternative<StorrowCore::FileFailure>(read)) {
    unreadable_ = true;
    return false;
  }
  try {
    // The decoder rejects content by throwing; that marks the file just as a failed read does.
    decode(std::get<std::string>(read));
  } catch (const std::exception&) {
    unreadable_ = true;
    return false;
  }
  unreadable_ = false;
  return true;
}

StateFile::WriteOutcome StateFile::write(std::string_view bytes) {
  WriteOutcome outcome;
  if (unreadable_) {
    std::error_code ec;
    if (std::filesystem::symlink_status(path_, ec).type() == std::filesystem::file_type::not_found) {
      unreadable_ = false;  // gone meanwhile: nothing left to keep
    } else {
      QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
      std::string base = path_.stem().string() + "-unreadable-" + stamp.toStdString();
      std::string extension = path_.extension().string();
      // Starts as EEXIST to enter the loop. For queue.json the names are
      // queue-unreadable-STAMP.json, then the same with -2 up to -99 before the extension; an
      // error other than a taken name ends the search.
      int error = EEXIST;
      std::filesystem::path aside;
      for (int attempt = 1; error == EEXIST && attempt < 100; ++attempt) {
        std::string name = base;
        if (attempt > 1) name.append("-").append(std::to_string(attempt));
        name += extension;
        aside = path_.parent_path() / name;
        error = renameNoReplace(path_, aside);
      }
      if (error != 0) {
        // Returns before the write, so the old file stays in place, and unreadable_ stays set for
        // the next call to try again.
        outcome.keepAsideError = path_.string() + "：" + std::strerror(error);
        return outcome;
      }
      unreadable_ = false;
      outcome.keptAsideAs = aside.filename().string();
    }
  }
  // A failure here can come with keptAsideAs set: the old file has then moved already.
  if (auto failed = StorrowCore::writeFileDurably(path_, bytes)) outcome.error = failed->text();
  return outcome;
}

}  // namespace Quillmere
