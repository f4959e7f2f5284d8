/*
 * Hashes the temporary before looking at the old target: the hash can take long, and the state
 * check has to sit close to the rename it guards.
 */
#include "pipeline/TargetReplace.h"

#include <cerrno>

#include "EngineTexts.h"
#include "StorrowCore/StorrowError.h"
#include "checksums/MediumChecksum.h"
#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore::engine {

Publication replaceVerifiedTarget(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                  const std::optional<std::string>& expectedChecksum, VerificationMode mode,
                                  const Snapshot& overwrite, CopyControl& control, IoBuffer& buffer,
                                  InodeNumbers inodes) {
  const std::string targetText = pathText(target);
  if (mode != VerificationMode::quick) {
    if (!expectedChecksum || checksumFromMedium(temporary, mode, control, buffer) != *expectedChecksum)
      throw StorrowError::io(std::string(texts::replaceHashMismatch) + targetText);
  }
  if (!sameState(regularFileSnapshot(target), overwrite, inodes))
    throw StorrowError::targetChanged(targetText, std::string(texts::reasonChangedBeforeOverwrite));

  FileSystem& fs = FileSystem::current();
  FileDescriptor published;
  // Opened under the temporary's name, the descriptor follows the file through the rename and so
  // refers to what was published, even if the name is replaced later. A failed open is not an
  // error: the publication then carries an empty descriptor.
  if (int fd = fs.open(pathText(temporary), OpenFor::read); fd >= 0) published = FileDescriptor(fd);
  if (fs.rename(pathText(temporary), targetText) != 0) throw ioError(targetText, errno);
  return {PublishingMethod::explicitAtomicReplaceVerified, std::move(published)};
}

}  // namespace StorrowCore::engine
