#include "Model/WorkflowMode.h"

namespace Quillmere {

std::string_view rawValue(WorkflowMode mode) {
  switch (mode) {
    case WorkflowMode::quick: return "quick";
    case WorkflowMode::safe: return "safe";
    case WorkflowMode::dual: return "dual";
  }
  return "safe";
}

std::optional<WorkflowMode> workflowModeFromRaw(std::string_view text) {
  for (auto mode : allWorkflowModes)
    if (rawValue(mode) == text) return mode;
  return std::nullopt;
}

}  // namespace Quillmere
