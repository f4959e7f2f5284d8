// The records a job has delivered so far, kept compactly: on a card of many files they are
// hundreds of thousands, held by the engine until its report and by a caller for the report of
// a run that fails. A record's texts (paths and hashes) lie one after the other in large shared
// blocks, a path without the start it shares with the same path of one of the records just
// before it (the next destination of a file, the next file of a folder), a hash in lower-case
// hexadecimal as the bytes it spells, and a hash that is the record's SHA-256 as well as its
// checksum once, so a kept record takes well under a
// third of the memory of a CopyRecord. Gives back the same records, in order. Plain value; one
// thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StorrowCore/CopyTypes.h"

namespace StorrowCore {

class DeliveredRecords {
 public:
  void reserve(std::size_t count) { kept_.reserve(count); }
  std::size_t size() const { return kept_.size(); }
  // Room for every planned record at once, once a count is known: grown by doubling, the list
  // of a card of many files would need up to three times its size while it moves.
  void reserveFor(std::int64_t planned);

  void add(const CopyRecord& record);
  // Each record in the order added, made whole one at a time, with its index.
  void forEach(const std::function<void(std::size_t, const CopyRecord&)>& visit) const;
  // Every record as it was added, in order; this list is left empty.
  std::vector<CopyRecord> take();

 private:
  // The texts of a record, in this order, after one another in one block.
  enum Text { source, destination, sha256, checksum, readSource, textCount };
  // The paths, which are kept after the start they share with an earlier record's.
  static constexpr std::array<Text, 3> paths{source, destination, readSource};
  // How many records back a path looks for the start it shares.
  static constexpr std::size_t lookBack = 2;
  using Earlier = std::array<const CopyRecord*, lookBack>;  // the record before, the one before it

  struct Kept {
    std::int64_t bytes = 0;
    CopyAction action = CopyAction::copied;
    VerificationMode verification = VerificationMode::sha256;
    std::optional<PublishingMethod> publishingMethod;
    std::optional<VerificationMode> checksumAlgorithm;
    std::uint32_t block = 0;
    std::uint32_t offset = 0;
    std::array<std::uint32_t, textCount> lengths{};  // of the kept part
    // Per path: the length of the start it shares, and how many records back (0: none).
    std::array<std::uint32_t, paths.size()> sharedLength{};
    std::array<std::uint8_t, paths.size()> sharedWith{};
    bool hasSha256 : 1 = false;
    bool hasChecksum : 1 = false;
    bool hasReadSource : 1 = false;
    bool checksumIsSha256 : 1 = false;  // the checksum's text is the SHA-256's, not stored again
    // The hash is lower-case hexadecimal, kept as the bytes it spells (half its length).
    bool sha256Packed : 1 = false;
    bool checksumPacked : 1 = false;
  };

  // Room for `length` more bytes in the last block: a new block when they do not fit.
  char* room(std::size_t length);
  std::string_view text(const Kept& kept, Text which) const;
  CopyRecord record(const Kept& kept, const Earlier& earlier) const;

  std::vector<Kept> kept_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t lastBlockUsed_ = 0;
  std::size_t lastBlockSize_ = 0;
  // The paths of the last records added, newest first, for the next one's shared starts.
  std::array<std::array<std::string, paths.size()>, lookBack> lastPaths_;
};

}  // namespace StorrowCore
