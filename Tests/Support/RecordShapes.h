// Records of every shape the engine delivers, and a few it might: for the tests of what keeps,
// lends or turns records back.
#pragma once

#include <string>
#include <vector>

#include "StorrowCore/CopyTypes.h"

namespace RecordShapes {

using StorrowCore::CopyAction;
using StorrowCore::CopyRecord;
using StorrowCore::PublishingMethod;
using StorrowCore::VerificationMode;

inline StorrowCore::CopyRecord keptRecord(std::string source, std::string destination, CopyAction action,
                                          VerificationMode verification) {
  CopyRecord r;
  r.source = std::move(source);
  r.destination = std::move(destination);
  r.bytes = 4096;
  r.action = action;
  r.verification = verification;
  return r;
}

// One record of every shape the engine delivers, and a few it might.
inline std::vector<StorrowCore::CopyRecord> everyRecordShape() {
  const std::string sha(64, 'a'), other(64, 'B');
  CopyRecord copied =
      keptRecord("/card/DCIM/A.JPG", "/d1/job/DCIM/A.JPG", CopyAction::copied, VerificationMode::sha256);
  copied.sha256 = sha;
  copied.checksum = sha;
  copied.checksumAlgorithm = VerificationMode::sha256;
  copied.publishingMethod = PublishingMethod::atomicExclusiveRename;
  CopyRecord differing = copied;  // a checksum that is not the SHA-256
  differing.checksum = other;
  CopyRecord md5 = keptRecord("/card/B.MP4", "/d2/job/B.MP4", CopyAction::copied, VerificationMode::md5);
  md5.checksum = std::string(32, 'c');
  md5.checksumAlgorithm = VerificationMode::md5;
  md5.readSource = "/d1/job/B.MP4";
  CopyRecord skipped = keptRecord("/card/C.XML", "/d1/job/C.XML", CopyAction::skipped, VerificationMode::sha256);
  skipped.sha256 = other;
  skipped.publishingMethod = PublishingMethod::existingSha256Verified;
  CopyRecord conflict = keptRecord("/card/D", "/d1/job/D", CopyAction::skippedConflict, VerificationMode::quick);
  conflict.publishingMethod = PublishingMethod::conflictSkippedUnverified;
  CopyRecord emptyTexts = keptRecord("", "", CopyAction::copied, VerificationMode::blake3);
  emptyTexts.sha256 = "";
  emptyTexts.checksum = "";
  emptyTexts.readSource = "";
  // Longer than a block of the kept texts.
  CopyRecord long_ = keptRecord("/card/" + std::string(3 << 20, 'x'), "/d1/卡/" + std::string(200, 'y'),
                                CopyAction::copied, VerificationMode::xxh64);
  long_.checksum = std::string(16, 'f');
  return {copied, differing, md5, skipped, conflict, emptyTexts, long_, copied};
}

}  // namespace RecordShapes
