// Real report.json files written by the report writer, for the history repair.
#pragma once

#include <filesystem>

#include "Reports/ReportExporter.h"

namespace ModelTesting {

// A completed job's report with `files` distinct sources of 100 bytes each, copied to two
// destinations; returns the path of its report.json.
inline std::filesystem::path writeSampleReport(const std::filesystem::path& reportsFolder, const std::string& id,
                                               int files) {
  Quillmere::ReportInput input;
  input.id = id;
  input.startedAt = StorrowCore::dateFromSecondsSince2001(736000000);
  input.finishedAt = StorrowCore::dateFromSecondsSince2001(736000100);
  input.source = "/media/alice/CARD";
  input.destinations = {"/mnt/a", "/mnt/b"};
  input.relativeFolder = "x";
  input.verification = "sha256";
  input.status = "completed";
  for (int i = 0; i < files; ++i) {
    for (const char* destination : {"/mnt/a", "/mnt/b"}) {
      Quillmere::ReportFileInput row;
      row.source = "/media/alice/CARD/DCIM/IMG_" + std::to_string(i) + ".JPG";
      row.destination = std::string(destination) + "/x/IMG_" + std::to_string(i) + ".JPG";
      row.bytes = 100;
      row.action = "copied";
      row.algorithm = "sha256";
      row.computedHash = std::string(64, 'a');
      input.records.push_back(row);
    }
  }
  return Quillmere::ReportExporter::write(input, reportsFolder).json;
}

}  // namespace ModelTesting
