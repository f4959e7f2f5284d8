// The copy engine's Chinese texts that are not built by StorrowError itself, in one place so
// the code and its tests use the same bytes. Constants; any thread.
#pragma once

#include <string_view>

namespace StorrowCore::engine::texts {

// Naming templates. The message is followed by the template that was rendered.
inline constexpr std::string_view unsupportedPlaceholder = "模板包含不支持的占位符：";
// Folder-template labels that disappear together with an empty camera or card value.
inline constexpr std::string_view cameraLabel = "机位{camera}";
inline constexpr std::string_view cardLabel = "卡号{card}";

// The system's random source failed while making a UUID.
inline constexpr std::string_view uuidUnavailable = "无法生成唯一标识";

}  // namespace StorrowCore::engine::texts
