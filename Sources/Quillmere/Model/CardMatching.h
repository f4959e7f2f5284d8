// Matching a mounted card against the reports of completed jobs that copied it: the same
// files with the same sizes, then either a full re-hash with each report's own algorithm or,
// when a cache record says neither the report nor the card changed since the last full check,
// a quick check by card signature. Touches no model state; runs on a background thread, one
// per card, and stops at the next scan or checksum once its control is cancelled.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Model/CardCopyMatch.h"
#include "Model/EngineCalls.h"
#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/CopyControl.h"
#include "StorrowCore/Date.h"

namespace Quillmere {

// One candidate: a completed job of this volume, from the history.
struct CardReport {
  std::string path;  // the job's report.json
  std::optional<StorrowCore::CopyConfiguration> configuration;

  friend bool operator==(const CardReport&, const CardReport&) = default;
};

// The first candidate, in the given order, that the card matches; none when no candidate
// does. `cacheFile` absent: no quick check and no cache written.
// Throws what the engine's scan and checksum throw (StorrowError, cancelled included) and
// std::bad_alloc; the caller takes every failure for "no match". Writes only `cacheFile`.
std::optional<CardCopyMatch> matchesCard(const std::filesystem::path& root, const std::vector<CardReport>& reports,
                                         StorrowCore::Date cutoff,
                                         const std::optional<std::filesystem::path>& cacheFile,
                                         StorrowCore::CopyControl& control, const EngineCalls& engine);

}  // namespace Quillmere
