// The engine's enumerations and their stored and printed raw texts.
// Raw-text lookup is exact: case and every character must match; there is no fallback case.
// Plain values; safe to use from any thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace StorrowCore {

enum class VerificationMode { sha256, md5, xxh64, blake3, quick };
enum class ConflictPolicy { keepBoth, skip, overwrite };
enum class MediaCategory { panorama, timelapse, raw, jpg, image, video, audio, proxy, sidecar, other };
// A record's outcome on one destination: a new copy, an identical file already in place, or a
// different file of that name left alone.
enum class CopyAction { copied, skipped, skippedConflict };
// How a record's target was published or confirmed.
enum class PublishingMethod {
  atomicExclusiveRename,
  exclusiveCreateVerified,
  explicitAtomicReplaceVerified,
  existingSha256Verified,
  conflictSkippedUnverified
};
// The stage of a progress snapshot; `size` is the stage after copying of a quick job.
enum class CopyStage { copy, verify, size };
// A report's outcome. The engine reports every failure by throwing, so it has one case.
enum class CopyStatus { completed };

inline constexpr std::array<VerificationMode, 5> allVerificationModes{VerificationMode::sha256, VerificationMode::md5,
                                                                      VerificationMode::xxh64, VerificationMode::blake3,
                                                                      VerificationMode::quick};
inline constexpr std::array<ConflictPolicy, 3> allConflictPolicies{ConflictPolicy::keepBoth, ConflictPolicy::skip,
                                                                   ConflictPolicy::overwrite};
inline constexpr std::array<MediaCategory, 10> allMediaCategories{
    MediaCategory::panorama, MediaCategory::timelapse, MediaCategory::raw,   MediaCategory::jpg,
    MediaCategory::image,    MediaCategory::video,     MediaCategory::audio, MediaCategory::proxy,
    MediaCategory::sidecar,  MediaCategory::other};
inline constexpr std::array<CopyAction, 3> allCopyActions{CopyAction::copied, CopyAction::skipped,
                                                          CopyAction::skippedConflict};
inline constexpr std::array<PublishingMethod, 5> allPublishingMethods{
    PublishingMethod::atomicExclusiveRename, PublishingMethod::exclusiveCreateVerified,
    PublishingMethod::explicitAtomicReplaceVerified, PublishingMethod::existingSha256Verified,
    PublishingMethod::conflictSkippedUnverified};
inline constexpr std::array<CopyStage, 3> allCopyStages{CopyStage::copy, CopyStage::verify, CopyStage::size};
inline constexpr std::array<CopyStatus, 1> allCopyStatuses{CopyStatus::completed};

std::string_view rawValue(VerificationMode mode);
std::string_view rawValue(ConflictPolicy policy);
// The category's raw text is also its destination folder name.
std::string_view rawValue(MediaCategory category);
std::string_view rawValue(CopyAction action);
std::string_view rawValue(PublishingMethod method);
std::string_view rawValue(CopyStage stage);
std::string_view rawValue(CopyStatus status);

std::optional<VerificationMode> verificationModeFromRaw(std::string_view text);
std::optional<ConflictPolicy> conflictPolicyFromRaw(std::string_view text);
std::optional<MediaCategory> mediaCategoryFromRaw(std::string_view text);
std::optional<CopyAction> copyActionFromRaw(std::string_view text);
std::optional<PublishingMethod> publishingMethodFromRaw(std::string_view text);
std::optional<CopyStage> copyStageFromRaw(std::string_view text);
std::optional<CopyStatus> copyStatusFromRaw(std::string_view text);

}  // namespace StorrowCore
