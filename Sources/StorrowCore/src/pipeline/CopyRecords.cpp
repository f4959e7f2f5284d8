/*
 * Builds the final record for each outcome by starting from a default CopyRecord and setting just
 * the fields that outcome can support. Fields left unset keep their defaults, so a missing
 * checksum tells a reader that the content was not proven by one.
 */
#include "pipeline/CopyRecords.h"

namespace StorrowCore::engine {

CopyRecord skippedRecord(const std::string& source, const std::string& target, std::int64_t bytes,
                         const std::string& sha256) {
  CopyRecord record;
  record.source = source;
  record.destination = target;
  record.bytes = bytes;
  record.action = CopyAction::skipped;
  record.sha256 = sha256;
  // SHA-256 whatever mode the job runs in, since that is the comparison that found the two files
  // identical; both checksum fields therefore carry the same value.
  record.verification = VerificationMode::sha256;
  record.publishingMethod = PublishingMethod::existingSha256Verified;
  record.checksum = sha256;
  record.checksumAlgorithm = VerificationMode::sha256;
  return record;
}

CopyRecord conflictRecord(const std::string& source, const std::string& target, std::int64_t bytes) {
  CopyRecord record;
  record.source = source;
  record.destination = target;
  record.bytes = bytes;
  record.action = CopyAction::skippedConflict;
  record.verification = VerificationMode::quick;
  record.publishingMethod = PublishingMethod::conflictSkippedUnverified;
  return record;
}

CopyRecord copiedRecord(const std::string& source, const std::string& target, std::int64_t bytes,
                        VerificationMode verify, const std::optional<std::string>& checksum, PublishingMethod method) {
  CopyRecord record;
  record.source = source;
  record.destination = target;
  record.bytes = bytes;
  record.action = CopyAction::copied;
  // The sha256 field is filled in that mode alone; any other mode except quick leaves its value in
  // checksum, with the algorithm beside it.
  if (verify == VerificationMode::sha256) record.sha256 = checksum;
  record.verification = verify;
  record.publishingMethod = method;
  if (verify != VerificationMode::quick) {
    record.checksum = checksum;
    record.checksumAlgorithm = verify;
  }
  return record;
}

}  // namespace StorrowCore::engine
