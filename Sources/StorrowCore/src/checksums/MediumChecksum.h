// Content checksums the pipeline relies on as proof: read from the storage medium itself, not
// from pages the job just wrote or read, through the job's one buffer. Runs on the job's
// thread.
#pragma once

#include <filesystem>
#include <string>

#include "StorrowCore/CopyControl.h"
#include "StorrowCore/Enumerations.h"
#include "pipeline/IoBuffer.h"

namespace StorrowCore::engine {

// The checksum of a file in a content-hash mode, as checksumOfFile gives it: opened through
// openRead, read in 4 MiB pieces with control.checkpoint() before each. The file's clean
// cached pages are dropped first, so the bytes come from the device (a no-op on tmpfs).
// Throws StorrowError: invalidConfiguration (quick, before opening), the guard's unsafePath or
// io (open), io "path：system text" (read), cancelled.
std::string checksumFromMedium(const std::filesystem::path& file, VerificationMode mode, CopyControl& control,
                               IoBuffer& buffer);

}  // namespace StorrowCore::engine
