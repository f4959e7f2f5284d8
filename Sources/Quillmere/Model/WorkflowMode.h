// The copy mode of the job settings, stored as its text. Raw-text lookup is exact.
// Plain values; any thread.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Quillmere {

enum class WorkflowMode { quick, safe, dual };

inline constexpr std::array<WorkflowMode, 3> allWorkflowModes{WorkflowMode::quick, WorkflowMode::safe,
                                                              WorkflowMode::dual};

std::string_view rawValue(WorkflowMode mode);
std::optional<WorkflowMode> workflowModeFromRaw(std::string_view text);
// The name the pages show: "快速拷贝", "安全校验" or "双盘备份".
const char* workflowModeLabel(WorkflowMode mode);

}  // namespace Quillmere
