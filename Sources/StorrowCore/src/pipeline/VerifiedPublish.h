// Turns a finished temporary file into its target without ever replacing a file that appeared
// under the target name: an exclusive no-replace rename, or, on volumes that lack one, an
// exclusive create that is filled from the temporary and checked. The job's thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "StorrowCore/CopyControl.h"
#include "StorrowCore/Enumerations.h"
#include "pipeline/IoBuffer.h"
#include "system/FileSystem.h"

namespace StorrowCore::engine {

// Renames `from` onto `to` without replacing: 0, or -1 with errno set.
using ExclusiveRename = std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)>;
// renameat2(RENAME_NOREPLACE) through the file-system seam.
int defaultExclusiveRename(const std::filesystem::path& from, const std::filesystem::path& to);
// EINVAL, ENOSYS, EOPNOTSUPP and ENOTSUP: the volume has no no-replace rename.
bool exclusiveRenameUnsupported(int errorNumber);

struct PublishOptions {
  std::optional<std::string> expectedSHA256;    // checked by the compatible path
  std::optional<std::string> expectedChecksum;  // in checksumMode; wins over expectedSHA256
  VerificationMode checksumMode = VerificationMode::sha256;
  std::function<void()> checkDevices;  // throws when a job root changed
  // The caller checked the devices right before, with nothing in between: the check before the
  // rename is left out (the compatible path's later ones stay).
  bool devicesJustChecked = false;
  std::function<void(std::int64_t)> onChunk;  // bytes of each piece the compatible path writes
  ExclusiveRename exclusiveRename = defaultExclusiveRename;
};

struct Publication {
  PublishingMethod method = PublishingMethod::atomicExclusiveRename;
  // Read-only, on the file now under the target name (opened on the temporary before the
  // rename, or on the created target): lets the caller act on exactly the file it published.
  // Invalid when no such descriptor could be had; the caller then acts by path or not at all.
  FileDescriptor published;
};

// Publishes `temporary` as `target`. With the rename, the temporary is gone afterwards; with
// the compatible path it still exists and the caller removes it. Without expected values the
// compatible path checks identity and size only.
// Throws StorrowError: cancelled; checkDevices' error; rejectLinks' error; io "保存文件失败
// （独占重命名，错误码 N）：target：system text" for any other rename failure (EEXIST
// included: nothing is changed); from the compatible path unsafePath (temporary not regular),
// insufficientSpace, io (create, read, write, sync, close), changed(target) when the name no
// longer holds the file written, io "兼容写入后的 SHA256 校验失败：target". A target created by
// the compatible path is removed on failure as long as the name still holds it.
Publication publishVerifiedFile(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                CopyControl& control, IoBuffer& buffer, const PublishOptions& options);

// The checks publishVerifiedFile makes right before it renames: checkpoint, checkDevices (unless
// devicesJustChecked), rejectLinks(target). Throws as they do.
void checkBeforeRename(const std::filesystem::path& target, CopyControl& control, const PublishOptions& options);

// The rename path of publishVerifiedFile alone, never the compatible one: its checks (of the
// links, those of the target's folder: the no-replace rename neither follows nor replaces what is
// under the name itself), then the no-replace rename, with the descriptor on the file required.
// Nullopt, with nothing changed, when no descriptor could be had or the rename failed for whatever
// reason; throws what the checks throw.
std::optional<Publication> publishByRenameAlone(const std::filesystem::path& temporary,
                                                const std::filesystem::path& target, CopyControl& control,
                                                const PublishOptions& options);

// Removes a published copy that must not stay under its trusted name without a record, while
// the name still holds exactly the file published (another program's file moved onto the name
// stays). Nothing without a valid descriptor; failures are ignored.
void removeIfStillPublished(const std::filesystem::path& output, const FileDescriptor& published);

}  // namespace StorrowCore::engine
