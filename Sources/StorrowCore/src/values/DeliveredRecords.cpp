/*
 * Keeps a growing list of copy records in little memory by packing each into a run of bytes inside
 * large blocks, and rebuilds them in the order they were added. A record leaves out what it shares
 * with the ones just before it, so decoding has to start at the first record and keep the latest
 * few at hand. Adding and decoding mirror each other byte for byte: a change to the order or
 * conditions of one must be made in the other. The ways of reading back differ in where the
 * rebuilt records live and whether blocks are freed on the way.
 */
#include "StorrowCore/DeliveredRecords.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace StorrowCore {
namespace {

// Large enough that the blocks are few, small enough that the last one wastes little.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

// The first byte of a packed record: which of its optional parts it has and how its hashes lie.
enum Flag : std::uint8_t {
  hasSha256 = 1 << 0,
  hasChecksum = 1 << 1,
  hasReadSource = 1 << 2,
  checksumIsSha256 = 1 << 3,  // the checksum's text is the SHA-256's, not stored again
  // The hash is lower-case hexadecimal, kept as the bytes it spells (half its length).
  sha256Packed = 1 << 4,
  checksumPacked = 1 << 5,
  hasPublishingMethod = 1 << 6,
  hasChecksumAlgorithm = 1 << 7,
};
// The second byte: for each path, how many records back lies the start it shares (0: none),
// two bits each, or for the read source that it is the record's own source; above them,
// whether the SHA-256 is the record before's (the same file's next destination), and whether
// the small fields are, which are then not stored again.
constexpr unsigned kSharedBits = 2;
// Free as a mark only while lookBack stays below 3. A record whose source shares with the record
// before (1), whose destination shares with the one before that (2) and which read its own source
// (3) gives 1 | 2 << 2 | 3 << 4 = 0x39.
constexpr std::size_t kOwnSource = 3;
constexpr std::uint8_t kSha256AsBefore = 1 << (kSharedBits * 3);
constexpr std::uint8_t kFieldsAsBefore = 1 << (kSharedBits * 3 + 1);

// Numbers as little-endian groups of seven bits, the high bit set on all but the last.
void appendNumber(std::string& out, std::uint64_t value) {
  // 300 takes two bytes: its low seven bits are 0x2C, written as 0xAC with the high bit set, then
  // 300 >> 7 = 2. Zero still takes one byte, from the push after the loop.
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// Moves the caller's pointer past the number, so reads must follow each other in the order the
// numbers were written. Nothing here knows where the block ends: the bytes must come from
// appendNumber.
std::uint64_t readNumber(const char*& at) {
  std::uint64_t value = 0;
  for (unsigned shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*at++);
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

template <typename Enum>
std::uint64_t enumNumber(Enum value) {
  // Through the signed type, so that a negative enumerator would be sign-extended here and come
  // back the same in numberEnum.
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

template <typename Enum>
Enum numberEnum(std::uint64_t number) {
  return static_cast<Enum>(static_cast<std::int64_t>(number));
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case too: given back as it came, it is kept as it came
}

// Whether the hash is lower-case hexadecimal digits, two for each byte they spell.
bool packable(std::string_view hash) {
  // An odd length would leave half a byte, and any other character could not be restored exactly;
  // such a hash is stored as its text instead.
  if (hash.empty() || hash.size() % 2 != 0) return false;
  return std::all_of(hash.begin(), hash.end(), [](char c) { return hexDigit(c) >= 0; });
}

// Only for a hash that packable accepts: the pairs are read without checks. "a7" becomes the
// single byte 0xA7.
void appendPacked(std::string& out, std::string_view hash) {
  for (std::size_t i = 0; i < hash.size(); i += 2)
    out.push_back(static_cast<char>(hexDigit(hash[i]) << 4 | hexDigit(hash[i + 1])));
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

// Every field of a record is kept below; one added to CopyRecord must be kept there as well.
static_assert(sizeof(CopyRecord) == 224, "a field of CopyRecord that the delivered records drop");

}  // namespace

// A record never straddles two blocks: if the rest of the last block is too short it stays unused,
// and a record longer than kBlockBytes gets a block of exactly its own size. The bytes returned
// are uninitialised and already counted as used, so the caller must fill them all.
char* DeliveredRecords::room(std::size_t length) {
  if (blocks_.empty() || blocks_.back().size - blocks_.back().used < length) {
    const std::size_t size = std::max(kBlockBytes, length);
    blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(size), size, 0});
  }
  Block& last = blocks_.back();
  char* start = last.bytes.get() + last.used;
  last.used += length;
  return start;
}

void DeliveredRecords::add(const CopyRecord& record) {
  std::uint8_t flags = 0;
  if (record.sha256) flags |= hasSha256;
  if (record.checksum) flags |= hasChecksum;
  if (record.readSource) flags |= hasReadSource;
  if (record.publishingMethod) flags |= hasPublishingMethod;
  if (record.checksumAlgorithm) flags |= hasChecksumAlgorithm;
  // Compared as text, so the decoder can copy the SHA-256 it has just restored and the checksum
  // costs no bytes of its own.
  if (record.sha256 && record.checksum && *record.checksum == *record.sha256) flags |= checksumIsSha256;
  const bool checksumKept = record.checksum && (flags & checksumIsSha256) == 0;
  if (record.sha256 && packable(*record.sha256)) flags |= sha256Packed;
  if (checksumKept && packable(*record.checksum)) flags |= checksumPacked;

  // In the order of the Path values, which index this array, lastPaths_ and the bit pairs alike.
  // An absent read source is an empty view here.
  const std::array<std::string_view, pathCount> path{record.source, record.destination,
                                                     record.readSource ? *record.readSource : std::string_view()};
  // Each path after the longest start it shares with the same path of a record just before; a
  // read source that is the record's source, not at all.
  const bool readOwnSource = record.readSource && *record.readSource == record.source;
  std::array<std::size_t, pathCount> sharedLength{};
  std::uint8_t sharedWith = 0;
  for (std::size_t p = 0; p < pathCount; ++p) {
    if (p == readSource && readOwnSource) {
      sharedWith |= static_cast<std::uint8_t>(kOwnSource << (kSharedBits * p));
      continue;
    }
    std::size_t with = 0;
    for (std::size_t back = 0; back < lookBack && back < count_; ++back) {
      // An earlier record without a read source left an empty string, which shares nothing and is
      // never chosen; the decoder relies on this when it dereferences that record's read source.
      const std::string& earlier = lastPaths_[back][p];
      const auto shared = static_cast<std::size_t>(
          std::mismatch(path[p].begin(), path[p].end(), earlier.begin(), earlier.end()).first - path[p].begin());
      // Strictly longer, so on a tie the nearer record wins. With "/card/a1" now and "/card/a2"
      // just before, 7 bytes are shared and only "1" is stored.
      if (shared > sharedLength[p]) {
        sharedLength[p] = shared;
        with = back + 1;
      }
    }
    sharedWith |= static_cast<std::uint8_t>(with << (kSharedBits * p));
  }

  // Compares with the record directly before only; if that one had no SHA-256, the hash is stored
  // again.
  const bool sha256AsBefore = record.sha256 && lastSha256_ && *lastSha256_ == *record.sha256;
  if (sha256AsBefore) sharedWith |= kSha256AsBefore;
  const bool sha256Kept = record.sha256 && !sha256AsBefore;
  const Fields fields{record.action, record.verification, record.publishingMethod, record.checksumAlgorithm,
                      record.bytes};
  const bool fieldsAsBefore = lastFields_ && *lastFields_ == fields;
  if (fieldsAsBefore) sharedWith |= kFieldsAsBefore;

  // The record is built whole in a reused buffer first, because its length must be known before
  // room is asked for.
  packed_.clear();
  packed_.push_back(static_cast<char>(flags));
  packed_.push_back(static_cast<char>(sharedWith));
  if (!fieldsAsBefore) {
    appendNumber(packed_, enumNumber(record.action));
    appendNumber(packed_, enumNumber(record.verification));
    if (record.publishingMethod) appendNumber(packed_, enumNumber(*record.publishingMethod));
    if (record.checksumAlgorithm) appendNumber(packed_, enumNumber(*record.checksumAlgorithm));
    appendNumber(packed_, static_cast<std::uint64_t>(record.bytes));
  }
  // A length is written exactly when the path's bit pair names an earlier record, which is the
  // condition the decoder tests before reading one.
  for (std::size_t p = 0; p < pathCount; ++p)
    if (sharedLength[p] > 0) appendNumber(packed_, sharedLength[p]);
  const auto hashLength = [](const std::string& hash, bool isPacked) {
    return isPacked ? hash.size() / 2 : hash.size();
  };
  // All lengths come before all texts, both in the same order: source, destination, SHA-256,
  // checksum, read source. A packed hash counts its stored bytes, so 64 digits are written as 32.
  appendNumber(packed_, path[source].size() - sharedLength[source]);
  appendNumber(packed_, path[destination].size() - sharedLength[destination]);
  if (sha256Kept) appendNumber(packed_, hashLength(*record.sha256, flags & sha256Packed));
  if (checksumKept) appendNumber(packed_, hashLength(*record.checksum, flags & checksumPacked));
  if (record.readSource && !readOwnSource) appendNumber(packed_, path[readSource].size() - sharedLength[readSource]);

  const auto appendHash = [this](const std::string& hash, bool isPacked) {
    if (isPacked) {
      appendPacked(packed_, hash);
    } else {
      packed_ += hash;
    }
  };
  packed_ += path[source].substr(sharedLength[source]);
  packed_ += path[destination].substr(sharedLength[destination]);
  if (sha256Kept) appendHash(*record.sha256, flags & sha256Packed);
  if (checksumKept) appendHash(*record.checksum, flags & checksumPacked);
  if (record.readSource && !readOwnSource) packed_ += path[readSource].substr(sharedLength[readSource]);

  std::memcpy(room(packed_.size()), packed_.data(), packed_.size());
  ++count_;
  // Moves each entry one place back and brings the oldest to the front, where its strings are
  // overwritten in place. Index 0 is thus the record just before, as in the decoder's list of
  // earlier records.
  std::rotate(lastPaths_.rbegin(), lastPaths_.rbegin() + 1, lastPaths_.rend());
  for (std::size_t p = 0; p < pathCount; ++p) lastPaths_[0][p].assign(path[p]);
  lastSha256_ = record.sha256;
  lastFields_ = fields;
}

// Rebuilds each record and hands it to keep, which must return where the record now lives. That
// place has to stay valid and unchanged until lookBack more records are decoded, since their
// paths, hash and small fields may be copied from it. blockDone is told the index of a block once
// nothing in it will be read again.
void DeliveredRecords::decodeEach(const std::function<const CopyRecord&(CopyRecord&&)>& keep,
                                  const std::function<void(std::size_t)>& blockDone) const {
  // Carried across blocks, as the first record of a block may build on the last ones of the block
  // before. The rebuilt records own their text, so those earlier bytes may be gone by then.
  Earlier earlier{};
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    const char* at = blocks_[b].bytes.get();
    const char* const end = at + blocks_[b].used;
    while (at < end) {
      const auto flags = static_cast<std::uint8_t>(*at++);
      const auto sharedWith = static_cast<std::uint8_t>(*at++);
      CopyRecord record;
      // The bit is set only when a record came before, so the first entry is filled here. The
      // optional fields are copied as they are, without looking at their flags.
      if (sharedWith & kFieldsAsBefore) {
        const CopyRecord& before = *earlier[0];
        record.action = before.action;
        record.verification = before.verification;
        record.publishingMethod = before.publishingMethod;
        record.checksumAlgorithm = before.checksumAlgorithm;
        record.bytes = before.bytes;
      } else {
        record.action = numberEnum<CopyAction>(readNumber(at));
        record.verification = numberEnum<VerificationMode>(readNumber(at));
        if (flags & hasPublishingMethod) record.publishingMethod = numberEnum<PublishingMethod>(readNumber(at));
        if (flags & hasChecksumAlgorithm) record.checksumAlgorithm = numberEnum<VerificationMode>(readNumber(at));
        record.bytes = static_cast<std::int64_t>(readNumber(at));
      }
      std::array<std::size_t, pathCount> with{}, sharedLength{};
      for (std::size_t p = 0; p < pathCount; ++p) {
        with[p] = (sharedWith >> (kSharedBits * p)) & ((1u << kSharedBits) - 1);
        if (with[p] > 0 && with[p] != kOwnSource) sharedLength[p] = readNumber(at);
      }
      const bool readOwnSource = with[readSource] == kOwnSource;
      const bool checksumKept = (flags & hasChecksum) && (flags & checksumIsSha256) == 0;
      // The lengths go into variables one statement at a time because each read moves the
      // position; the texts start right after the last of them.
      const std::size_t sourceLength = readNumber(at);
      const std::size_t destinationLength = readNumber(at);
      const bool sha256AsBefore = (sharedWith & kSha256AsBefore) != 0;
      const std::size_t sha256Length = (flags & hasSha256) && !sha256AsBefore ? readNumber(at) : 0;
      const std::size_t checksumLength = checksumKept ? readNumber(at) : 0;
      const std::size_t readSourceLength = (flags & hasReadSource) && !readOwnSource ? readNumber(at) : 0;

      // A pair value of 1 means the record just before, at index 0. Must not be called for a read
      // source marked as the own source, as 3 names no earlier record.
      const auto wholePath = [&](Path p, std::size_t keptLength) {
        std::string whole;
        if (with[p] > 0) {
          const CopyRecord& from = *earlier[with[p] - 1];
          const std::string& start = p == source ? from.source : p == destination ? from.destination : *from.readSource;
          whole.reserve(sharedLength[p] + keptLength);
          whole.assign(start, 0, sharedLength[p]);
        }
        whole.append(at, keptLength);
        at += keptLength;
        return whole;
      };
      const auto hash = [&at](std::size_t length, bool isPacked) {
        std::string text = isPacked ? unpackedHex({at, length}) : std::string(at, length);
        at += length;
        return text;
      };
      // The order matters twice: each call moves the position past its text, and the checksum and
      // read source may be copies of the SHA-256 and source restored before them.
      record.source = wholePath(source, sourceLength);
      record.destination = wholePath(destination, destinationLength);
      if (flags & hasSha256)
        record.sha256 = sha256AsBefore ? earlier[0]->sha256 : hash(sha256Length, flags & sha256Packed);
      if (flags & hasChecksum)
        record.checksum = checksumKept ? hash(checksumLength, flags & checksumPacked) : record.sha256;
      if (flags & hasReadSource)
        record.readSource = readOwnSource ? record.source : wholePath(readSource, readSourceLength);

      const CopyRecord& kept = keep(std::move(record));
      std::rotate(earlier.rbegin(), earlier.rbegin() + 1, earlier.rend());
      earlier[0] = &kept;
    }
    blockDone(b);
  }
}

void DeliveredRecords::visitEach(const std::function<void(std::size_t, const CopyRecord&)>& visit,
                                 const std::function<void(std::size_t)>& blockDone) const {
  // The two records last made, in turn: a record's paths start with those of the two before.
  std::array<CopyRecord, lookBack> last;
  std::size_t index = 0;
  decodeEach(
      [&](CopyRecord&& record) -> const CopyRecord& {
        // Overwrites the record lookBack places back, which the new one was already built from and
        // no later one needs. A visitor that wants to keep a record must copy it.
        CopyRecord& slot = last[index % lookBack];
        slot = std::move(record);
        visit(index++, slot);
        return slot;
      },
      blockDone);
}

void DeliveredRecords::forEach(const std::function<void(std::size_t, const CopyRecord&)>& visit) const {
  visitEach(visit, [](std::size_t) {});
}

void DeliveredRecords::takeEach(const std::function<void(std::size_t, const CopyRecord&)>& visit) {
  // Frees each block as soon as its last record has been visited, so the packed list shrinks
  // during the walk. The closing clear drops the emptied blocks and the state kept for packing.
  visitEach(visit, [this](std::size_t block) { blocks_[block].bytes.reset(); });
  clear();
}

std::vector<CopyRecord> DeliveredRecords::take() {
  std::vector<CopyRecord> records;
  // Needed for correctness, not only speed: the decoder holds pointers to the latest records in
  // this vector, and growing it would move them.
  records.reserve(count_);
  decodeEach(
      [&records](CopyRecord&& record) -> const CopyRecord& {
        records.push_back(std::move(record));
        return records.back();
      },
      [this](std::size_t block) { blocks_[block].bytes.reset(); });
  clear();
  return records;
}

void DeliveredRecords::clear() {
  // Assigning new objects lets go of the capacity too, which clearing them in place would keep.
  // The last paths, hash and fields must go with the blocks, or the next record added would refer
  // to one that can no longer be decoded.
  blocks_ = std::vector<Block>();
  count_ = 0;
  lastPaths_ = {};
  lastSha256_.reset();
  lastFields_.reset();
  packed_ = std::string();
}

}  // namespace StorrowCore
