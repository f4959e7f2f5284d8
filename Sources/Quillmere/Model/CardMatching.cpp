#include "Model/CardMatching.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "Model/CardCheckCache.h"
#include "Model/CardSignature.h"
#include "Model/MountLayout.h"
#include "Reports/StoredReport.h"
#include "StorrowCore/ContentHasher.h"
#include "StorrowCore/Enumerations.h"

namespace Quillmere {
namespace {

using StorrowCore::MediaFile;

// The files a check compares and the two scan settings that produced them; every rescan of
// the check repeats them.
struct Scope {
  std::vector<MediaFile> files;
  bool mediaOnly = false;
  std::optional<StorrowCore::ScanOptions> filter;
  bool wholeCard = false;
};

// The report's rows by source file; a file copied to several destinations has several rows,
// and the first one speaks for it.
class SourceRecords {
 public:
  SourceRecords(const ReportInput& report, std::string sourcePrefix) : prefix_(std::move(sourcePrefix)) {
    for (const auto& row : report.records) first_.emplace(std::string(row.source), &row);
  }

  const ReportRowView* find(const MediaFile& file) const {
    auto it = first_.find(prefix_ + file.relativePath);
    return it == first_.end() ? nullptr : it->second;
  }

  // Exactly these files, each with the recorded size.
  bool coversExactly(const std::vector<MediaFile>& files) const {
    if (first_.size() != files.size()) return false;
    return std::all_of(files.begin(), files.end(), [&](const MediaFile& file) {
      const auto* row = find(file);
      return row && row->bytes == file.size;
    });
  }

 private:
  std::string prefix_;
  std::map<std::string, const ReportRowView*> first_;
};

std::optional<StorrowCore::Date> modificationDate(const std::filesystem::path& file) {
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) return std::nullopt;
  return StorrowCore::dateFromTimespec(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

// The dates of every scope file; none when one cannot be read.
std::optional<std::vector<std::optional<StorrowCore::Date>>> modificationDates(const std::filesystem::path& root,
                                                                               const std::vector<MediaFile>& files) {
  std::vector<std::optional<StorrowCore::Date>> dates;
  dates.reserve(files.size());
  for (const auto& file : files) {
    auto date = modificationDate(root / file.relativePath);
    if (!date) return std::nullopt;
    dates.push_back(date);
  }
  return dates;
}

// Same relative paths and sizes, pair by pair; the category does not count.
bool sameListing(const std::vector<MediaFile>& a, const std::vector<MediaFile>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MediaFile& x, const MediaFile& y) {
    return x.relativePath == y.relativePath && x.size == y.size;
  });
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

std::optional<std::string> signatureOrNone(const std::filesystem::path& root, const std::vector<MediaFile>& files,
                                           const std::vector<std::optional<StorrowCore::Date>>& dates) {
  try {
    return cardSignature(root, files, dates);
  } catch (...) {
    return std::nullopt;
  }
}

enum class FullCheck { matched, nextCandidate };

}  // namespace

std::optional<CardCopyMatch> matchesCard(const std::filesystem::path& root, const std::vector<CardReport>& reports,
                                         StorrowCore::Date cutoff,
                                         const std::optional<std::filesystem::path>& cacheFile,
                                         StorrowCore::CopyControl& control, const EngineCalls& engine) {
  std::optional<CardCheckCache> cache;
  if (cacheFile) cache = readCardCheckCache(*cacheFile);
  auto cardRoot = standardizedPath(root);
  auto rescan = [&](const Scope& scope) { return engine.scan(cardRoot, scope.mediaOnly, scope.filter, control).files; };

  auto whole = engine.scan(cardRoot, false, std::nullopt, control).files;
  if (whole.empty()) return std::nullopt;

  for (const auto& candidate : reports) {
    // Read piece by piece (a long job's report is large), hashed as it is read.
    auto reportHash = StorrowCore::makeContentHasher(StorrowCore::VerificationMode::sha256);
    auto document = readStoredReport(candidate.path, [&](std::string_view bytes) { reportHash->update(bytes); });
    if (!document || !document->completedScopeVerified) continue;
    const std::string digest = reportHash->finalizeBytes();
    const ReportInput& report = document->report;
    if (report.finishedAt < cutoff) continue;
    // The card may be mounted under another name than at copy time, but in the same place;
    // a job whose source was a folder on the card never stands for the whole card.
    auto sourcePath = standardizedPath(std::filesystem::path(report.source));
    if (sourcePath.parent_path() != cardRoot.parent_path()) continue;
    SourceRecords records(report, sourcePath.string() + "/");

    Scope scope;
    if (records.coversExactly(whole)) {
      scope.files = whole;
      scope.wholeCard = true;
    } else {
      if (!candidate.configuration) continue;
      scope.mediaOnly = candidate.configuration->mediaOnly;
      scope.filter = candidate.configuration->filter;
      scope.files = rescan(scope);
      if (!records.coversExactly(scope.files)) continue;
    }

    // From here on this candidate decides, unless its hashes turn out not to fit.
    auto dates = modificationDates(cardRoot, scope.files);
    if (!dates) return std::nullopt;
    auto signature = signatureOrNone(cardRoot, scope.files, *dates);

    if (cache && signature && cache->reportDigest == digest && cache->sourceSignature == *signature) {
      if (!sameListing(rescan(scope), scope.files)) return std::nullopt;
      return CardCopyMatch{scope.wholeCard, true};
    }

    auto full = FullCheck::matched;
    for (const auto& file : scope.files) {
      const auto* row = records.find(file);
      auto mode = StorrowCore::verificationModeFromRaw(row->algorithm);
      if (!mode || !row->computedHash) {
        full = FullCheck::nextCandidate;
        break;
      }
      auto hash = engine.checksum(cardRoot / file.relativePath, *mode, control);
      if (!equalIgnoringCase(hash, *row->computedHash)) {
        full = FullCheck::nextCandidate;
        break;
      }
    }
    if (full == FullCheck::nextCandidate) continue;

    // The card must not have changed while it was hashed.
    auto after = rescan(scope);
    if (!sameListing(after, scope.files)) return std::nullopt;
    auto datesAfter = modificationDates(cardRoot, scope.files);
    if (!datesAfter || *datesAfter != *dates) return std::nullopt;

    if (signature && cacheFile) {
      auto again = signatureOrNone(cardRoot, after, *dates);
      if (again && *again == *signature) writeCardCheckCache(*cacheFile, CardCheckCache{digest, *signature});
    }
    return CardCopyMatch{scope.wholeCard, false};
  }
  return std::nullopt;
}

}  // namespace Quillmere
