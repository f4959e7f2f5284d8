// The copy engine's public operations. Every call runs synchronously on the caller's thread,
// keeps no state between calls and shares nothing but the CopyControl it is given.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/CopyControl.h"
#include "StorrowCore/CopyTypes.h"
#include "StorrowCore/Enumerations.h"
#include "StorrowCore/ScanTypes.h"
#include "StorrowCore/StorrowError.h"

namespace StorrowCore {

struct StorrowEngine {
  // Content hash of a file as lower-case hex, read in 4 MiB pieces with a checkpoint before
  // each. Throws StorrowError (quick mode: invalidConfiguration; open: the guard's error;
  // read: io; cancelled).
  static std::string checksum(const std::filesystem::path& file, VerificationMode mode, CopyControl& control);
  // SHA-256 of a file with a control of its own (never pauses, cannot be cancelled).
  static std::string sha256(const std::filesystem::path& file);

  // Lists a folder (or a single file) in Finder order with every file classified.
  // Throws StorrowError; cancelled at the next entry after control.cancel().
  static ScanResult scan(const std::filesystem::path& source, bool mediaOnly, const std::optional<ScanOptions>& options,
                         CopyControl& control);

  // The category of a file by its name and the names of its folders; reads nothing.
  static MediaCategory category(const std::filesystem::path& file);

  using RecordHandler = std::function<void(const CopyRecord&)>;
  using ProgressHandler = std::function<void(const CopyProgress&)>;

  // Whether the report a run returns holds its records, or leaves them to a caller that keeps
  // what onRecord delivered (the same records in the same order): on a card of many files the
  // records made whole are the largest thing a job holds, and such a caller would hold them twice.
  enum class Records { inReport, leftToCaller };

  // Runs one whole job on the caller's thread; both callbacks are called on this thread, in
  // order. Returns the report or throws StorrowError (cancelled after control.cancel()).
  // Temporaries are removed whatever happens; published targets stay.
  static CopyReport run(const CopyConfiguration& configuration, CopyControl& control, const RecordHandler& onRecord,
                        const ProgressHandler& progress, Records records = Records::inReport);
};

}  // namespace StorrowCore
