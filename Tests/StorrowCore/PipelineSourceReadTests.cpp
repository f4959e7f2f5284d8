// How often the copy phase reads a source: a small file once for all of its destinations, the
// later copies written from what that read found in the planned state; a larger one again for
// each destination. Either way every copy holds the source's bytes.
#include <gtest/gtest.h>

#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;

class PipelineSourceRead : public PipelineFixture {};

TEST_F(PipelineSourceRead, ASmallSourceIsReadOnceForAllItsDestinations) {
  struct Source {
    const char* name;
    std::size_t size;
    int readsInCopyPhase;  // whole reads of the file by the copy phase
  };
  const std::vector<Source> sources = {
      {"DCIM/EMPTY.JPG", 0, 0},        {"DCIM/SMALL.JPG", 5000, 1},
      {"DCIM/PIECE.JPG", MiB, 1},       // exactly the largest kept
      {"DCIM/LARGER.MOV", MiB + 1, 3},  // read again for each of the three destinations
      {"DCIM/LARGE.MOV", 6 * MiB, 3},
  };
  unsigned seed = 1;
  for (const Source& source : sources) TestSupport::writePatternFile(card / source.name, source.size, seed++);
  CopyConfiguration job = configuration({disk1, disk2, disk3});
  job.verify = VerificationMode::quick;  // no proof reads: every byte read is the copy phase's
  job.categorize = false;
  job.mediaOnly = false;
  TracingFileSystem tracing;
  engine::ScopedFileSystem scoped(tracing);
  RunLog log;
  runJob(job, log);
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    EXPECT_EQ(tracing.bytesReadFrom(card / source.name),
              source.readsInCopyPhase * static_cast<std::int64_t>(source.size));
    int copies = 0;
    for (const CopyRecord& record : log.records) {
      if (record.source != (card / source.name).string()) continue;
      ++copies;
      EXPECT_EQ(record.action, CopyAction::copied);
      EXPECT_TRUE(sameBytes(record.destination, card / source.name)) << record.destination;
    }
    EXPECT_EQ(copies, 3);
  }
  EXPECT_EQ(log.records.size(), 3 * sources.size());
}

}  // namespace
