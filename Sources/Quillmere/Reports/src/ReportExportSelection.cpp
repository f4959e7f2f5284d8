#include "Reports/ReportExportSelection.h"

#include "ReportFileSystem.h"

namespace Quillmere::ReportExport {
namespace {

// The text after the last "." of a name, empty without one (a leading dot alone, as in
// ".mhl", starts a hidden name, not an extension).
// The length in bytes of the first `count` characters of UTF-8 `text` (all of it when
// shorter): a character starts at every byte that is not a continuation byte.
std::size_t prefixLength(std::string_view text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool starts = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
    if (starts && characters++ == count) return at;
  }
  return text.size();
}

std::string extensionOf(const std::filesystem::path& path) {
  std::string extension = path.filename().extension().string();
  return extension.empty() ? std::string() : extension.substr(1);
}

}  // namespace

std::filesystem::path selectArtifact(const std::filesystem::path& reportJson, std::string_view format,
                                     const std::vector<std::string>& listing) {
  const std::filesystem::path folder = reportJson.parent_path();
  if (format == "log") return folder / "transfer.log";
  if (format == "checksums") {
    for (const auto& name : listing)
      if (name.starts_with("checksums.")) return folder / name;
  } else if (format == "mhl") {
    for (const auto& name : listing)
      if (extensionOf(name) == "mhl") return folder / name;
  }
  std::filesystem::path replaced = reportJson;
  replaced.replace_extension(std::string(format));
  return replaced;
}

std::filesystem::path selectArtifact(const std::filesystem::path& reportJson, std::string_view format) {
  std::vector<std::string> listing;
  try {
    listing = ReportFileSystem::listDirectory(reportJson.parent_path());
  } catch (const std::exception&) {
    listing.clear();
  }
  return selectArtifact(reportJson, format, listing);
}

std::string defaultFileName(std::string_view historyID, const std::filesystem::path& artifact) {
  return "Fennoway-" + std::string(historyID.substr(0, prefixLength(historyID, 8))) + "." + extensionOf(artifact);
}

}  // namespace Quillmere::ReportExport
