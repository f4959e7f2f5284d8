/*
 * Checks how devices are deduced from file paths and from the make and model of samples, with both
 * given as plain strings, so no file is created. Each row of one table goes through
 * identitiesByDeviceKey, which shows the keys, and then through DeviceDetector::classify, whose
 * result must hold the same identities in the same order and turn them into a title, a folder name
 * and a detail text. Small helpers build the expected strings from the DeviceTexts constants, so
 * the rows state which parts are joined and leave the wording to those constants. A last test
 * covers comparing and hashing of results.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DeviceClassification.h"
#include "QuillmereDevices/DeviceDetector.h"
#include "QuillmereDevices/DeviceTexts.h"

namespace Quillmere {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of DeviceIdentity; in the unnamed namespace below it would not be found for that type. The model
// is dereferenced only after the check that it is set.
void PrintTo(const DeviceIdentity& identity, std::ostream* out) {
  *out << "{title \"" << identity.title << "\", evidence \"" << identity.evidence << "\", "
       << (identity.inferred ? "inferred" : "confirmed") << ", model "
       << (identity.modelName ? "\"" + *identity.modelName + "\"" : std::string("none")) << "}";
}
}  // namespace Quillmere

namespace {

using Quillmere::DeviceDetector;
using Quillmere::DeviceIdentity;
using Quillmere::DeviceRecognition;
namespace Texts = Quillmere::DeviceTexts;
using Sample = DeviceDetector::Metadata;

// Makes a std::string of a constant so that it can be joined with +, which the standard library
// long lacked for a string and a string_view.
std::string text(std::string_view value) { return std::string(value); }

// The expected title once a sample names a model. The model goes in as the sample spelled it,
// apart from blanks around it: a sample "Osmo Pocket 3" keeps its lower case although the rules
// match without regard to case.
std::string withModel(std::string_view brandTitle, std::string_view model) {
  return text(brandTitle) + text(Texts::modelSeparator) + text(model);
}

// Takes make and model already joined, because the join itself is under test: one blank stands
// between them even if the make is empty (" ILCE-7M4"), none follows a make without a model
// ("Canon"), and a make repeated in the model is not removed.
std::string fromMetadata(std::string_view makeAndModel) {
  return text(Texts::metadataEvidencePrefix) + text(makeAndModel);
}

// The mark for titles. Detail lines carry a different one, inferredDetailMark, so the two helpers
// cannot stand in for each other.
std::string markedInferred(std::string_view title) { return text(title) + text(Texts::inferredMark); }

// One line of the detail text, for one device. The title must come in without the title's own
// mark, since the flag adds the one for details; rows with several devices join such lines with a
// line feed and put none at the end.
std::string detailLine(std::string_view title, bool inferred, std::string_view evidence) {
  return text(title) + (inferred ? text(Texts::inferredDetailMark) : "") + text(Texts::detailColon) + text(evidence);
}

// The expected title when more than one device is found. The titles are joined in the order given,
// so a caller lists them by device key and has already marked the inferred ones. With a single
// device the title stands alone, without this prefix.
std::string mixed(std::initializer_list<std::string> titles) {
  std::string joined = text(Texts::mixedDevicesPrefix);
  bool first = true;
  for (const auto& title : titles) {
    if (!first) joined += Texts::mixedDevicesSeparator;
    joined += title;
    first = false;
  }
  return joined;
}

// A device the metadata named, and one deduced from naming.
DeviceIdentity confirmed(std::string title, std::string evidence, std::optional<std::string> model = std::nullopt) {
  // The values fill the members by position: title, evidence, inferred, model.
  // DroneCameraCodeIsInferred spells its identity out instead, because it is inferred and yet has
  // a model, which neither this helper nor byNaming yields.
  return {std::move(title), std::move(evidence), false, std::move(model)};
}

// Names of files and folders tell a brand at most, so the model stays unset and the identity
// counts as inferred.
DeviceIdentity byNaming(std::string_view title, std::string_view evidence) {
  return {text(title), text(evidence), true, std::nullopt};
}

// One row: the input in paths and metadata, the rest what must come out. A row without devices
// expects the unrecognized title and detail and an empty folder name.
struct ClassificationCase {
  // Also becomes part of the test's name, so it must be unique and consist of letters, digits and
  // underscores, or GoogleTest refuses the suite.
  std::string name;
  // Matched without regard to case: dcim/100canon/img_0001.jpg counts like its upper-case form.
  // Near misses must give nothing, as GoProNameNeedsAListedExtension shows with a wrong extension,
  // three digits instead of four, a letter among the digits and a folder number of four digits.
  std::vector<std::string> paths;
  // Order matters. Of two samples with the same key the first stays, so "CANON INC." leaves the
  // evidence "Canon EOS R5" untouched; but a confirmed one replaces an inferred one, as
  // ConfirmedDroneReplacesInferredOne shows. Blanks and line breaks around the values, Unicode
  // ones included, are cut off first, and a sample with nothing left adds no device.
  std::vector<Sample> metadata;
  // Must be listed in ascending key order, for the test compares sequences. A key is the brand's
  // key, followed by "|" and the model if one is known: "canon" or "canon|EOS R5". A keyed model
  // drops the bare "canon", whether that came from a sample or from naming, and a specific dji key
  // drops the generic ones.
  std::vector<std::pair<std::string, DeviceIdentity>> devices;  // device key, identity
  std::string title;
  // Has an order of its own, not that of the keys: the keys canon, gopro, sony give GoPro, Canon,
  // Sony joined by "+". Models and marks are left out, so two models of one brand give its title
  // once. The generic dji row holds a literal because its folder name is not taken from the
  // title's constant.
  std::string folderDevice;
  // One line for each device, in key order like the title, and not in the order of folderDevice.
  std::string detail;
};

// Without it GoogleTest would print a failing row as raw bytes; the name is enough to find it in
// the table.
void PrintTo(const ClassificationCase& testCase, std::ostream* out) { *out << testCase.name; }

// Has to stay above the table: objects at namespace scope are initialized in the order of their
// definitions within a file, and the table copies this string while it is being built.
const std::string canonNamed = markedInferred(Texts::canonTitle);

// Rows that look alike pin down different rules. In FirstMetadataRuleWinsAfterUpperCasing the make
// says sony and the model contains "canon": the result is canon, so make and model are searched
// together and the order of the rules decides, not which word comes first.
// ModelSampleBeatsCanonNaming and MakeWithoutModelIsConfirmedAndKeepsNamingOut differ in whether
// the key gains a model, yet in both the sample ousts the guess from the folder name. A new rule
// for metadata may need a row for its place among the others.
const std::vector<ClassificationCase> classificationCases = {
    {"NothingToGoOn", {}, {}, {}, text(Texts::unrecognizedTitle), "", text(Texts::unrecognizedDetail)},
    {"ModelSampleBeatsCanonNaming",
     {"DCIM/100CANON/IMG_0001.CR3"},
     {{"Canon", "Canon EOS R5"}},
     {{"canon|Canon EOS R5",
       confirmed(withModel(Texts::canonTitle, "Canon EOS R5"), fromMetadata("Canon Canon EOS R5"), "Canon EOS R5")}},
     withModel(Texts::canonTitle, "Canon EOS R5"),
     text(Texts::canonTitle),
     detailLine(withModel(Texts::canonTitle, "Canon EOS R5"), false, fromMetadata("Canon Canon EOS R5"))},
    {"CanonNamingAlone",
     {"DCIM/100CANON/IMG_0001.CR3"},
     {},
     {{"canon", byNaming(Texts::canonTitle, Texts::canonNamingEvidence)}},
     canonNamed,
     text(Texts::canonTitle),
     detailLine(Texts::canonTitle, true, Texts::canonNamingEvidence)},
    {"MakeWithoutModelIsConfirmedAndKeepsNamingOut",
     {"DCIM/100CANON/IMG_0001.CR3"},
     {{"Canon", ""}},
     {{"canon", confirmed(text(Texts::canonTitle), fromMetadata("Canon"))}},
     text(Texts::canonTitle),
     text(Texts::canonTitle),
     detailLine(Texts::canonTitle, false, fromMetadata("Canon"))},
    {"ModelWithoutMakeKeepsTheBlank",
     {},
     {{"", "ILCE-7M4"}},
     {{"sony|ILCE-7M4", confirmed(withModel(Texts::sonyTitle, "ILCE-7M4"), fromMetadata(" ILCE-7M4"), "ILCE-7M4")}},
     withModel(Texts::sonyTitle, "ILCE-7M4"),
     text(Texts::sonyTitle),
     detailLine(withModel(Texts::sonyTitle, "ILCE-7M4"), false, fromMetadata(" ILCE-7M4"))},
    {"DroneCameraCodeIsInferred",
     {},
     {{"DJI", "FC3582"}},
     {{"dji-drone|FC3582",
       {withModel(Texts::djiAerialCameraTitle, "FC3582"), fromMetadata("DJI FC3582"), true, "FC3582"}}},
     markedInferred(withModel(Texts::djiAerialCameraTitle, "FC3582")),
     text(Texts::djiAerialCameraTitle),
     detailLine(withModel(Texts::djiAerialCameraTitle, "FC3582"), true, fromMetadata("DJI FC3582"))},
    {"ConfirmedDroneReplacesInferredOne",
     {},
     {{"DJI", "FC3582"}, {"DJI Mavic", "FC3582"}},
     {{"dji-drone|FC3582",
       confirmed(withModel(Texts::djiDroneTitle, "FC3582"), fromMetadata("DJI Mavic FC3582"), "FC3582")}},
     withModel(Texts::djiDroneTitle, "FC3582"),
     text(Texts::djiDroneTitle),
     detailLine(withModel(Texts::djiDroneTitle, "FC3582"), false, fromMetadata("DJI Mavic FC3582"))},
    {"SpecificDjiDropsGenericNaming",
     {"DCIM/100MEDIA/DJI_0001.MP4"},
     {{"DJI", "OSMO POCKET 3"}},
     {{"dji-pocket|OSMO POCKET 3", confirmed(withModel(Texts::djiPocketTitle, "OSMO POCKET 3"),
                                             fromMetadata("DJI OSMO POCKET 3"), "OSMO POCKET 3")}},
     withModel(Texts::djiPocketTitle, "OSMO POCKET 3"),
     text(Texts::djiPocketTitle),
     detailLine(withModel(Texts::djiPocketTitle, "OSMO POCKET 3"), false, fromMetadata("DJI OSMO POCKET 3"))},
    {"SpecificDjiDropsGenericModels",
     {},
     {{"DJI", "XT2"}, {"DJI", "Osmo Pocket 3"}},
     {{"dji-pocket|Osmo Pocket 3", confirmed(withModel(Texts::djiPocketTitle, "Osmo Pocket 3"),
                                             fromMetadata("DJI Osmo Pocket 3"), "Osmo Pocket 3")}},
     withModel(Texts::djiPocketTitle, "Osmo Pocket 3"),
     text(Texts::djiPocketTitle),
     detailLine(withModel(Texts::djiPocketTitle, "Osmo Pocket 3"), false, fromMetadata("DJI Osmo Pocket 3"))},
    {"GenericDjiSampleWithDjiNames",
     {"DCIM/100MEDIA/DJI_0001.MP4", "DCIM/100MEDIA/DJI_0002.JPG"},
     {{"DJI", ""}},
     {{"dji", confirmed(text(Texts::djiUnknownTitle), fromMetadata("DJI"))}},
     text(Texts::djiUnknownTitle),
     "大疆设备",
     detailLine(Texts::djiUnknownTitle, false, fromMetadata("DJI"))},
    {"DjiProductWords",
     {},
     {{"DJI", "Osmo Mobile 6"}, {"DJI", "Mini 4 Pro"}, {"DJI", "Osmo Action 4"}},
     {{"dji-action|Osmo Action 4", confirmed(withModel(Texts::djiActionTitle, "Osmo Action 4"),
                                             fromMetadata("DJI Osmo Action 4"), "Osmo Action 4")},
      {"dji-drone|Mini 4 Pro",
       confirmed(withModel(Texts::djiDroneTitle, "Mini 4 Pro"), fromMetadata("DJI Mini 4 Pro"), "Mini 4 Pro")},
      {"dji-mobile|Osmo Mobile 6", confirmed(withModel(Texts::djiMobileTitle, "Osmo Mobile 6"),
                                             fromMetadata("DJI Osmo Mobile 6"), "Osmo Mobile 6")}},
     mixed({withModel(Texts::djiActionTitle, "Osmo Action 4"), withModel(Texts::djiDroneTitle, "Mini 4 Pro"),
            withModel(Texts::djiMobileTitle, "Osmo Mobile 6")}),
     text(Texts::djiActionTitle) + "+" + text(Texts::djiMobileTitle) + "+" + text(Texts::djiDroneTitle),
     detailLine(withModel(Texts::djiActionTitle, "Osmo Action 4"), false, fromMetadata("DJI Osmo Action 4")) + "\n" +
         detailLine(withModel(Texts::djiDroneTitle, "Mini 4 Pro"), false, fromMetadata("DJI Mini 4 Pro")) + "\n" +
         detailLine(withModel(Texts::djiMobileTitle, "Osmo Mobile 6"), false, fromMetadata("DJI Osmo Mobile 6"))},
    {"PhoneCannotTellAboutStabilizers",
     {},
     {{"Apple", "iPhone 15 Pro"}},
     {{"phone|iPhone 15 Pro",
       confirmed(withModel(Texts::phoneTitle, "iPhone 15 Pro"),
                 fromMetadata("Apple iPhone 15 Pro") + text(Texts::phoneStabilizerCaveat), "iPhone 15 Pro")}},
     withModel(Texts::phoneTitle, "iPhone 15 Pro"),
     text(Texts::phoneTitle),
     detailLine(withModel(Texts::phoneTitle, "iPhone 15 Pro"), false,
                fromMetadata("Apple iPhone 15 Pro") + text(Texts::phoneStabilizerCaveat))},
    {"FirstMetadataRuleWinsAfterUpperCasing",
     {},
     {{"sony", "EF-E canon adapter"}},
     {{"canon|EF-E canon adapter", confirmed(withModel(Texts::canonTitle, "EF-E canon adapter"),
                                             fromMetadata("sony EF-E canon adapter"), "EF-E canon adapter")}},
     withModel(Texts::canonTitle, "EF-E canon adapter"),
     text(Texts::canonTitle),
     detailLine(withModel(Texts::canonTitle, "EF-E canon adapter"), false, fromMetadata("sony EF-E canon adapter"))},
    {"TwoModelsOfOneBrand",
     {},
     {{"Canon", "EOS R5"}, {"Canon", "EOS R6"}},
     {{"canon|EOS R5", confirmed(withModel(Texts::canonTitle, "EOS R5"), fromMetadata("Canon EOS R5"), "EOS R5")},
      {"canon|EOS R6", confirmed(withModel(Texts::canonTitle, "EOS R6"), fromMetadata("Canon EOS R6"), "EOS R6")}},
     mixed({withModel(Texts::canonTitle, "EOS R5"), withModel(Texts::canonTitle, "EOS R6")}),
     text(Texts::canonTitle),
     detailLine(withModel(Texts::canonTitle, "EOS R5"), false, fromMetadata("Canon EOS R5")) + "\n" +
         detailLine(withModel(Texts::canonTitle, "EOS R6"), false, fromMetadata("Canon EOS R6"))},
    {"FirstOfEqualKeysStays",
     {},
     {{"Canon", "EOS R5"}, {"CANON INC.", "EOS R5"}},
     {{"canon|EOS R5", confirmed(withModel(Texts::canonTitle, "EOS R5"), fromMetadata("Canon EOS R5"), "EOS R5")}},
     withModel(Texts::canonTitle, "EOS R5"),
     text(Texts::canonTitle),
     detailLine(withModel(Texts::canonTitle, "EOS R5"), false, fromMetadata("Canon EOS R5"))},
    {"ModelSampleReplacesBareBrand",
     {},
     {{"Canon", ""}, {"Canon", "EOS R5"}},
     {{"canon|EOS R5", confirmed(withModel(Texts::canonTitle, "EOS R5"), fromMetadata("Canon EOS R5"), "EOS R5")}},
     withModel(Texts::canonTitle, "EOS R5"),
     text(Texts::canonTitle),
     detailLine(withModel(Texts::canonTitle, "EOS R5"), false, fromMetadata("Canon EOS R5"))},
    {"GoProFolder",
     {"DCIM/100GOPRO/GX010001.MP4"},
     {},
     {{"gopro", byNaming(Texts::goProTitle, Texts::goProNamingEvidence)}},
     markedInferred(Texts::goProTitle),
     text(Texts::goProTitle),
     detailLine(Texts::goProTitle, true, Texts::goProNamingEvidence)},
    {"GoProChapterName",
     {"GH010001.MP4"},
     {},
     {{"gopro", byNaming(Texts::goProTitle, Texts::goProNamingEvidence)}},
     markedInferred(Texts::goProTitle),
     text(Texts::goProTitle),
     detailLine(Texts::goProTitle, true, Texts::goProNamingEvidence)},
    {"GoProPhotoName",
     {"GOPR0001.JPG"},
     {},
     {{"gopro", byNaming(Texts::goProTitle, Texts::goProNamingEvidence)}},
     markedInferred(Texts::goProTitle),
     text(Texts::goProTitle),
     detailLine(Texts::goProTitle, true, Texts::goProNamingEvidence)},
    {"GoProNameNeedsAListedExtension",
     {"GOPR0001.MOV", "GOPR001.JPG", "GX01000A.MP4", "1000GOPRO/CLIP.MP4"},
     {},
     {},
     text(Texts::unrecognizedTitle),
     "",
     text(Texts::unrecognizedDetail)},
    {"SonyClipFolder",
     {"PRIVATE/M4ROOT/CLIP/C0001.MP4"},
     {},
     {{"sony", byNaming(Texts::sonyTitle, Texts::sonyNamingEvidence)}},
     markedInferred(Texts::sonyTitle),
     text(Texts::sonyTitle),
     detailLine(Texts::sonyTitle, true, Texts::sonyNamingEvidence)},
    {"SonyPhotoFolder",
     {"DCIM/100MSDCF/DSC00001.JPG"},
     {},
     {{"sony", byNaming(Texts::sonyTitle, Texts::sonyNamingEvidence)}},
     markedInferred(Texts::sonyTitle),
     text(Texts::sonyTitle),
     detailLine(Texts::sonyTitle, true, Texts::sonyNamingEvidence)},
    {"Insta360FileWithLowerCaseNames",
     {"dcim/camera01/vid_20240101_120000_00_001.insv"},
     {},
     {{"insta360", byNaming(Texts::insta360Title, Texts::insta360NamingEvidence)}},
     markedInferred(Texts::insta360Title),
     text(Texts::insta360Title),
     detailLine(Texts::insta360Title, true, Texts::insta360NamingEvidence)},
    {"MixedNamedDevices",
     {"DCIM/100GOPRO/GX010001.MP4", "PRIVATE/M4ROOT/CLIP/C0001.MP4", "dcim/100canon/img_0001.jpg"},
     {},
     {{"canon", byNaming(Texts::canonTitle, Texts::canonNamingEvidence)},
      {"gopro", byNaming(Texts::goProTitle, Texts::goProNamingEvidence)},
      {"sony", byNaming(Texts::sonyTitle, Texts::sonyNamingEvidence)}},
     mixed({canonNamed, markedInferred(Texts::goProTitle), markedInferred(Texts::sonyTitle)}),
     text(Texts::goProTitle) + "+" + text(Texts::canonTitle) + "+" + text(Texts::sonyTitle),
     detailLine(Texts::canonTitle, true, Texts::canonNamingEvidence) + "\n" +
         detailLine(Texts::goProTitle, true, Texts::goProNamingEvidence) + "\n" +
         detailLine(Texts::sonyTitle, true, Texts::sonyNamingEvidence)},
    {"BlankSamplesAddNothing",
     {},
     {{"", ""}, {"  ", "\n\t"}, {"\u3000", "\u2028"}},
     {},
     text(Texts::unrecognizedTitle),
     "",
     text(Texts::unrecognizedDetail)},
    {"BlanksAndLineBreaksNeverReachTheResult",
     {},
     {{" \tCanon\n", "\u3000EOS R5\r\n\u00A0"}},
     {{"canon|EOS R5", confirmed(withModel(Texts::canonTitle, "EOS R5"), fromMetadata("Canon EOS R5"), "EOS R5")}},
     withModel(Texts::canonTitle, "EOS R5"),
     text(Texts::canonTitle),
     detailLine(withModel(Texts::canonTitle, "EOS R5"), false, fromMetadata("Canon EOS R5"))},
};

// Adds nothing to its base, which supplies GetParam; TEST_P needs a class of its own to tie the
// table to.
class Classification : public testing::TestWithParam<ClassificationCase> {};

TEST_P(Classification, GivesDevicesAndTexts) {
  const ClassificationCase& testCase = GetParam();
  // The keyed form is checked first, since the recognition below holds identities without their
  // keys and could not show a wrong key.
  const auto byKey = Quillmere::devices::identitiesByDeviceKey(testCase.paths, testCase.metadata);
  // A map's elements have a const key, so the row's pairs are copied into that type to make both
  // sides the same kind of vector. Comparing vectors checks the number and order of the devices as
  // well.
  EXPECT_EQ(std::vector(byKey.begin(), byKey.end()), (std::vector<std::pair<const std::string, DeviceIdentity>>(
                                                         testCase.devices.begin(), testCase.devices.end())));

  const DeviceRecognition recognition = DeviceDetector::classify(testCase.paths, testCase.metadata);
  std::vector<DeviceIdentity> expectedDevices;
  for (const auto& [key, identity] : testCase.devices) expectedDevices.push_back(identity);
  // Dropping the keys must leave the key order intact, because title and detail list the devices
  // in that order.
  EXPECT_EQ(recognition.devices, expectedDevices);
  EXPECT_EQ(recognition.title(), testCase.title);
  EXPECT_EQ(recognition.folderDevice(), testCase.folderDevice);
  EXPECT_EQ(recognition.detail(), testCase.detail);
}

// The generator's result ends the test's name, as in
// EveryRule/Classification.GivesDevicesAndTexts/NothingToGoOn, so that one row can be run by a
// filter that survives reordering of the table.
INSTANTIATE_TEST_SUITE_P(EveryRule, Classification, testing::ValuesIn(classificationCases),
                         [](const testing::TestParamInfo<ClassificationCase>& caseInfo) {
                           return caseInfo.param.name;
                         });

TEST(DeviceRecognition, ComparesAndHashesMemberWise) {
  const DeviceRecognition named = DeviceDetector::classify({"DCIM/100CANON/IMG_0001.CR3"}, {});
  // Gives the same title as the folder name does, but with evidence from metadata and confirmed,
  // so the two results differ although their device titles match.
  const DeviceRecognition sampled = DeviceDetector::classify({}, {{"Canon", ""}});
  DeviceRecognition sameAsNamed;
  // Built by hand and not by a second classify call, so equality rests on the members and not on
  // where the object came from.
  sameAsNamed.devices.push_back(byNaming(Texts::canonTitle, Texts::canonNamingEvidence));

  EXPECT_EQ(named, sameAsNamed);
  // Equal objects must hash alike for use in unordered containers. Nothing is asked of the hashes
  // of unequal ones, which may collide.
  EXPECT_EQ(std::hash<DeviceRecognition>{}(named), std::hash<DeviceRecognition>{}(sameAsNamed));
  EXPECT_NE(named, sampled);
  DeviceRecognition otherFlag = sameAsNamed;
  // Differs from the original in this flag alone, so the check fails if comparison leaves inferred
  // out; the pair above differs in its evidence too and could not show that.
  otherFlag.devices[0].inferred = false;
  EXPECT_NE(named, otherFlag);
}

}  // namespace
