// The records a job has delivered so far, kept compactly: on a card of many files they are
// hundreds of thousands, held by the engine until its report and by a caller for the report of
// a run that fails. Each record is packed into a few bytes one after the other in large shared
// blocks: its small fields as variable-length numbers, a path without the start it shares with
// the same path of one of the records just before it (the next destination of a file, the
// next file of a folder), a read source that is its source not again, a hash in lower-case
// hexadecimal as the bytes it spells, a hash that is the record's SHA-256 as well as its
// checksum once, and a SHA-256 or small fields the record before has as well (the same file's
// next destination) not again, so a kept record takes little more than its hash and the ends
// of its paths. Gives back the same records, in order. Plain value; one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StorrowCore/CopyTypes.h"

namespace StorrowCore {

class DeliveredRecords {
 public:
  // The blocks are appended one at a time and never move: nothing has to be made room for ahead.
  std::size_t size() const { return count_; }

  void add(const CopyRecord& record);
  // Each record in the order added, made whole one at a time, with its index.
  void forEach(const std::function<void(std::size_t, const CopyRecord&)>& visit) const;
  // The same walk for a caller done with the list: each block is freed as soon as its records
  // have been visited, and the list is left empty.
  void takeEach(const std::function<void(std::size_t, const CopyRecord&)>& visit);
  // Every record as it was added, in order; this list is left empty, each block freed as soon
  // as its records are made, so that the texts are not held twice meanwhile.
  std::vector<CopyRecord> take();

 private:
  // The paths, which are kept after the start they share with an earlier record's.
  enum Path { source, destination, readSource, pathCount };
  // How many records back a path looks for the start it shares.
  static constexpr std::size_t lookBack = 2;
  using Earlier = std::array<const CopyRecord*, lookBack>;  // the record before, the one before it

  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t used = 0;
  };

  // Room for `length` more bytes in the last block: a new block when they do not fit.
  char* room(std::size_t length);
  // Makes each record whole in order and hands it to `keep`, which returns where it now lies
  // (the next records' paths may start with its own); `blockDone` hears of each block passed.
  void decodeEach(const std::function<const CopyRecord&(CopyRecord&&)>& keep,
                  const std::function<void(std::size_t)>& blockDone) const;
  // The same, each record handed to `visit` with its index.
  void visitEach(const std::function<void(std::size_t, const CopyRecord&)>& visit,
                 const std::function<void(std::size_t)>& blockDone) const;
  void clear();

  std::vector<Block> blocks_;
  std::size_t count_ = 0;
  // The paths of the last records added, newest first, for the next one's shared starts.
  std::array<std::array<std::string, pathCount>, lookBack> lastPaths_;
  // The small fields of a record, which the next one often has as well.
  struct Fields {
    CopyAction action;
    VerificationMode verification;
    std::optional<PublishingMethod> publishingMethod;
    std::optional<VerificationMode> checksumAlgorithm;
    std::int64_t bytes;
    friend bool operator==(const Fields&, const Fields&) = default;
  };
  // Of the last record added, which the next may share.
  std::optional<std::string> lastSha256_;
  std::optional<Fields> lastFields_;
  std::string packed_;  // the record being added, before it goes into a block
};

}  // namespace StorrowCore
