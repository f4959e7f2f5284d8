// The FUSE test file system's operations, each first asking the attached FusePowerCut whether the
// power is on (and counting the operations that change the disk), with file and folder
// synchronisations recorded as durable there instead of passed on to the backing disk.
// Without a FusePowerCut the operations run as they are.
#pragma once

struct fuse_lowlevel_ops;

namespace TestSupport {

// `operations` must outlive every session that uses the result (a static table does).
fuse_lowlevel_ops gatedByPowerCut(const fuse_lowlevel_ops& operations);

}  // namespace TestSupport
