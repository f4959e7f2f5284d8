/*
 * Runs the folder and file name templates over tables of inputs, where a row holds either the
 * exact text expected or the kind and payload of the error. expectOutcome turns a row into checks,
 * and the parameterised suites make each row a test of its own. Folder rows share one fixed moment
 * and one time zone, because {date} is written in local time. That zone lives in the process
 * environment, so the tests that need it set it for their own scope and restore it on leaving.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "EngineTexts.h"
#include "StorrowCore/StorrowError.h"
#include "StorrowCore/StorrowTemplate.h"

using StorrowCore::Date;
using StorrowCore::StorrowError;
using StorrowCore::StorrowTemplate;
namespace texts = StorrowCore::engine::texts;

namespace {

using Values = std::map<std::string, std::string>;

// 2024-04-30 20:30 UTC: already 1 May east of Greenwich (UTC+8), still 30 April west of it.
const Date kJobDate =
    std::chrono::sys_days{std::chrono::year{2024} / 4 / 30} + std::chrono::hours{20} + std::chrono::minutes{30};

// Sets the process's time zone for one test and puts the previous one back.
class LocalTimeZone {
 public:
  explicit LocalTimeZone(const char* zone) {
    // The old value is copied before setenv runs, since the pointer from getenv may no longer hold
    // it afterwards.
    if (const char* old = getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    // The C library keeps its own reading of TZ, and localtime_r need not look at the variable
    // again, so tzset makes the change take effect.
    tzset();
  }
  // An unset TZ and an empty one select different zones, so a variable that was absent is removed
  // again, not set to "". The scopes must nest, because each object restores what it found.
  ~LocalTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // A copy would restore the zone a second time, perhaps while another object's zone is in force.
  LocalTimeZone(const LocalTimeZone&) = delete;
  LocalTimeZone& operator=(const LocalTimeZone&) = delete;

 private:
  // Empty when TZ was not set before.
  std::optional<std::string> previous_;
};

// Holds one of two outcomes: with a result, kind and payload are not looked at; without one, the
// call must throw and both must match.
struct Expected {
  std::optional<std::string> result;
  StorrowError::Kind kind = StorrowError::Kind::io;
  std::string payload;  // the error's payload when result is absent
};

Expected gives(std::string result) { return {std::move(result), {}, {}}; }
Expected fails(StorrowError::Kind kind, std::string payload) { return {std::nullopt, kind, std::move(payload)}; }
// For this kind the payload is the whole message, so it is built as the fixed text followed by the
// template.
Expected unsupported(const std::string& templateText) {
  return fails(StorrowError::Kind::invalidConfiguration, std::string(texts::unsupportedPlaceholder) + templateText);
}

// Takes the call as a function so that it runs inside the try block. Errors of other types pass
// through and fail the test in the framework. A fatal assertion returns from this function only,
// which is why it returns void.
template <typename Render>
void expectOutcome(const Expected& expected, Render render) {
  try {
    std::string result = render();
    // Has to be fatal: the next check dereferences the result, which is empty when a failure was
    // expected.
    ASSERT_TRUE(expected.result.has_value()) << "rendered \"" << result << "\" instead of failing";
    EXPECT_EQ(result, *expected.result);
  } catch (const StorrowError& error) {
    ASSERT_FALSE(expected.result.has_value()) << "failed: " << error.errorDescription();
    EXPECT_EQ(error.kind(), expected.kind) << error.errorDescription();
    EXPECT_EQ(error.payload(), expected.payload);
  }
}

struct FolderCase {
  const char* name;
  std::string templateText;
  Values values;
  std::string source;
  Expected expected;
};

// Both templates stand above the tables that copy them, because objects at namespace scope in one
// file are initialised in the order they are defined.
const std::string kDefaultTemplate = "{date}/{project}/{camera}/{card}/{source}";
// Here fixed text stands directly before two placeholders, and it goes away together with an empty
// value. With project 婚礼, card 3 and no camera, 机位 disappears and the result is 2024.05.01婚礼卡号3.
const std::string kLabelTemplate = "{date}{project}机位{camera}卡号{card}";

// Empty levels collapse, so the default template without labels gives 2024.05.01/CARD_A. Known
// values are checked even when the template does not use them: project ".." fails with "{date}",
// while an unknown name and a caller's source are ignored. A bad value is itself the payload; when
// the template is at fault, the payload is the rendered path, as in 2024.05.01/../x. A caller's
// date replaces the computed one even when it is empty. Braces brought in by a used value are
// refused, not expanded again.
const FolderCase kFolderCases[] = {
    {"AllLabels",
     kDefaultTemplate,
     {{"project", "Wedding"}, {"camera", "A"}, {"card", "2"}},
     "/media/CARD_A",
     gives("2024.05.01/Wedding/A/2/CARD_A")},
    {"EmptyCameraLeavesNoLevel",
     kDefaultTemplate,
     {{"project", "Wedding"}, {"card", "2"}},
     "/media/CARD_A",
     gives("2024.05.01/Wedding/2/CARD_A")},
    {"NoLabels", kDefaultTemplate, {}, "/media/CARD_A", gives("2024.05.01/CARD_A")},
    {"EmptyGivenLabels",
     kDefaultTemplate,
     {{"project", ""}, {"camera", ""}, {"card", ""}, {"device", ""}},
     "/media/CARD_A",
     gives("2024.05.01/CARD_A")},
    {"SourceWithTrailingSlash", "{source}", {}, "/media/CARD_A/", gives("CARD_A")},
    {"DeviceLabel", "{device}/{source}", {{"device", "Sony ILCE-7M4"}}, "/media/CARD_A", gives("Sony ILCE-7M4/CARD_A")},
    {"CameraLabelGoesWithEmptyCamera",
     kLabelTemplate,
     {{"project", "婚礼"}, {"card", "3"}},
     "/media/C",
     gives("2024.05.01婚礼卡号3")},
    {"BothLabelsGo", kLabelTemplate, {{"project", "婚礼"}}, "/media/C", gives("2024.05.01婚礼")},
    {"LabelsStayWithValues",
     kLabelTemplate,
     {{"project", "P"}, {"camera", "A"}, {"card", "3"}},
     "/media/C",
     gives("2024.05.01P机位A卡号3")},
    {"CallerSourceIgnored", "{source}", {{"source", "other"}}, "/media/CARD_A", gives("CARD_A")},
    {"UnsafeCallerSourceIgnored", "{source}", {{"source", ".."}}, "/media/CARD_A", gives("CARD_A")},
    {"EmptyCallerDateUsed", "{date}/x", {{"date", ""}}, "/media/C", gives("x")},
    {"CallerDateUsed", "{date}/x", {{"date", "day-one"}}, "/media/C", gives("day-one/x")},
    {"EmptyPlaceholderInTheMiddle", "{date}//{project}", {}, "/media/C", gives("2024.05.01")},
    {"UnknownValuesIgnored", "{date}", {{"weather", "../x"}}, "/media/C", gives("2024.05.01")},
    {"PlaceholderUsedTwice", "{card}-{card}", {{"card", "7"}}, "/media/C", gives("7-7")},

    {"NamesAreCaseSensitive", "{Date}/x", {}, "/media/C", unsupported("{Date}/x")},
    {"PlaceholderOutsideTheSet", "{date}/{weather}", {}, "/media/C", unsupported("{date}/{weather}")},
    {"FileNamePlaceholderInAFolder", "{original}", {}, "/media/C", unsupported("{original}")},
    {"StrayBrace", "{date}/}", {}, "/media/C", unsupported("{date}/}")},
    {"UnclosedBrace", "{date", {}, "/media/C", unsupported("{date")},
    {"BraceFromAValue", "{project}", {{"project", "{x}"}}, "/media/C", unsupported("{project}")},
    {"PlaceholderTextInAValue", "{project}", {{"project", "{date}"}}, "/media/C", unsupported("{project}")},
    {"BraceInTheSourceName", "{source}", {}, "/media/A{1}", unsupported("{source}")},
    // The message names the template after the empty labels were taken out.
    {"MessageAfterLabelRemoval", "{weather}卡号{card}", {}, "/media/C", unsupported("{weather}")},

    {"DotDotProjectUnused", "{date}", {{"project", ".."}}, "/media/C", fails(StorrowError::Kind::unsafePath, "..")},
    {"DotCamera", "{camera}", {{"camera", "."}}, "/media/C", fails(StorrowError::Kind::unsafePath, ".")},
    {"SlashInCard", "{card}", {{"card", "a/b"}}, "/media/C", fails(StorrowError::Kind::unsafePath, "a/b")},
    {"BackslashInDevice", "{device}", {{"device", "a\\b"}}, "/media/C", fails(StorrowError::Kind::unsafePath, "a\\b")},
    {"NulInProject",
     "{project}",
     {{"project", std::string("a\0b", 3)}},
     "/media/C",
     fails(StorrowError::Kind::unsafePath, std::string("a\0b", 3))},
    {"SlashInDate", "{date}", {{"date", "2024/05"}}, "/media/C", fails(StorrowError::Kind::unsafePath, "2024/05")},
    {"RootAsSource", "{date}", {}, "/", fails(StorrowError::Kind::unsafePath, "/")},
    {"AbsoluteTemplate", "/{date}", {}, "/media/C", fails(StorrowError::Kind::unsafePath, "/2024.05.01")},
    {"BackslashInTemplate", "{date}\\x", {}, "/media/C", fails(StorrowError::Kind::unsafePath, "2024.05.01\\x")},
    {"DotDotInTemplate", "{date}/../x", {}, "/media/C", fails(StorrowError::Kind::unsafePath, "2024.05.01/../x")},
    {"DotInTemplate", "./{source}", {}, "/media/C", fails(StorrowError::Kind::unsafePath, "./C")},
    {"EverythingEmpty", "{project}/{camera}", {}, "/media/C", fails(StorrowError::Kind::unsafePath, "")},
    {"EmptyTemplate", "", {}, "/media/C", fails(StorrowError::Kind::unsafePath, "")},
};

// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// FolderCase. Without it, failures would print the row as raw bytes.
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.templateText << " from " << c.source; }

class FolderTemplate : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderTemplate, Renders) {
  // POSIX zone strings count the hours to add to local time to reach UTC, so "CST-8" lies eight
  // hours east. 20:30 UTC on 30 April becomes 04:30 on 1 May, the date the rows expect.
  LocalTimeZone zone("CST-8");
  const FolderCase& c = GetParam();
  expectOutcome(c.expected, [&] { return StorrowTemplate::folder(c.templateText, c.values, c.source, kJobDate); });
}

// The lambda supplies the test's name, which must be unique within the suite and may not contain
// spaces or punctuation. That is why the rows are named in joined words.
INSTANTIATE_TEST_SUITE_P(Cases, FolderTemplate, testing::ValuesIn(kFolderCases),
                         [](const testing::TestParamInfo<FolderCase>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

// The same moment must give different days in different zones. Each block ends before the next
// begins, so its zone is put back first.
TEST(FolderTemplateDate, FollowsTheLocalTimeZone) {
  {
    LocalTimeZone zone("CST-8");
    EXPECT_EQ(StorrowTemplate::folder("{date}", {}, "/media/C", kJobDate), "2024.05.01");
  }
  {
    // Five hours west of UTC the moment is 15:30, still on 30 April.
    LocalTimeZone zone("EST5");
    EXPECT_EQ(StorrowTemplate::folder("{date}", {}, "/media/C", kJobDate), "2024.04.30");
  }
  {
    LocalTimeZone zone("UTC0");
    // Just before midnight stays on its day; the seconds' fraction does not round it over.
    Date lateEvening = std::chrono::sys_days{std::chrono::year{1999} / 12 / 31} + std::chrono::hours{23} +
                       std::chrono::minutes{59} + std::chrono::milliseconds{59999};
    // 59,999 milliseconds after 23:59 is 23:59:59.999, so rounding to the nearest second would
    // turn the result into 2000.01.01.
    EXPECT_EQ(StorrowTemplate::folder("{date}", {}, "/media/C", lateEvening), "1999.12.31");
  }
}

// The original is a whole source path, but only its last component feeds the name.
struct FilenameCase {
  const char* name;
  std::string templateText;
  std::string original;
  std::int64_t sequence;
  Expected expected;
};

// The source's extension is added unless the rendered name already ends in it, ignoring case: for
// A001.MOV, "{original}.mov" stays A001.mov, while "{original}.mp4" becomes A001.mp4.MOV.
// {original} is the name without its last extension, and a leading dot alone starts none, so
// .hidden stays whole. The sequence is padded to at least four digits: 7 gives 0007 and 12345 is
// left as it is. The safety check sees the finished name, so its payload carries the added
// extension, as in A001/x.MOV.
const FilenameCase kFilenameCases[] = {
    {"OriginalAndSequence", "{original}_{sequence}", "/card/DCIM/A001.MOV", 3, gives("A001_0003.MOV")},
    {"OriginalDotExt", "{original}.{ext}", "/card/A001.MOV", 3, gives("A001.MOV")},
    {"OtherCaseOfTheExtensionStays", "{original}.mov", "/card/A001.MOV", 3, gives("A001.mov")},
    {"DifferentExtensionGetsTheSourceOne", "{original}.mp4", "/card/A001.MOV", 3, gives("A001.mp4.MOV")},
    {"SequenceOnly", "{sequence}", "/card/IMG_1234.JPG", 7, gives("0007.JPG")},
    {"LongSequenceKeepsItsDigits", "{sequence}", "/card/IMG_1234.JPG", 12345, gives("12345.JPG")},
    {"NoExtensionNoDot", "{original}_{sequence}", "/card/README", 1, gives("README_0001")},
    {"HiddenNameHasNoExtension", "{original}", "/card/.hidden", 1, gives(".hidden")},
    {"OnlyTheLastExtension", "{original}", "/card/clip.tar.gz", 1, gives("clip.tar.gz")},
    {"ChineseName", "{sequence}-{original}", "/card/婚礼 01.jpg", 2, gives("0002-婚礼 01.jpg")},
    {"ExtensionCaseBeyondAscii", "{original}.ävi", "/card/clip.ÄVI", 1, gives("clip.ävi")},
    {"FixedText", "shot", "/card/A001.MOV", 1, gives("shot.MOV")},

    {"SlashFromTheTemplate", "{original}/x", "/card/A001.MOV", 1, fails(StorrowError::Kind::unsafePath, "A001/x.MOV")},
    {"BackslashFromTheTemplate", "{original}\\x", "/card/A001.MOV", 1,
     fails(StorrowError::Kind::unsafePath, "A001\\x.MOV")},
    {"DotDotName", "..", "/card/README", 1, fails(StorrowError::Kind::unsafePath, "..")},
    {"EmptyName", "{ext}", "/card/README", 1, fails(StorrowError::Kind::unsafePath, "")},
    {"BraceInTheSourceName", "{original}_{sequence}", "/card/A{1}.MOV", 1, unsupported("{original}_{sequence}")},
    {"FolderPlaceholderInAFileName", "{date}_{original}", "/card/A001.MOV", 1, unsupported("{date}_{original}")},
    {"NamesAreCaseSensitive", "{Original}", "/card/A001.MOV", 1, unsupported("{Original}")},
};

void PrintTo(const FilenameCase& c, std::ostream* out) {
  *out << c.templateText << " for " << c.original << " #" << c.sequence;
}

class FilenameTemplate : public testing::TestWithParam<FilenameCase> {};

// No time zone is set here, because file names take no date: {date} is unsupported in them.
TEST_P(FilenameTemplate, Renders) {
  const FilenameCase& c = GetParam();
  expectOutcome(c.expected, [&] { return StorrowTemplate::filename(c.templateText, c.original, c.sequence); });
}

INSTANTIATE_TEST_SUITE_P(Cases, FilenameTemplate, testing::ValuesIn(kFilenameCases),
                         [](const testing::TestParamInfo<FilenameCase>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

TEST(FilenameTemplateBrace, UnusedBraceNameDoesNotFail) {
  // The name's brace only matters where the name is put into the result.
  EXPECT_EQ(StorrowTemplate::filename("{sequence}", "/card/A{1}.MOV", 4), "0004.MOV");
}

}  // namespace
