#include "Reports/StoredReport.h"

#include <istream>
#include <streambuf>
#include <variant>
#include <vector>

#include "Reports/ReportJson.h"
#include "StorrowCore/DurableFile.h"

namespace Quillmere {
namespace {

using StorrowCore::Json;

// The file as a stream buffer for the parser: read in 64 KiB pieces, each shown to `onBytes`,
// ending early (and marked failed) on a read error or past the cap.
class PieceBuffer : public std::streambuf {
 public:
  PieceBuffer(StorrowCore::RegularFileReader& file, std::uint64_t maxBytes,
              const std::function<void(std::string_view)>& onBytes)
      : file_(file), maxBytes_(maxBytes), onBytes_(onBytes), buffer_(65536) {}

  bool failed() const { return failed_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (failed_) return traits_type::eof();
    long got = file_.read(buffer_.data(), buffer_.size());
    if (got <= 0) {
      failed_ = got < 0;
      return traits_type::eof();
    }
    total_ += static_cast<std::uint64_t>(got);
    // The file may grow while it is read; the cap holds for what is read.
    if (total_ > maxBytes_) {
      failed_ = true;
      return traits_type::eof();
    }
    if (onBytes_) onBytes_(std::string_view(buffer_.data(), static_cast<std::size_t>(got)));
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  StorrowCore::RegularFileReader& file_;
  std::uint64_t maxBytes_;
  const std::function<void(std::string_view)>& onBytes_;
  std::vector<char> buffer_;
  std::uint64_t total_ = 0;
  bool failed_ = false;
};

// Builds the document as the parser reads it, except for the elements of report.records:
// each of those is built on its own and handed to `onRow` as soon as it is complete.
class StreamingBuilder : public nlohmann::json_sax<Json> {
 public:
  explicit StreamingBuilder(const std::function<void(const Json&)>& onRow) : onRow_(onRow) {}

  Json& document() { return document_; }

  bool null() override { return scalar(nullptr); }
  bool boolean(bool value) override { return scalar(value); }
  bool number_integer(number_integer_t value) override { return scalar(value); }
  bool number_unsigned(number_unsigned_t value) override { return scalar(value); }
  bool number_float(number_float_t value, const string_t&) override { return scalar(value); }
  bool string(string_t& value) override { return scalar(std::move(value)); }
  bool binary(binary_t&) override { return false; }  // not part of JSON text

  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override {
    const bool records =
        stack_.size() == 2 && keys_[0] == "report" && keys_[1] == "records" && stack_[1]->is_object() && !streamed_;
    if (!open(Json::array())) return false;
    if (records) streamed_ = stack_.back();
    return true;
  }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& name) override {
    Json& object = *stack_.back();
    if (object.contains(name)) return false;  // a repeated key: not a file the writer made
    keys_.back() = name;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Places a new value where the parser stands and returns it (null when it went to onRow).
  Json* place(Json&& value) {
    if (stack_.empty()) {
      document_ = std::move(value);
      return &document_;
    }
    Json& parent = *stack_.back();
    if (&parent == streamed_) {
      row_ = std::move(value);
      return &row_;
    }
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    Json& slot = parent[keys_.back()];
    slot = std::move(value);
    return &slot;
  }

  bool scalar(Json&& value) {
    Json* placed = place(std::move(value));
    return placed != &row_ || deliver();
  }

  bool open(Json&& container) {
    stack_.push_back(place(std::move(container)));
    keys_.emplace_back();
    return true;
  }

  bool close() {
    Json* closed = stack_.back();
    stack_.pop_back();
    keys_.pop_back();
    return closed != &row_ || deliver();
  }

  bool deliver() {
    onRow_(row_);
    row_ = nullptr;
    return true;
  }

  const std::function<void(const Json&)>& onRow_;
  Json document_;
  Json row_;
  Json* streamed_ = nullptr;
  std::vector<Json*> stack_;       // the open containers, outermost first
  std::vector<std::string> keys_;  // per open container: the key last read (objects)
};

}  // namespace

std::optional<Json> streamStoredReport(const std::filesystem::path& path,
                                       const std::function<void(const Json& row)>& onRow,
                                       const std::function<void(std::string_view bytes)>& onBytes,
                                       std::uint64_t maxBytes) noexcept {
  try {
    auto opened = StorrowCore::RegularFileReader::open(path);
    auto* file = std::get_if<StorrowCore::RegularFileReader>(&opened);
    if (file == nullptr || file->sizeAtOpen() > maxBytes) return std::nullopt;
    PieceBuffer buffer(*file, maxBytes, onBytes);
    std::istream in(&buffer);
    StreamingBuilder builder(onRow);
    if (!Json::sax_parse(in, &builder) || buffer.failed()) return std::nullopt;
    return std::move(builder.document());
  } catch (...) {  // a row the caller refused, or allocation failure
    return std::nullopt;
  }
}

std::optional<StoredReport> readStoredReport(const std::filesystem::path& path,
                                             const std::function<void(std::string_view bytes)>& onBytes) noexcept {
  namespace json = StorrowCore::json;
  try {
    ReportRows rows;
    auto document = streamStoredReport(
        path, [&](const Json& row) { rows.push_back(reportFileInputFromJson(row)); }, onBytes);
    if (!document) return std::nullopt;
    const auto& object = json::requireObject(*document, "document");
    StoredReport stored;
    stored.report = reportInputFromJson(json::require(object, "report"));
    stored.report.records = std::move(rows);
    stored.completedScopeVerified = json::requireBool(object, "completedScopeVerified");
    return stored;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace Quillmere
