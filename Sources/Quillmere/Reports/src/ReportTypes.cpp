/*
 * Decides whether a row's content counts as verified, and stores the rows of a report in
 * ReportRows. The container has two forms. In the compact one, add() packs the texts into shared
 * blocks and keeps a ReportRowView for each row; any mutable access calls loosen(), which turns
 * all rows into owned ReportFileInput objects. Const access works in both forms, as settle()
 * rebuilds outdated views of loose rows first. Only clear(), assignment or a move replaces the
 * form as a whole.
 */
#include "Reports/ReportTypes.h"

#include <cstring>
#include <utility>

#include "HashAlgorithmText.h"

namespace Quillmere {
namespace {

// Checks the form of the hash and compares it with nothing. The action must be copied or skipped,
// the algorithm must have a known digest length, and the text must be exactly that long and all
// hex digits. For a length of 16, 15 digits fail, and so do 16 characters with a g among them.
bool contentVerifiedRow(std::string_view action, std::string_view algorithm,
                        const std::optional<std::string_view>& computedHash) {
  const auto outcome = StorrowCore::copyActionFromRaw(action);
  if (outcome != StorrowCore::CopyAction::copied && outcome != StorrowCore::CopyAction::skipped) return false;
  if (!computedHash) return false;
  auto length = digestTextLength(algorithm);
  if (!length || computedHash->size() != *length) return false;
  for (char c : *computedHash) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

// The view borrows the string, so it must not outlive it; an empty string stays a present value.
std::optional<std::string_view> optionalView(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

std::optional<std::string> optionalText(const std::optional<std::string_view>& text) {
  if (!text) return std::nullopt;
  return std::string(*text);
}

}  // namespace

bool ReportFileInput::contentVerified() const {
  return contentVerifiedRow(action, algorithm, optionalView(computedHash));
}

ReportRowView::ReportRowView(const ReportFileInput& row)
    : source(row.source),
      destination(row.destination),
      bytes(row.bytes),
      action(row.action),
      algorithm(row.algorithm),
      computedHash(optionalView(row.computedHash)),
      readSource(optionalView(row.readSource)) {}

bool ReportRowView::contentVerified() const { return contentVerifiedRow(action, algorithm, computedHash); }

ReportFileInput ReportRowView::copy() const {
  ReportFileInput row;
  row.source = std::string(source);
  row.destination = std::string(destination);
  row.bytes = bytes;
  row.action = std::string(action);
  row.algorithm = std::string(algorithm);
  row.computedHash = optionalText(computedHash);
  row.readSource = optionalText(readSource);
  return row;
}

ReportRows::ReportRows(std::initializer_list<ReportFileInput> rows) {
  reserve(rows.size());
  for (const auto& row : rows) push_back(row);
}

ReportRows::ReportRows(const std::vector<ReportFileInput>& rows) {
  reserve(rows.size());
  for (const auto& row : rows) push_back(row);
}

ReportRows::ReportRows(const ReportRows& other) {
  reserve(other.size());
  // Goes through add(), so that the new rows hold texts of their own and no view points into the
  // other container.
  for (const auto& row : other) add(row);
}

// Views stay valid across the swap: the blocks and the loose rows keep their place in memory and
// only their owners change.
ReportRows::ReportRows(ReportRows&& other) noexcept { swap(other); }

ReportRows& ReportRows::operator=(const ReportRows& other) {
  if (this != &other) {
    ReportRows copied(other);
    swap(copied);
  }
  return *this;
}

ReportRows& ReportRows::operator=(ReportRows&& other) noexcept {
  if (this != &other) {
    // The detour leaves the other container without this one's old rows, which are freed with the
    // temporary.
    ReportRows moved(std::move(other));
    swap(moved);
  }
  return *this;
}

ReportRows::~ReportRows() = default;

// The mutex stays with its object, and the stale flags change places in separate steps, so no
// other thread may use either container meanwhile.
void ReportRows::swap(ReportRows& other) noexcept {
  using std::swap;
  swap(viewBlocks_, other.viewBlocks_);
  swap(count_, other.count_);
  swap(textBlocks_, other.textBlocks_);
  swap(openBlock_, other.openBlock_);
  swap(textNext_, other.textNext_);
  swap(textLeft_, other.textLeft_);
  swap(recent_, other.recent_);
  swap(loose_, other.loose_);
  swap(looseRows_, other.looseRows_);
  swap(retiredViews_, other.retiredViews_);
  swap(retiredTexts_, other.retiredTexts_);
  const bool stale = viewsStale_.load();
  viewsStale_.store(other.viewsStale_.load());
  other.viewsStale_.store(stale);
}

void ReportRows::reserve(std::size_t count) {
  if (loose_)
    looseRows_.reserve(count);
  else
    viewBlocks_.reserve((count + kViewsPerBlock - 1) / kViewsPerBlock);
}

void ReportRows::clear() {
  ReportRows empty;
  swap(empty);
}

void ReportRows::push_back(const ReportFileInput& row) {
  if (loose_) {
    looseRows_.push_back(row);
    ++count_;
    viewsStale_.store(true);
    return;
  }
  add(ReportRowView(row));
}

// Gives the slot of row count_ without counting it; add() does that once the slot is filled.
// Blocks never move, so earlier views keep their addresses as rows are added.
ReportRowView& ReportRows::appendView() {
  const std::size_t block = count_ / kViewsPerBlock;
  if (block == viewBlocks_.size()) viewBlocks_.push_back(std::make_unique<ReportRowView[]>(kViewsPerBlock));
  return viewBlocks_[block][count_ % kViewsPerBlock];
}

// Copies the text into a block and returns where it lies. If a block had 1000 bytes, a text of 251
// would get its own, while one of 250 with 249 left would open a new block and give up those 249.
// So less than a quarter of a block is lost at each change.
ReportRows::Placed ReportRows::place(std::string_view text) {
  if (text.empty()) return Placed{std::string_view(), kNoBlock};
  if (text.size() > kTextBlockBytes / 4) {
    // A long text gets a block of its own; the open block stays open.
    TextBlock own{std::make_unique<char[]>(text.size()), 0};
    std::memcpy(own.bytes.get(), text.data(), text.size());
    const std::string_view placed(own.bytes.get(), text.size());
    textBlocks_.push_back(std::move(own));
    return Placed{placed, textBlocks_.size() - 1};
  }
  if (text.size() > textLeft_) {
    textBlocks_.push_back(TextBlock{std::make_unique<char[]>(kTextBlockBytes), 0});
    openBlock_ = textBlocks_.size() - 1;
    textNext_ = textBlocks_.back().bytes.get();
    textLeft_ = kTextBlockBytes;
  }
  std::memcpy(textNext_, text.data(), text.size());
  const std::string_view placed(textNext_, text.size());
  textNext_ += text.size();
  textLeft_ -= text.size();
  return Placed{placed, openBlock_};
}

// Looks for the same text in the same field of the latest rows and reuses its place, so a repeated
// action or algorithm is stored once. A text last seen further back is stored again.
ReportRows::Placed ReportRows::placeShared(std::string_view text, Placed RecentRow::*field) {
  for (const auto& row : recent_)
    if ((row.*field).text == text) return row.*field;
  return place(text);
}

void ReportRows::add(const ReportRowView& row) {
  if (loose_) {
    looseRows_.push_back(row.copy());
    ++count_;
    viewsStale_.store(true);
    return;
  }
  RecentRow placed;
  placed.source = placeShared(row.source, &RecentRow::source);
  placed.destination = placeShared(row.destination, &RecentRow::destination);
  placed.action = placeShared(row.action, &RecentRow::action);
  placed.algorithm = placeShared(row.algorithm, &RecentRow::algorithm);
  if (row.computedHash) placed.hash = placeShared(*row.computedHash, &RecentRow::hash);
  if (row.readSource) placed.readSource = placeShared(*row.readSource, &RecentRow::readSource);
  // count_ is still the index of this row. Reused texts are marked too: if row 5 shares a source
  // with row 4, their block is kept until row 5 has been visited by takeEach().
  for (const Placed* text :
       {&placed.source, &placed.destination, &placed.action, &placed.algorithm, &placed.hash, &placed.readSource})
    if (text->block != kNoBlock) textBlocks_[text->block].lastRow = count_;

  ReportRowView& view = appendView();
  view.source = placed.source.text;
  view.destination = placed.destination.text;
  view.bytes = row.bytes;
  view.action = placed.action.text;
  view.algorithm = placed.algorithm.text;
  // Presence is taken from the given row, since an absent hash and an empty one both have an empty
  // placed text.
  view.computedHash = row.computedHash ? std::optional<std::string_view>(placed.hash.text) : std::nullopt;
  view.readSource = row.readSource ? std::optional<std::string_view>(placed.readSource.text) : std::nullopt;
  ++count_;

  // Newest first, so the oldest row drops off the end.
  recent_.insert(recent_.begin(), placed);
  if (recent_.size() > kLookBack) recent_.pop_back();
}

// Lets several threads read at once: the first to find the views stale rebuilds them under the
// lock, the others see the flag cleared on the second test. The release store pairs with the
// acquire load, so whoever sees the flag cleared also sees the new views.
void ReportRows::settle() const {
  if (!loose_ || !viewsStale_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(viewsMutex_);
  if (!viewsStale_.load(std::memory_order_relaxed)) return;
  rebuildViews();
  viewsStale_.store(false, std::memory_order_release);
}

void ReportRows::rebuildViews() const {
  // Old blocks are kept, not freed, because callers may still hold references to views in them.
  for (auto& block : viewBlocks_) retiredViews_.push_back(std::move(block));
  viewBlocks_.clear();
  for (std::size_t i = 0; i < looseRows_.size(); ++i) {
    if (i % kViewsPerBlock == 0) viewBlocks_.push_back(std::make_unique<ReportRowView[]>(kViewsPerBlock));
    viewBlocks_.back()[i % kViewsPerBlock] = ReportRowView(looseRows_[i]);
  }
}

// The index is not checked; it must be less than the number of rows.
const ReportRowView& ReportRows::operator[](std::size_t index) const {
  settle();
  return viewBlocks_[index / kViewsPerBlock][index % kViewsPerBlock];
}

void ReportRows::loosen() {
  if (!loose_) {
    std::vector<ReportFileInput> rows;
    rows.reserve(count_);
    // The const access matters: a mutable begin() would call loosen() again before loose_ is set,
    // without end.
    for (const auto& row : std::as_const(*this)) rows.push_back(row.copy());
    for (auto& block : viewBlocks_) retiredViews_.push_back(std::move(block));
    for (auto& block : textBlocks_) retiredTexts_.push_back(std::move(block));
    viewBlocks_.clear();
    textBlocks_.clear();
    textNext_ = nullptr;
    textLeft_ = 0;
    recent_.clear();
    looseRows_ = std::move(rows);
    loose_ = true;
  }
  // The caller may change any row through what it is given.
  viewsStale_.store(true);
}

ReportFileInput& ReportRows::operator[](std::size_t index) {
  loosen();
  return looseRows_[index];
}

// Even a loop that only reads converts all rows when the container is not const; use a const
// reference for that.
ReportRows::iterator ReportRows::begin() {
  loosen();
  return looseRows_.begin();
}

ReportRows::iterator ReportRows::end() {
  loosen();
  return looseRows_.end();
}

ReportRows::operator std::vector<ReportFileInput>() const {
  std::vector<ReportFileInput> rows;
  rows.reserve(count_);
  for (const auto& row : *this) rows.push_back(row.copy());
  return rows;
}

// Visits the rows in order and frees compact storage on the way, then empties the container. The
// view is good only during its visit.
void ReportRows::takeEach(const std::function<void(const ReportRowView&)>& visit) {
  settle();
  std::size_t freeFrom = 0;  // the first text block not freed yet
  for (std::size_t i = 0; i < count_; ++i) {
    visit(viewBlocks_[i / kViewsPerBlock][i % kViewsPerBlock]);
    // Loose rows own their texts, so there are no blocks to free early.
    if (loose_) continue;
    if ((i + 1) % kViewsPerBlock == 0) viewBlocks_[i / kViewsPerBlock].reset();
    // The blocks, in the order made, that no later row uses.
    while (freeFrom < textBlocks_.size() && textBlocks_[freeFrom].lastRow <= i) textBlocks_[freeFrom++].bytes.reset();
  }
  clear();
}

// Compares through const access, so a compact and a loose container with equal rows are equal.
bool operator==(const ReportRows& a, const ReportRows& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace Quillmere
