// The records a job delivers, kept compactly by the engine until its report and by its callers
// for the report of a run that fails: given back as they came, one by one or all at once.
#include "StorrowCore/DeliveredRecords.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RecordShapes.h"

using namespace StorrowCore;
using RecordShapes::everyRecordShape;

TEST(DeliveredRecords, GivesBackEveryRecordAsItCameInOrder) {
  const std::vector<CopyRecord> shapes = everyRecordShape();
  struct Case {
    const char* name;
    std::vector<CopyRecord> records;
  };
  std::vector<CopyRecord> many;  // the texts of many records fill several blocks
  for (int i = 0; i < 30000; ++i) {
    CopyRecord r = shapes[static_cast<std::size_t>(i) % 6];
    r.source += "/" + std::to_string(i);
    r.bytes = i;
    many.push_back(std::move(r));
  }
  const Case cases[] = {{"none", {}}, {"every shape", shapes}, {"many", many}};
  for (const auto& c : cases) {
    DeliveredRecords delivered;
    delivered.reserve(4);
    for (const auto& record : c.records) delivered.add(record);
    EXPECT_EQ(delivered.size(), c.records.size()) << c.name;
    // Read one by one, as the engine's final checks read them, and then all at once.
    for (std::size_t i = 0; i < c.records.size(); i += 1 + i / 16)
      EXPECT_EQ(delivered.at(i), c.records[i]) << c.name << " record " << i;
    EXPECT_THROW(delivered.at(c.records.size()), std::out_of_range) << c.name;
    EXPECT_EQ(delivered.take(), c.records) << c.name;
    EXPECT_EQ(delivered.size(), 0u) << c.name;
    // Taken, the list starts again empty.
    delivered.add(shapes[2]);
    EXPECT_EQ(delivered.take(), std::vector<CopyRecord>{shapes[2]}) << c.name;
  }
}
