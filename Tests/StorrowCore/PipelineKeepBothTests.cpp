// Keep-both names a copy "_副本" + n beside a different file, counting from the planned name
// so that suffixes never stack, and refuses to rename files whose names bind them to a clip
// or sequence (time-lapse frames, proxies, panorama frames, RED clips and their sidecars).
#include <gtest/gtest.h>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

// Runs whole copy jobs onto one disk under the keep-both policy and judges them by their records,
// the folder listing and the bytes on disk. Both tests put files in the target folder first, keep
// a copy of their content, run the job and compare, so a run that wrote over an existing file
// would show. One follows the search for a name that is free or already holds the clip. The other
// lets a first job choose the target path, alters the file there and runs the same job again.
class PipelineKeepBoth : public PipelineFixture {
 protected:
  CopyConfiguration keepBoth(bool mediaOnly = true) const {
    CopyConfiguration job = configuration({disk1});
    job.conflictPolicy = ConflictPolicy::keepBoth;
    job.mediaOnly = mediaOnly;
    return job;
  }

  // Every name in `folder`, sorted.
  static std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PipelineKeepBoth, CandidatesCountFromThePlannedNameAndStopAtAnIdenticalOne) {
  // A different file has the card clip's 3000 bytes, so only its content tells it apart; otherSize
  // is one byte longer; identical shares both length and seed with the clip.
  enum class Existing { different, otherSize, identical };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, Existing>> existing;  // in the target folder
    std::string expected;                                    // action and name of the record
  };
  // In the fourth row the planned name and _副本1 both hold other content, and _副本2 matches the
  // clip, so the search ends there with a skip instead of going on to _副本3.
  const Case cases[] = {
      {"a different file", {{"A001.MOV", Existing::different}}, "copied A001_副本1.MOV"},
      {"a different _副本1 too",
       {{"A001.MOV", Existing::different}, {"A001_副本1.MOV", Existing::different}},
       "copied A001_副本2.MOV"},
      {"an identical _副本1",
       {{"A001.MOV", Existing::different}, {"A001_副本1.MOV", Existing::identical}},
       "skipped A001_副本1.MOV"},
      {"an identical _副本2 after a different _副本1",
       {{"A001.MOV", Existing::different},
        {"A001_副本1.MOV", Existing::different},
        {"A001_副本2.MOV", Existing::identical}},
       "skipped A001_副本2.MOV"},
      {"a _副本1 of another size",
       {{"A001.MOV", Existing::otherSize}, {"A001_副本1.MOV", Existing::otherSize}},
       "copied A001_副本2.MOV"},
  };
  TestSupport::writePatternFile(card / "A001.MOV", 3000, 8);
  const fs::path folder = disk1 / "视频";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from an empty target folder, or the copies of the row before would take part
    // in the search.
    fs::remove_all(folder);
    std::map<std::string, std::string> before;
    // Raised before each use, so the files that must differ get seeds 21, 22 and so on, distinct
    // from each other and from the clip's 8.
    unsigned seed = 20;
    for (const auto& [name, kind] : c.existing) {
      if (kind == Existing::identical)
        TestSupport::writePatternFile(folder / name, 3000, 8);
      else
        TestSupport::writePatternFile(folder / name, kind == Existing::otherSize ? 3001 : 3000, ++seed);
      before[name] = TestSupport::readFile(folder / name);
    }
    RunLog log;
    runJob(keepBoth(), log);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(
        std::string(rawValue(log.records[0].action)) + " " + fs::path(log.records[0].destination).filename().string(),
        c.expected);
    EXPECT_EQ(fs::path(log.records[0].destination).parent_path(), folder);
    for (const auto& [name, content] : before)
      EXPECT_TRUE(TestSupport::readFile(folder / name) == content) << name << " was changed";
    // Holds for skipped rows too: the file a record names must carry the clip's bytes even when
    // the job wrote nothing.
    EXPECT_TRUE(sameBytes(log.records[0].destination, card / "A001.MOV"));
    for (const auto& name : namesIn(folder)) EXPECT_EQ(name.find("_副本1_副本"), std::string::npos) << name;
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
  }
}

TEST_F(PipelineKeepBoth, NameBoundFilesMeetingADifferentFileStopTheJobUnrenamed) {
  struct Case {
    const char* name;
    std::string file;  // below the card
    bool mediaOnly;
  };
  const Case cases[] = {
      {"time-lapse frame", "DCIM/TIMELAPSE_01/G0001.JPG", true},
      {"proxy", "DCIM/Proxy/C0001.MP4", true},
      {"panorama frame", "DCIM/PANORAMA/001/P0001.JPG", true},
      {"file of a RED clip", "A001.RDC/A001_001.R3D", true},
      {"sidecar in a time-lapse folder", "DCIM/TIMELAPSE_01/G0001.XMP", false},
      {"sidecar in a proxy folder", "DCIM/Proxy/C0001.XML", false},
      {"sidecar in a time-lapse folder named in Chinese", "DCIM/延时摄影/G0001.XMP", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The card is emptied as well, so the row's file is the only one a job can find and exactly
    // one record is expected.
    fs::remove_all(card);
    fs::remove_all(disk1);
    fs::create_directories(disk1);
    TestSupport::writePatternFile(card / c.file, 500, 1);
    RunLog first;
    // This run meets an empty disk and shows where the file belongs, so the test need not work out
    // the target folder itself.
    runJob(keepBoth(c.mediaOnly), first);
    ASSERT_EQ(first.records.size(), 1u);
    const fs::path target = first.records[0].destination;
    flipByte(target, 0);  // now a different file of that name
    const std::string other = TestSupport::readFile(target);

    RunLog log;
    const StorrowError error = errorOf([&] { runJob(keepBoth(c.mediaOnly), log); });
    // The whole error is compared, including the target's path between the two texts, so a stop
    // for another reason or at another file fails.
    EXPECT_EQ(error, StorrowError::invalidConfiguration(std::string(texts::sequenceConflictPrefix) + target.string() +
                                                        std::string(texts::sequenceConflictSuffix)));
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{target.filename().string()})
        << "no copy under another name";
    EXPECT_TRUE(TestSupport::readFile(target) == other) << "the other file stays as it was";
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
  }
}

}  // namespace
