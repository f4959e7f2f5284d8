/*
 * Builds the messages of the report library's two exception types: fixed report texts for the
 * exporter's codes, the system's error text with the path for file failures.
 */
#include "Reports/ReportErrors.h"

#include <string>

#include "Reports/ReportTexts.h"
#include "StorrowCore/SystemErrorText.h"

namespace Quillmere {
namespace {

std::string describe(ReportExporterError::Code code) {
  switch (code) {
    case ReportExporterError::Code::invalidTaskIdentifier: return std::string(ReportTexts::invalidTaskIdentifier);
    case ReportExporterError::Code::pdfNotCreated: return std::string(ReportTexts::pdfNotCreated);
  }
  // Reached only by a value outside the enumerators; without a default, compilers can warn of an
  // unhandled one.
  return {};
}

}  // namespace

ReportExporterError::ReportExporterError(Code code) : std::runtime_error(describe(code)), code_(code) {}

FileSystemError::FileSystemError(const std::filesystem::path& path, int errorNumber)
    : std::runtime_error(StorrowCore::systemErrorMessage(path.string(), errorNumber)),
      path_(path),
      errorNumber_(errorNumber) {}

}  // namespace Quillmere
