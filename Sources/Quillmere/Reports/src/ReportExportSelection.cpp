#include "Reports/ReportExportSelection.h"

#include "ReportFileSystem.h"
#include "Utf8Text.h"

namespace Quillmere::ReportExport {
namespace {

// The text after the last "." of a name, empty without one (a leading dot alone, as in
// ".mhl", starts a hidden name, not an extension).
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
  return "Fennoway-" + std::string(historyID.substr(0, utf8PrefixLength(historyID, 8))) + "." + extensionOf(artifact);
}

}  // namespace Quillmere::ReportExport
