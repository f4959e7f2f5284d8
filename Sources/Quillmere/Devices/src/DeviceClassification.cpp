/*
 * Decides which camera, drone or phone brands wrote a set of files. Metadata samples give
 * identities that are mostly confirmed and may carry a model, while path naming rules give
 * inferred identities without one. Both feed one map whose keys are a brand key, or brand key, "|"
 * and model, and whose add rules settle duplicates and conflicts. Once everything is in, generic
 * DJI entries give way to specific ones, and the map's key order becomes the order of the
 * recognised devices.
 */
#include "DeviceClassification.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "QuillmereDevices/DeviceTexts.h"
#include "UnicodeText.h"

namespace Quillmere::devices {
namespace {

namespace Texts = DeviceTexts;

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

bool containsAny(std::string_view text, std::initializer_list<std::string_view> words) {
  for (const auto word : words) {
    if (contains(text, word)) return true;
  }
  return false;
}

bool isOneOf(std::string_view text, std::initializer_list<std::string_view> words) {
  for (const auto word : words) {
    if (text == word) return true;
  }
  return false;
}

// True for an empty text as well; the callers here pass slices whose length they have already
// checked.
bool isAsciiDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// ^[0-9]{3}<suffix>$
bool isThreeDigitsThen(std::string_view component, std::string_view suffix) {
  // The size test comes first so that both substr calls stay in range. "100CANON" has 3 + 5
  // characters and matches; "100CANON2" does not.
  return component.size() == 3 + suffix.size() && isAsciiDigits(component.substr(0, 3)) &&
         component.substr(3) == suffix;
}

// ^<prefix>[0-9]{digits}\.
bool startsWithNumbered(std::string_view name, std::string_view prefix, std::size_t digits) {
  // The strict size comparison guarantees that a character follows the digits. For "GH010123.MP4"
  // with prefix "GH" and 6 digits, that is index 8, the dot.
  return name.size() > prefix.size() + digits && name.starts_with(prefix) &&
         isAsciiDigits(name.substr(prefix.size(), digits)) && name[prefix.size() + digits] == '.';
}

// ^(GOPR[0-9]{4}|G[HXPL][0-9]{6})\.
bool isGoProChapterName(std::string_view name) {
  return startsWithNumbered(name, "GOPR", 4) || startsWithNumbered(name, "GH", 6) ||
         startsWithNumbered(name, "GX", 6) || startsWithNumbered(name, "GP", 6) || startsWithNumbered(name, "GL", 6);
}

// The upper-cased path in the pieces the naming rules look at.
struct PathNames {
  // Owns the characters that every view below refers to, so it must not change after construction,
  // and no view may outlive this object.
  std::string upper;
  std::vector<std::string_view> components;  // folder names and the file name, no empty ones
  std::string_view name;                     // the last component
  std::string_view extension;                // after the last "." of the last component

  PathNames(const PathNames&) = delete;  // the views point into `upper`
  PathNames& operator=(const PathNames&) = delete;

  explicit PathNames(std::string_view path) : upper(upperCased(path)) {
    const std::string_view text = upper;
    std::size_t start = 0;
    // Leading, trailing and doubled slashes yield no component. Without a further slash the end of
    // the text serves as one, and start then moves past it and ends the loop.
    while (start <= text.size()) {
      const std::size_t slash = std::min(text.find('/', start), text.size());
      if (slash > start) components.push_back(text.substr(start, slash - start));
      start = slash + 1;
    }
    if (!components.empty()) name = components.back();
    // A name without a dot leaves the extension empty, so it matches no extension rule; dots in
    // folder names play no part.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) extension = name.substr(dot + 1);
  }

  bool anyComponent(bool (*test)(std::string_view, std::string_view), std::string_view suffix) const {
    for (const auto component : components) {
      if (test(component, suffix)) return true;
    }
    return false;
  }
};

// Collects identities so that a brand has either one bare entry, such as "canon", or one entry per
// model, such as "canon|EOS R5", but never both.
class IdentityMap {
 public:
  // Stores one identity under its device key. An identity with a model name replaces the
  // brand's bare entry; a bare one never joins a brand that already has model entries; among
  // equal keys the first stays unless a confirmed identity meets an inferred one.
  void add(std::string_view brandKey, std::string title, std::string evidence, bool inferred,
           const std::optional<std::string>& modelName) {
    std::string key(brandKey);
    if (modelName) {
      // The bare entry goes even if it was confirmed, because the entry with a model says more
      // about the same brand.
      byKey_.erase(key);
      key += '|';
      key += *modelName;
    } else if (hasKeyStartingWith(key + '|')) {
      return;
    }
    DeviceIdentity identity{std::move(title), std::move(evidence), inferred, modelName};
    const auto existing = byKey_.find(key);
    if (existing == byKey_.end()) {
      byKey_.emplace(std::move(key), std::move(identity));
    } else if (existing->second.inferred && !inferred) {
      // A sample "DJI" / "FC3170" is stored as inferred under "dji-drone|FC3170"; a later "DJI
      // Mavic" / "FC3170" has the same key but is confirmed, so its title and evidence take over.
      existing->second = std::move(identity);
    }
  }

  // A specific DJI product makes the generic "type unknown" DJI identities redundant.
  void dropGenericDjiWhenSpecificKnown() {
    // The hyphen matters: "dji-" matches product keys such as "dji-pocket|...", but neither "dji"
    // nor "dji|...". An inferred drone entry counts as specific too.
    if (!hasKeyStartingWith("dji-")) return;
    byKey_.erase("dji");
    for (auto it = byKey_.begin(); it != byKey_.end();) {
      it = it->first.starts_with("dji|") ? byKey_.erase(it) : std::next(it);
    }
  }

  std::map<std::string, DeviceIdentity> take() && { return std::move(byKey_); }

 private:
  bool hasKeyStartingWith(const std::string& prefix) const {
    // In sorted order, keys sharing a prefix are adjacent and start at its lower bound, so
    // checking that one key is enough.
    const auto it = byKey_.lower_bound(prefix);
    return it != byKey_.end() && it->first.starts_with(prefix);
  }

  std::map<std::string, DeviceIdentity> byKey_;
};

// Adds at most one identity, since the first matching branch wins; a sample that names no known
// brand adds nothing.
void classifySample(const DeviceDetector::Metadata& sample, IdentityMap& identities) {
  const std::string make = trimmedWhitespaceAndNewlines(sample.make);
  const std::string model = trimmedWhitespaceAndNewlines(sample.model);
  const std::optional<std::string> modelName = model.empty() ? std::nullopt : std::optional<std::string>(model);
  // Joining maker and model lets a phrase span both: "DJI" and "Mini 3 Pro" become "DJI MINI 3
  // PRO", which the "DJI MINI" test below finds.
  const std::string makerModel = upperCased(make + " " + model);
  // Trimming removes the space left at the end when the model is empty.
  const std::string evidence = trimmedSpacesAndTabs(std::string(Texts::metadataEvidencePrefix) + make + " " + model);

  const auto add = [&](std::string_view brandKey, std::string_view brandTitle, std::string sampleEvidence,
                       bool inferred) {
    std::string title(brandTitle);
    if (!model.empty()) {
      title += Texts::modelSeparator;
      title += model;
    }
    identities.add(brandKey, std::move(title), std::move(sampleEvidence), inferred, modelName);
  };

  if (contains(makerModel, "CANON")) {
    add("canon", Texts::canonTitle, evidence, false);
  } else if (containsAny(makerModel, {"SONY", "ILCE-", "ILME-"})) {
    add("sony", Texts::sonyTitle, evidence, false);
  } else if (contains(makerModel, "GOPRO")) {
    add("gopro", Texts::goProTitle, evidence, false);
  } else if (contains(makerModel, "INSTA360")) {
    add("insta360", Texts::insta360Title, evidence, false);
  } else if (containsAny(makerModel, {"DJI", "OSMO"})) {
    // Product words are tested before the drone names and the FC code, so the generic DJI entry is
    // reached only when none of them matches.
    if (contains(makerModel, "POCKET")) {
      add("dji-pocket", Texts::djiPocketTitle, evidence, false);
    } else if (contains(makerModel, "ACTION")) {
      add("dji-action", Texts::djiActionTitle, evidence, false);
    } else if (contains(makerModel, "MOBILE")) {
      add("dji-mobile", Texts::djiMobileTitle, evidence, false);
    } else if (containsAny(makerModel, {"MAVIC", "PHANTOM", "INSPIRE", "MATRICE", "AVATA", "DJI MINI", "DJI AIR",
                                        "DJI FLIP", "DJI NEO"})) {
      add("dji-drone", Texts::djiDroneTitle, evidence, false);
    } else if (upperCased(model).starts_with("FC")) {
      // FCxxxx is the camera code of a drone: a guess from the code, so inferred.
      add("dji-drone", Texts::djiAerialCameraTitle, evidence, true);
    } else {
      add("dji", Texts::djiUnknownTitle, evidence, false);
    }
  } else if (containsAny(makerModel, {"APPLE", "IPHONE"})) {
    add("phone", Texts::phoneTitle, evidence + std::string(Texts::phoneStabilizerCaveat), false);
  }
}

// The rules are independent, so one path can add several brands: "100CANON/A.ARW" gives both Canon
// and Sony.
void classifyPath(std::string_view path, IdentityMap& identities) {
  const PathNames names(path);
  const auto add = [&](std::string_view brandKey, std::string_view title, std::string_view evidence) {
    // Rule entries are inferred and bare, so they never displace what a sample stated about the
    // same brand key.
    identities.add(brandKey, std::string(title), std::string(evidence), true, std::nullopt);
  };

  if (isOneOf(names.extension, {"CR2", "CR3", "CRW"}) || names.anyComponent(isThreeDigitsThen, "CANON")) {
    add("canon", Texts::canonTitle, Texts::canonNamingEvidence);
  }
  if (names.extension == "ARW" || names.anyComponent(isThreeDigitsThen, "MSDCF") ||
      contains(names.upper, "PRIVATE/M4ROOT/")) {
    add("sony", Texts::sonyTitle, Texts::sonyNamingEvidence);
  }
  // The chapter pattern counts only together with a listed extension, whereas a folder such as
  // "100GOPRO" is enough by itself.
  if (names.anyComponent(isThreeDigitsThen, "GOPRO") ||
      (isOneOf(names.extension, {"MP4", "LRV", "JPG"}) && isGoProChapterName(names.name))) {
    add("gopro", Texts::goProTitle, Texts::goProNamingEvidence);
  }
  if (isOneOf(names.extension, {"INSV", "INSP"})) {
    add("insta360", Texts::insta360Title, Texts::insta360NamingEvidence);
  }
  // The DJI_ prefix does not tell products apart, hence the generic key, which is dropped later if
  // a sample names the product.
  if (names.name.starts_with("DJI_") && isOneOf(names.extension, {"MP4", "MOV", "DNG", "JPG", "LRF"})) {
    add("dji", Texts::djiUnknownTitle, Texts::djiNamingEvidence);
  }
}

}  // namespace

std::map<std::string, DeviceIdentity> identitiesByDeviceKey(const std::vector<std::string>& paths,
                                                            const std::vector<DeviceDetector::Metadata>& metadata) {
  IdentityMap identities;
  for (const auto& sample : metadata) classifySample(sample, identities);
  for (const auto& path : paths) classifyPath(path, identities);
  // Has to follow both loops: a "DJI_0001.MP4" path adds the bare "dji" entry even when a sample
  // has already given "dji-pocket|...".
  identities.dropGenericDjiWhenSpecificKnown();
  return std::move(identities).take();
}

}  // namespace Quillmere::devices

namespace Quillmere {

DeviceRecognition DeviceDetector::classify(const std::vector<std::string>& paths,
                                           const std::vector<Metadata>& metadata) {
  DeviceRecognition recognition;
  // The map is a temporary that lives until the loop ends, so its identities can be moved out.
  // Devices come in key order, for instance canon, dji-pocket, gopro, whatever order the files
  // were scanned in.
  for (auto& [key, identity] : devices::identitiesByDeviceKey(paths, metadata)) {
    recognition.devices.push_back(std::move(identity));
  }
  return recognition;
}

}  // namespace Quillmere
