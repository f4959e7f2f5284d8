// What must hold after any fault a job meets, checked the same way by every fault test: each
// file under a final name at a destination is a whole copy of its source and has its record,
// each record names such a file, and no temporary stays. Plain functions, any thread; the
// violations come back as text so a forked child can report them too.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PipelineTestSupport.h"

namespace PipelineTest {

// `foreign`: final names a test put there itself (a planted link or file); they need no record
// and are not compared.
inline std::vector<std::string> faultViolations(const std::vector<fs::path>& destinations,
                                                const std::vector<CopyRecord>& records,
                                                const std::set<fs::path>& foreign = {}) {
  std::vector<std::string> violations;
  std::set<fs::path> recorded;
  for (const CopyRecord& record : records) {
    const fs::path destination = record.destination;
    recorded.insert(destination);
    if (foreign.contains(destination)) continue;
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(destination, error)))
      violations.push_back("recorded but not on disk: " + destination.string());
    else if (!sameBytes(destination, record.source))
      violations.push_back("differs from its source: " + destination.string());
  }
  for (const fs::path& root : destinations) {
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".Fennoway-") && name.ends_with(".partial")) {
        violations.push_back("temporary left behind: " + entry.path().string());
        continue;
      }
      if (entry.is_directory() || foreign.contains(entry.path())) continue;
      if (!recorded.contains(entry.path()))
        violations.push_back("final name without a record: " + entry.path().string());
    }
  }
  return violations;
}

inline void expectSoundDestinations(const std::vector<fs::path>& destinations, const std::vector<CopyRecord>& records,
                                    const std::set<fs::path>& foreign = {}) {
  for (const std::string& violation : faultViolations(destinations, records, foreign)) ADD_FAILURE() << violation;
}

}  // namespace PipelineTest
