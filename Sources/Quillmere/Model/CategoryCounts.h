// How many scanned files each category holds: one pass over a file list, keyed by the
// category's stored text (the chip names). Pure; any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Model/PreviewFile.h"

namespace Quillmere {

std::map<std::string, int> categoryCounts(const std::vector<PreviewFile>& files);

}  // namespace Quillmere
