// Turning the saved job settings into one job's engine input. Pure; any thread.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Model/SavedSettings.h"
#include "StorrowCore/CopyConfiguration.h"

namespace Quillmere {

// The extension filter as typed ("JPG, .arw;;  Mp4") as the engine wants it: lower case,
// without dots, in order; nothing when no extension remains.
std::optional<std::vector<std::string>> extensionsFromFilterText(const std::string& text);

// The scan filter of the settings (always present in a job's configuration).
StorrowCore::ScanOptions scanFilter(const SavedSettings& settings);

// The folder template's values ("device", "project", "camera", "card"), each cleaned by
// cleanTemplateValue: what the preview renders, what a queued job renders and keeps.
std::map<std::string, std::string> templateValues(const SavedSettings& settings, const std::string& deviceValue);

// The folder template as the settings use it: without its date part when the folder is undated.
std::string folderTemplate(const SavedSettings& settings);

// The job's configuration for one source and its rendered folder, with the "device" template
// value already chosen by the caller.
StorrowCore::CopyConfiguration jobConfiguration(const SavedSettings& settings, const std::filesystem::path& sourceURL,
                                                const std::string& folder, const std::string& deviceValue);

}  // namespace Quillmere
