/*
 * Gives each enumerator its fixed text and finds the enumerator again from that text. The switches
 * are the one place where the texts stand; reading back runs through an array of the enumerators
 * and compares each one's text with the input. A new enumerator therefore needs both a case here
 * and an entry in its array, or it can be written but not read.
 */
#include "StorrowCore/Enumerations.h"

namespace StorrowCore {
namespace {

// Exact, case-sensitive comparison: "MD5" finds nothing, while "md5" gives VerificationMode::md5.
// Unknown text gives no value rather than a default. If two enumerators had the same text, the one
// earlier in the array would win.
template <typename Enum, std::size_t N>
std::optional<Enum> lookup(const std::array<Enum, N>& cases, std::string_view text) {
  for (Enum value : cases) {
    if (rawValue(value) == text) return value;
  }
  return std::nullopt;
}

}  // namespace

// The views returned here and below point at string literals, so they stay valid for the whole run
// and need no copy. The return after the switch is reached only by a value that is none of the
// enumerators, such as a number cast to the type.
std::string_view rawValue(VerificationMode mode) {
  switch (mode) {
    case VerificationMode::sha256: return "sha256";
    case VerificationMode::md5: return "md5";
    case VerificationMode::xxh64: return "xxh64";
    case VerificationMode::blake3: return "blake3";
    case VerificationMode::quick: return "quick";
  }
  return "";
}

std::string_view rawValue(ConflictPolicy policy) {
  switch (policy) {
    case ConflictPolicy::keepBoth: return "keepBoth";
    case ConflictPolicy::skip: return "skip";
    case ConflictPolicy::overwrite: return "overwrite";
  }
  return "";
}

// These texts are also the keys that mediaCategoryFromRaw accepts, so rewording one means that
// text written with the old wording is no longer recognised.
std::string_view rawValue(MediaCategory category) {
  switch (category) {
    case MediaCategory::panorama: return "全景序列";
    case MediaCategory::timelapse: return "延时摄影图片序列";
    case MediaCategory::raw: return "RAW";
    case MediaCategory::jpg: return "JPG";
    case MediaCategory::image: return "其他图片";
    case MediaCategory::video: return "视频";
    case MediaCategory::audio: return "声音";
    case MediaCategory::proxy: return "视频代理";
    case MediaCategory::sidecar: return "伴随文件";
    case MediaCategory::other: return "其他文件";
  }
  return "";
}

std::string_view rawValue(CopyAction action) {
  switch (action) {
    case CopyAction::copied: return "copied";
    case CopyAction::skipped: return "skipped";
    // Hyphenated, unlike the enumerator's name; the name itself would not read back.
    case CopyAction::skippedConflict: return "skipped-conflict";
  }
  return "";
}

std::string_view rawValue(PublishingMethod method) {
  switch (method) {
    case PublishingMethod::atomicExclusiveRename: return "atomic-exclusive-rename";
    case PublishingMethod::exclusiveCreateVerified: return "exclusive-create-verified";
    case PublishingMethod::explicitAtomicReplaceVerified: return "explicit-atomic-replace-verified";
    case PublishingMethod::existingSha256Verified: return "existing-sha256-verified";
    case PublishingMethod::conflictSkippedUnverified: return "conflict-skipped-unverified";
  }
  return "";
}

std::string_view rawValue(CopyStage stage) {
  switch (stage) {
    case CopyStage::copy: return "copy";
    case CopyStage::verify: return "verify";
    case CopyStage::size: return "size";
  }
  return "";
}

std::string_view rawValue(CopyStatus status) {
  switch (status) {
    case CopyStatus::completed: return "completed";
  }
  return "";
}

std::optional<VerificationMode> verificationModeFromRaw(std::string_view text) {
  return lookup(allVerificationModes, text);
}
std::optional<ConflictPolicy> conflictPolicyFromRaw(std::string_view text) { return lookup(allConflictPolicies, text); }
std::optional<MediaCategory> mediaCategoryFromRaw(std::string_view text) { return lookup(allMediaCategories, text); }
std::optional<CopyAction> copyActionFromRaw(std::string_view text) { return lookup(allCopyActions, text); }
std::optional<PublishingMethod> publishingMethodFromRaw(std::string_view text) {
  return lookup(allPublishingMethods, text);
}
std::optional<CopyStage> copyStageFromRaw(std::string_view text) { return lookup(allCopyStages, text); }
std::optional<CopyStatus> copyStatusFromRaw(std::string_view text) { return lookup(allCopyStatuses, text); }

}  // namespace StorrowCore
