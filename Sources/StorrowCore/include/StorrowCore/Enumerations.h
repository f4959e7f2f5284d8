// The engine's three enumerations and their stored raw texts.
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

inline constexpr std::array<VerificationMode, 5> allVerificationModes{
    VerificationMode::sha256, VerificationMode::md5, VerificationMode::xxh64,
    VerificationMode::blake3, VerificationMode::quick};
inline constexpr std::array<ConflictPolicy, 3> allConflictPolicies{
    ConflictPolicy::keepBoth, ConflictPolicy::skip, ConflictPolicy::overwrite};
inline constexpr std::array<MediaCategory, 10> allMediaCategories{
    MediaCategory::panorama, MediaCategory::timelapse, MediaCategory::raw,   MediaCategory::jpg,
    MediaCategory::image,    MediaCategory::video,     MediaCategory::audio, MediaCategory::proxy,
    MediaCategory::sidecar,  MediaCategory::other};

std::string_view rawValue(VerificationMode mode);
std::string_view rawValue(ConflictPolicy policy);
// The category's raw text is also its destination folder name.
std::string_view rawValue(MediaCategory category);

std::optional<VerificationMode> verificationModeFromRaw(std::string_view text);
std::optional<ConflictPolicy> conflictPolicyFromRaw(std::string_view text);
std::optional<MediaCategory> mediaCategoryFromRaw(std::string_view text);

}  // namespace StorrowCore
