// The tolerant reader of "history.json" and the entries' JSON form.
#include <QString>

#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "Model/HistoryEntry.h"
#include "Model/Identifiers.h"
#include "StorrowCore/CopyJson.h"
#include "StorrowCore/JsonCoding.h"
#include "StorrowCore/Uuid.h"

using namespace Quillmere;
using StorrowCore::Json;

namespace {

HistoryEntry read(const char* text) { return historyEntryFromJson(StorrowCore::json::parse(text)); }

TEST(HistoryEntryReading, EveryMissingKeyGetsItsFallback) {
  auto e = read("{}");
  EXPECT_TRUE(StorrowCore::isUuidText(e.id));
  // A text equal to its own upper-case form has no lower-case letters, so a generated identifier
  // is already in the form the file keeps.
  EXPECT_EQ(e.id, QString::fromStdString(e.id).toUpper().toStdString());
  // Only a bound is checked: two billion seconds are about 63 years, so the fallback must lie
  // before about 1937 and cannot be mistaken for a real copy's date.
  EXPECT_LT(e.date, StorrowCore::dateFromSecondsSince2001(-2'000'000'000.0));  // the distant past
  EXPECT_EQ(e.source, "");
  EXPECT_TRUE(e.targets.empty());
  EXPECT_EQ(e.status, "未知");
  EXPECT_EQ(e.detail, "");
  EXPECT_EQ(e.count, 0);
  EXPECT_EQ(e.bytes, 0);
  EXPECT_FALSE(e.reportPath);
  EXPECT_EQ(e.namespace_, "");
  EXPECT_FALSE(e.configuration);
  EXPECT_FALSE(e.sourceVolumeUUID);
}

// This holds for an entry read alone. Entries read as a list must get repeatable identifiers
// instead, as EveryReadOfOneFileGivesAReplacedIdentifierTheSameValue checks.
TEST(HistoryEntryReading, AnEntryWithoutIdGetsAFreshOneEachTime) { EXPECT_NE(read("{}").id, read("{}").id); }

TEST(HistoryEntryReading, AnIdentifierInAnyOtherFormIsReplacedAndTheEntryKept) {
  const std::string canonical = "2B1D2C0A-9E0B-4C59-8B1A-2F7E5D9C1A00";
  // The form has to match from end to end: the canonical text in lower case is replaced, and so is
  // one with a line break or a path in front or behind, though a valid identifier is inside it.
  for (const std::string& id :
       {std::string(""), std::string("H-a"), std::string("2b1d2c0a-9e0b-4c59-8b1a-2f7e5d9c1a00"), canonical + "\nX",
        "../" + canonical, std::string("a/b")}) {
    SCOPED_TRACE(id);
    auto e = historyEntryFromJson(Json{{"id", id}, {"status", "已完成"}, {"count", 2}});
    EXPECT_NE(e.id, id);
    EXPECT_TRUE(StorrowCore::isUuidText(e.id));
    EXPECT_EQ(e.id, QString::fromStdString(e.id).toUpper().toStdString());
    EXPECT_EQ(e.status, "已完成");
    EXPECT_EQ(e.count, 2);
  }
  EXPECT_EQ(historyEntryFromJson(Json{{"id", canonical}}).id, canonical);
}

// The model and the state writer's copy read one file each on their own: an entry without an
// identifier of its own must come out of both under the same one, or a later change to it
// would be kept by the one and lost by the other.
TEST(HistoryEntryReading, EveryReadOfOneFileGivesAReplacedIdentifierTheSameValue) {
  // Places 0 and 2 hold the same entry with an unusable identifier, place 1 has none, and place 3
  // has a canonical one that must stay. Replacements must be repeatable and still differ between
  // the two equal entries.
  const auto file =
      StorrowCore::json::parse(R"([{"id":"D","status":"已完成"},{"status":"失败"},{"id":"D","status":"已完成"},)"
                               R"({"id":"2B1D2C0A-9E0B-4C59-8B1A-2F7E5D9C1A00"}])");
  const auto first = historyFromJson(file);
  const auto second = historyFromJson(file);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first, second);
  std::set<std::string> ids;
  for (const auto& e : first) {
    EXPECT_TRUE(isCanonicalIdentifier(e.id)) << e.id;
    // The set drops duplicates, so a size of four proves that no two entries share an identifier.
    ids.insert(e.id);
  }
  EXPECT_EQ(ids.size(), 4u) << "two equal entries at different places keep different identifiers";
  EXPECT_EQ(first[3].id, "2B1D2C0A-9E0B-4C59-8B1A-2F7E5D9C1A00");
}

TEST(HistoryEntryReading, NamespaceFallsBackToTheSourceFolderName) {
  EXPECT_EQ(read(R"({"source":"/media/alice/EOS_DIGITAL"})").namespace_, "EOS_DIGITAL");
  // The slash at the end must not yield an empty last component as the name.
  EXPECT_EQ(read(R"({"source":"/media/alice/EOS_DIGITAL/"})").namespace_, "EOS_DIGITAL");
  EXPECT_EQ(read(R"({"source":"/media/A","namespace":"2024.05.01/A"})").namespace_, "2024.05.01/A");
}

TEST(HistoryEntryReading, AWrongTypeFailsTheEntryAndTheWholeFile) {
  // Nothing is converted: "3" is not read as 3, and 1.5 is not cut to 1. The configuration fails
  // because its other keys are missing; the fallbacks for missing keys apply to the entry's own
  // fields, not inside it.
  for (const char* text : {R"({"count":"3"})", R"({"count":1.5})", R"({"date":"today"})", R"({"targets":"/a"})",
                           R"({"configuration":{"source":"file:///a"}})", R"({"sourceVolumeUUID":7})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(read(text), StorrowCore::JsonDecodeError);
  }
  // Entry A is fine by itself, but one bad entry fails the whole list, so a damaged file is never
  // read as a shorter history.
  auto file = StorrowCore::json::parse(R"([{"id":"A"},{"id":"B","bytes":false}])");
  EXPECT_THROW(historyFromJson(file), StorrowCore::JsonDecodeError);
  EXPECT_THROW(historyFromJson(Json::object()), StorrowCore::JsonDecodeError);
}

TEST(HistoryEntryWriting, EveryFieldSurvivesARoundTripAndAbsentOnesAreLeftOut) {
  HistoryEntry e;
  e.id = "2B1D2C0A-9E0B-4C59-8B1A-2F7E5D9C1A00";
  // A quarter second is exact in binary, so the date can be compared for equality after passing
  // through text.
  e.date = StorrowCore::dateFromSecondsSince2001(736000000.25);
  e.source = "/media/alice/SD 卡";
  e.targets = {"/mnt/a", "/mnt/b"};
  e.status = "已完成";
  e.detail = "done";
  e.count = 12;
  // 1,099,511,627,776 does not fit in 32 bits, so a narrower integer on the way would show.
  e.bytes = 1LL << 40;
  e.namespace_ = "2024.05.01/SD 卡";
  Json bare = toJson(e);
  // An unset optional leaves its key out altogether; it is not written as null.
  for (const char* key : {"reportPath", "configuration", "sourceVolumeUUID"}) EXPECT_FALSE(bare.contains(key)) << key;
  EXPECT_EQ(historyEntryFromJson(StorrowCore::json::parse(bare.dump())), e);

  e.reportPath = "/state/Reports/X/report.json";
  e.sourceVolumeUUID = "1234-ABCD";
  StorrowCore::CopyConfiguration c;
  c.source = "/media/alice/SD 卡";
  c.destinations = {"/mnt/a"};
  c.relativeFolder = "x";
  c.compactTimelapseFolders = true;
  e.configuration = c;
  // The same entry twice must come back twice: a canonical identifier is kept even when it
  // repeats, and reading does not merge entries.
  auto list = historyFromJson(StorrowCore::json::parse(historyToJson({e, e}).dump()));
  EXPECT_EQ(list, (std::vector<HistoryEntry>{e, e}));
}

// The file's bytes are read entry by entry on a few threads, with a configuration decoded once
// per distinct text: the result must be the whole document's, entry for entry and failure for
// failure.
std::optional<std::vector<HistoryEntry>> readWhole(const std::string& text) {
  // Failure becomes an empty result so that the two readers can be compared in one expectation.
  // Only JsonDecodeError counts as a failure; another exception fails the test.
  try {
    return historyFromJson(StorrowCore::json::parse(text));
  } catch (const StorrowCore::JsonDecodeError&) {
    return std::nullopt;
  }
}

std::optional<std::vector<HistoryEntry>> readByEntries(const std::string& text) {
  try {
    return historyFromText(text);
  } catch (const StorrowCore::JsonDecodeError&) {
    return std::nullopt;
  }
}

// Long enough for several threads: configurations shared by many entries, one that differs
// from them only in its destinations' order, entries without one or without an identifier.
Json longSharedHistory() {
  Json file = Json::array();
  for (int i = 0; i < 1500; ++i) {
    StorrowCore::CopyConfiguration c;
    // Three sources give three distinct configurations for nearly all entries, so a decoded one is
    // reused hundreds of times.
    c.source = "/media/crew/CARD_" + std::to_string(i % 3);
    c.destinations = {"/mnt/a", "/mnt/b"};
    // Entry 700 has source CARD_1 (700 % 3 is 1) like many others and differs only in the order of
    // its destinations. Reuse that ignored the order would give it the wrong configuration.
    if (i == 700) c.destinations = {"/mnt/b", "/mnt/a"};
    c.relativeFolder = "Feature";
    c.templateValues = std::map<std::string, std::string>{{"camera", "A"}};
    HistoryEntry e;
    // The text is 36 characters plus the terminator. Entry 700 gets
    // 000002BC-1111-4222-8333-000000000000, which is canonical because %08X writes capitals.
    char id[40];
    std::snprintf(id, sizeof id, "%08X-1111-4222-8333-000000000000", i);
    e.id = id;
    e.source = c.source.string();
    e.status = "已完成";
    // Entries 5, 102, 199 and so on have no configuration and must not inherit a neighbour's.
    if (i % 97 != 5) e.configuration = c;
    Json entry = toJson(e);
    // Entries 7, 218, 429 and so on lose their identifier, so the replacement must come out the
    // same whichever way the file is read.
    if (i % 211 == 7) entry.erase("id");
    file.push_back(entry);
  }
  return file;
}

TEST(HistoryEntryReading, TheFilesBytesReadEntryByEntryGiveTheWholeDocumentsHistory) {
  const Json shared = longSharedHistory();
  auto withLast = [&](const std::string& last) {
    std::string text = shared.dump();
    // Takes off the closing bracket so that one more entry can be added as raw text, including
    // text that a JSON object could not hold, such as a repeated key or a syntax error.
    text.pop_back();
    return text + "," + last + "]";
  };
  // Entry 0 does carry a configuration, since 0 % 97 is not 5. Its text is written by the same
  // encoder, so the rows below repeat a configuration that other entries share.
  const std::string configuration = StorrowCore::toJson(*historyFromJson(shared)[0].configuration).dump();
  struct Row {
    const char* what;
    std::string text;
    // States the expected outcome separately, because two readers that both failed by mistake
    // would still agree.
    bool decodes;
  } rows[] = {
      {"a long file", shared.dump(), true},
      {"a long file with spaces", shared.dump(1), true},
      {"with a byte order mark", "\xEF\xBB\xBF" + shared.dump(), true},
      {"a short file", R"([{"id":"D","status":"已完成"},{"status":"失败"},{}])", true},
      {"an empty file", " [ ] ", true},
      {"a configuration written twice, the first one shared",
       withLast(R"({"configuration":)" + configuration +
                R"(,"configuration":{"source":"file:///x","destinations":[],)"
                R"("relativeFolder":"","mediaOnly":true,"keepParents":true,"categorize":false,"verify":"sha256"}})"),
       true},
      {"a configuration under an escaped key",
       withLast(R"({"configuration":)" + configuration + R"(,"\u0063onfiguration":null})"), true},
      {"a shared configuration in a wrong place", withLast(R"({"configuration":)" + configuration + R"(,"count":"3"})"),
       false},
      {"a broken last entry", withLast(R"({"id":"B","bytes":false})"), false},
      {"a syntax error in the last entry", withLast(R"({"id":"B",})"), false},
      {"a trailing comma", withLast("{}").insert(shared.dump().size() + 2, ","), false},
      {"not an array", R"({"id":"D"})", false},
      {"a NUL after an entry", std::string("[{},{}\0\0,{}]", 12), false},
      {"a NUL after the file", std::string("[{}]\0x", 6), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto whole = readWhole(row.text);
    ASSERT_EQ(whole.has_value(), row.decodes);
    EXPECT_EQ(readByEntries(row.text), whole);
  }
}

}  // namespace
