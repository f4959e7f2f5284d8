// The records a job's report set is made from: the job summary `ReportInput` the job runner
// hands to the report writer, its per-file rows `ReportFileInput` kept packed in a `ReportRows`
// list, what the writer returns (`ReportArtifacts`) and what the summary reader returns
// (`SourceSummary`). Plain values; build them on any thread and hand them over as copies.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StorrowCore/Date.h"
#include "StorrowCore/Enumerations.h"
#include "StorrowCore/ScanTypes.h"

namespace Quillmere {

struct ReportFileInput {
  std::string source;
  std::string destination;
  std::int64_t bytes = 0;
  // The raw text of a StorrowCore::CopyAction; a stored report may hold any text, which then
  // counts as none of the three.
  std::string action;
  std::string algorithm;  // "sha256", "md5", "xxh64", "blake3" or "quick"
  std::optional<std::string> computedHash;
  std::optional<std::string> readSource;  // the primary disk's copy in the dual-disk relay

  // The row alone carries a well-formed content hash: action "copied" or "skipped", a hash of
  // exactly the length of its algorithm's digest text, hexadecimal digits only (either case).
  // Whether it counts as finally verified also needs a completed job (isCompletedStatus).
  bool contentVerified() const;

  friend bool operator==(const ReportFileInput&, const ReportFileInput&) = default;
};

// A row as the report set's readers see it: the same fields, its texts lying in the
// `ReportRows` list that holds it (or in the `ReportFileInput` it was made from).
struct ReportRowView {
  std::string_view source;
  std::string_view destination;
  std::int64_t bytes = 0;
  std::string_view action;
  std::string_view algorithm;
  std::optional<std::string_view> computedHash;
  std::optional<std::string_view> readSource;

  ReportRowView() = default;
  explicit ReportRowView(const ReportFileInput& row);

  bool contentVerified() const;  // as ReportFileInput::contentVerified
  ReportFileInput copy() const;  // the row with texts of its own

  friend bool operator==(const ReportRowView&, const ReportRowView&) = default;
};

// The rows of a report, in order, kept compactly: a job of many files has hundreds of
// thousands. Their texts lie one after the other in shared blocks, a text a row has in common
// with one of the two rows before it (a file's source and hash at its next destination) once,
// and the rows are read as `ReportRowView`s that stay valid, also while rows are added, until
// the list is cleared or goes.
//
// Reading goes through the const members, which several threads may use at once. The non-const
// element access of a `std::vector<ReportFileInput>` is there for callers that edit a few rows
// in place (a test's variant of a job): it first turns the list into plain rows, each holding
// its own texts. A view read before an edit stays readable, with the row as it was then, until
// the list is cleared or goes; a reference to a plain row is valid as a vector's would be.
class ReportRows {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ReportRowView;
    using difference_type = std::ptrdiff_t;
    using pointer = const ReportRowView*;
    using reference = const ReportRowView&;

    const_iterator() = default;
    const ReportRowView& operator*() const { return (*rows_)[index_]; }
    const ReportRowView* operator->() const { return &(*rows_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }

   private:
    friend class ReportRows;
    const_iterator(const ReportRows* rows, std::size_t index) : rows_(rows), index_(index) {}
    const ReportRows* rows_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = std::vector<ReportFileInput>::iterator;
  using value_type = ReportFileInput;
  using size_type = std::size_t;

  ReportRows() = default;
  ReportRows(std::initializer_list<ReportFileInput> rows);
  ReportRows(const std::vector<ReportFileInput>& rows);  // NOLINT(google-explicit-constructor): a vector's stand-in
  ReportRows(const ReportRows& other);
  ReportRows(ReportRows&& other) noexcept;
  ReportRows& operator=(const ReportRows& other);
  ReportRows& operator=(ReportRows&& other) noexcept;
  ~ReportRows();

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  void reserve(std::size_t count);
  void clear();
  void push_back(const ReportFileInput& row);
  // The same row, its texts copied in from wherever `row` points.
  void add(const ReportRowView& row);

  const ReportRowView& operator[](std::size_t index) const;
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, count_); }

  // Each row in order, then the list left empty: a block is freed as soon as the rows passed
  // no longer need it, so that a caller making other values of the rows holds them only once.
  void takeEach(const std::function<void(const ReportRowView&)>& visit);

  // Plain rows, for editing in place.
  ReportFileInput& operator[](std::size_t index);
  iterator begin();
  iterator end();
  operator std::vector<ReportFileInput>() const;  // NOLINT(google-explicit-constructor)

  friend bool operator==(const ReportRows& a, const ReportRows& b);

 private:
  static constexpr std::size_t kViewsPerBlock = 256;
  static constexpr std::size_t kTextBlockBytes = 64 * 1024;
  // How many rows back a text is looked for before it is stored again.
  static constexpr std::size_t kLookBack = 2;

  // A text stored in the list and the block that holds it.
  static constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);  // an empty text, stored nowhere
  struct Placed {
    std::string_view text;
    std::size_t block = kNoBlock;
  };
  struct TextBlock {
    std::unique_ptr<char[]> bytes;
    std::size_t lastRow = 0;  // the last row that uses a text of it
  };
  // The texts of the last rows added, newest first, for the next one's shared texts.
  struct RecentRow {
    Placed source, destination, action, algorithm, hash, readSource;
  };

  ReportRowView& appendView();
  Placed place(std::string_view text);
  Placed placeShared(std::string_view text, Placed RecentRow::*field);
  void loosen();
  void settle() const;
  void rebuildViews() const;
  void swap(ReportRows& other) noexcept;

  // The views, in blocks of kViewsPerBlock that never move.
  mutable std::vector<std::unique_ptr<ReportRowView[]>> viewBlocks_;
  std::size_t count_ = 0;
  std::vector<TextBlock> textBlocks_;
  std::size_t openBlock_ = 0;  // the block new texts go into, when textLeft_ is not 0
  char* textNext_ = nullptr;
  std::size_t textLeft_ = 0;
  std::vector<RecentRow> recent_;  // at most kLookBack, newest first

  // Plain rows, once the list was edited in place; the views then point into them and are
  // made again at the next read after an edit.
  bool loose_ = false;
  std::vector<ReportFileInput> looseRows_;
  mutable std::atomic<bool> viewsStale_{false};
  // The views and texts of before the last edits, which views already handed out point into.
  mutable std::vector<std::unique_ptr<ReportRowView[]>> retiredViews_;
  std::vector<TextBlock> retiredTexts_;
  mutable std::mutex viewsMutex_;
};

// The scan filter that narrowed a job's scope (categories, extensions, modification dates,
// video proxies) and how many files of its source it left out, for the scope line of
// report.txt and report.pdf.
struct ReportScopeFilter {
  StorrowCore::ScanOptions filter;           // an active one (ScanOptions::isActive)
  std::optional<std::int64_t> leftOutFiles;  // absent when the source could not be counted

  friend bool operator==(const ReportScopeFilter&, const ReportScopeFilter&) = default;
};

struct ReportInput {
  std::string id;  // the job's history identifier and the name of its report folder
  StorrowCore::Date startedAt;
  StorrowCore::Date finishedAt;
  std::string source;
  std::vector<std::string> destinations;
  std::string relativeFolder;
  bool mediaOnly = false;
  bool categorize = false;
  std::string verification;  // the job's mode, for example "sha256"
  ReportRows records;
  // The raw text of StorrowCore::CopyStatus::completed, "failed" or "cancelled"; a stored
  // report may hold any text, and every one but "completed" counts alike.
  std::string status;
  std::optional<std::string> error;
  std::optional<std::int64_t> expectedFileCopies;
  // Only when a filter was active. Shown in the text and PDF report; not a member of
  // report.json, whose form stays as it is (the filter is in the job's configuration in
  // history.json).
  std::optional<ReportScopeFilter> scopeFilter;

  friend bool operator==(const ReportInput&, const ReportInput&) = default;
};

// Only the exact text "completed" makes rows count as verified anywhere in the report set.
inline bool isCompletedStatus(const std::string& status) {
  return StorrowCore::copyStatusFromRaw(status) == StorrowCore::CopyStatus::completed;
}

struct ReportArtifacts {
  std::filesystem::path json;
  std::filesystem::path txt;
  std::filesystem::path checksums;
  std::filesystem::path pdf;
  std::optional<std::filesystem::path> mhl;  // absent when no MHL list was written
  std::filesystem::path log;

  friend bool operator==(const ReportArtifacts&, const ReportArtifacts&) = default;
};

// Distinct source files of a stored report and the bytes of each one's first row.
struct SourceSummary {
  std::int64_t count = 0;
  std::int64_t bytes = 0;

  friend bool operator==(const SourceSummary&, const SourceSummary&) = default;
};

}  // namespace Quillmere
