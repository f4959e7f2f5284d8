#include "StorrowCore/DeliveredRecords.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace StorrowCore {
namespace {

// Large enough that the blocks are few, small enough that the last one wastes little.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

std::uint32_t narrow(std::size_t value) {
  if (value > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("delivered record too long");
  return static_cast<std::uint32_t>(value);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case too: given back as it came, it is kept as it came
}

// The bytes a hash of lower-case hexadecimal digits spells; nothing for any other text.
std::optional<std::string> packedHex(std::string_view hash) {
  if (hash.empty() || hash.size() % 2 != 0) return std::nullopt;
  std::string bytes(hash.size() / 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = hexDigit(hash[2 * i]), low = hexDigit(hash[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<char>(high << 4 | low);
  }
  return bytes;
}

std::string unpackedHex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hash(2 * bytes.size(), '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    hash[2 * i] = digits[byte >> 4];
    hash[2 * i + 1] = digits[byte & 0xF];
  }
  return hash;
}

// Every field of a record is kept above; one added to CopyRecord must be kept there as well.
static_assert(sizeof(CopyRecord) == 224, "a field of CopyRecord that the delivered records drop");

}  // namespace

char* DeliveredRecords::room(std::size_t length) {
  if (blocks_.empty() || lastBlockSize_ - lastBlockUsed_ < length) {
    lastBlockSize_ = std::max(kBlockBytes, length);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(lastBlockSize_));
    lastBlockUsed_ = 0;
  }
  char* start = blocks_.back().get() + lastBlockUsed_;
  lastBlockUsed_ += length;
  return start;
}

void DeliveredRecords::add(const CopyRecord& record) {
  Kept kept;
  kept.bytes = record.bytes;
  kept.action = record.action;
  kept.verification = record.verification;
  kept.publishingMethod = record.publishingMethod;
  kept.checksumAlgorithm = record.checksumAlgorithm;
  kept.hasSha256 = record.sha256.has_value();
  kept.hasChecksum = record.checksum.has_value();
  kept.hasReadSource = record.readSource.has_value();
  kept.checksumIsSha256 = kept.hasSha256 && kept.hasChecksum && *record.checksum == *record.sha256;

  std::array<std::string_view, textCount> texts{};
  texts[source] = record.source;
  texts[destination] = record.destination;
  if (kept.hasReadSource) texts[readSource] = *record.readSource;
  std::optional<std::string> packedSha256, packedChecksum;
  if (kept.hasSha256) {
    packedSha256 = packedHex(*record.sha256);
    kept.sha256Packed = packedSha256.has_value();
    texts[sha256] = kept.sha256Packed ? std::string_view(*packedSha256) : std::string_view(*record.sha256);
  }
  if (kept.hasChecksum && !kept.checksumIsSha256) {
    packedChecksum = packedHex(*record.checksum);
    kept.checksumPacked = packedChecksum.has_value();
    texts[checksum] = kept.checksumPacked ? std::string_view(*packedChecksum) : std::string_view(*record.checksum);
  }
  // Each path after the longest start it shares with the same path of a record just before.
  for (std::size_t p = 0; p < paths.size(); ++p) {
    const std::string_view path = texts[paths[p]];
    for (std::size_t back = 0; back < lookBack && back < kept_.size(); ++back) {
      const std::string& earlier = lastPaths_[back][p];
      const auto shared = static_cast<std::size_t>(
          std::mismatch(path.begin(), path.end(), earlier.begin(), earlier.end()).first - path.begin());
      if (shared > kept.sharedLength[p]) {
        kept.sharedLength[p] = narrow(shared);
        kept.sharedWith[p] = static_cast<std::uint8_t>(back + 1);
      }
    }
  }
  std::array<std::string_view, textCount> keptTexts = texts;
  for (std::size_t p = 0; p < paths.size(); ++p) keptTexts[paths[p]].remove_prefix(kept.sharedLength[p]);
  std::size_t total = 0;
  for (std::size_t i = 0; i < textCount; ++i) {
    kept.lengths[i] = narrow(keptTexts[i].size());
    total += keptTexts[i].size();
  }

  char* out = room(total);
  kept.block = narrow(blocks_.size() - 1);
  kept.offset = narrow(lastBlockUsed_ - total);
  for (const auto& piece : keptTexts) {
    if (piece.empty()) continue;
    std::memcpy(out, piece.data(), piece.size());
    out += piece.size();
  }
  kept_.push_back(kept);
  std::rotate(lastPaths_.rbegin(), lastPaths_.rbegin() + 1, lastPaths_.rend());
  for (std::size_t p = 0; p < paths.size(); ++p) lastPaths_[0][p].assign(texts[paths[p]]);
}

std::string_view DeliveredRecords::text(const Kept& kept, Text which) const {
  std::size_t start = kept.offset;
  for (int i = 0; i < which; ++i) start += kept.lengths[static_cast<std::size_t>(i)];
  return {blocks_[kept.block].get() + start, kept.lengths[static_cast<std::size_t>(which)]};
}

void DeliveredRecords::reserveFor(std::int64_t planned) {
  if (planned > 0 && kept_.capacity() < static_cast<std::size_t>(planned))
    kept_.reserve(static_cast<std::size_t>(planned));
}

CopyRecord DeliveredRecords::record(const Kept& kept, const Earlier& earlier) const {
  std::array<std::string, paths.size()> whole;
  for (std::size_t p = 0; p < paths.size(); ++p) {
    if (kept.sharedWith[p] > 0) {
      const CopyRecord& from = *earlier[kept.sharedWith[p] - 1u];
      const std::string& path = paths[p] == source        ? from.source
                                : paths[p] == destination ? from.destination
                                                          : *from.readSource;
      whole[p].reserve(kept.sharedLength[p] + kept.lengths[paths[p]]);
      whole[p].assign(path, 0, kept.sharedLength[p]);
    }
    whole[p] += text(kept, paths[p]);
  }
  CopyRecord record;
  record.source = std::move(whole[0]);
  record.destination = std::move(whole[1]);
  record.bytes = kept.bytes;
  record.action = kept.action;
  const auto hash = [&](Text which, bool packed) {
    return packed ? unpackedHex(text(kept, which)) : std::string(text(kept, which));
  };
  if (kept.hasSha256) record.sha256 = hash(sha256, kept.sha256Packed);
  record.verification = kept.verification;
  record.publishingMethod = kept.publishingMethod;
  if (kept.hasChecksum) record.checksum = kept.checksumIsSha256 ? record.sha256 : hash(checksum, kept.checksumPacked);
  record.checksumAlgorithm = kept.checksumAlgorithm;
  if (kept.hasReadSource) record.readSource = std::move(whole[2]);
  return record;
}

void DeliveredRecords::forEach(const std::function<void(std::size_t, const CopyRecord&)>& visit) const {
  std::array<CopyRecord, lookBack> last;  // newest first
  Earlier earlier{};
  for (std::size_t back = 0; back < lookBack; ++back) earlier[back] = &last[back];
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    CopyRecord made = record(kept_[i], earlier);
    std::rotate(last.rbegin(), last.rbegin() + 1, last.rend());
    last[0] = std::move(made);
    visit(i, last[0]);
  }
}

std::vector<CopyRecord> DeliveredRecords::take() {
  std::vector<CopyRecord> records;
  records.reserve(kept_.size());
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    const Kept& kept = kept_[i];
    Earlier earlier{};
    for (std::size_t back = 0; back < lookBack && back < i; ++back) earlier[back] = &records[i - 1 - back];
    records.push_back(record(kept, earlier));
    // The records fill the blocks in order: a block behind the last of its records goes at once,
    // so that the texts are not held twice while the records are made.
    if (i + 1 == kept_.size() || kept_[i + 1].block != kept.block) blocks_[kept.block].reset();
  }
  kept_ = std::vector<Kept>();
  blocks_.clear();
  blocks_.shrink_to_fit();
  lastBlockUsed_ = lastBlockSize_ = 0;
  lastPaths_ = {};
  return records;
}

}  // namespace StorrowCore
