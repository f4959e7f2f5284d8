// Replaces an existing target under the overwrite policy, only after the temporary's content
// matched the source and the old target proved unchanged since the conflict was decided.
// The job's thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "StorrowCore/CopyControl.h"
#include "StorrowCore/Enumerations.h"
#include "pipeline/IoBuffer.h"
#include "pipeline/VerifiedPublish.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

// Unless mode is quick, the temporary's checksum must equal expectedChecksum; the target must
// still be the regular file of `overwrite`; then a plain rename replaces it in one step.
// Returns method "explicit-atomic-replace-verified" and a descriptor on the new target.
// Throws StorrowError: io "写后校验失败：target" (content), unsafePath(target) (not regular),
// targetChanged(target, "覆盖前目标状态发生变化"), io "target：system text" (rename), and the
// checksum's errors. The old target is untouched unless the rename succeeded.
Publication replaceVerifiedTarget(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                  const std::optional<std::string>& expectedChecksum, VerificationMode mode,
                                  const Snapshot& overwrite, CopyControl& control, IoBuffer& buffer,
                                  InodeNumbers inodes);

}  // namespace StorrowCore::engine
