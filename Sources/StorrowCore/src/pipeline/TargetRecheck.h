// Proves that a target file is the expected size and content while its status holds still,
// and yields the snapshot that later checks of the target compare with. The job's thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "StorrowCore/CopyControl.h"
#include "StorrowCore/Enumerations.h"
#include "pipeline/IoBuffer.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

// A checksum of the file read from the medium a moment before it took its name (a rename
// moves a file's change time), and the file's status after that read.
struct EarlierReading {
  Snapshot state;
  std::string checksum;
};

// Reads the status, compares device, inode and size with the baseline when one is given (its
// times are not compared) and the size with expectedSize, then hashes the file (unless the
// mode is quick) up to three times until its modification and change times stayed still
// across one hash. Returns the snapshot of the last reading.
// An `earlier` reading that names the same file, at the same size and modification time, and
// gives the expected checksum stands for the first hash; any other one is ignored.
// Throws StorrowError: targetChanged(path, reason) when the file is not what it should be,
// unsafePath when it is not a regular file, io from its status and reads, cancelled.
// Reads only; never changes the file.
Snapshot verifiedTargetSnapshot(const std::filesystem::path& file, std::int64_t expectedSize,
                                const std::optional<std::string>& expectedHash, VerificationMode mode,
                                const std::optional<Snapshot>& baseline, CopyControl& control, IoBuffer& buffer,
                                InodeNumbers inodes = InodeNumbers::stable,
                                const std::optional<EarlierReading>& earlier = std::nullopt);

}  // namespace StorrowCore::engine
