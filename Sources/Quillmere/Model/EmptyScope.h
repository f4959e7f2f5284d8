// Why a finished scan left no file to copy, and the message that says so: the source is gone
// or holds nothing, "仅拷贝媒体" removed every file, or one of the job's filters (extensions,
// dates, categories) did. Pure; any thread.
#pragma once

namespace Quillmere {

struct EmptyScopeFacts {
  bool sourceAvailable = true;    // the path exists and, for a volume, is still mounted
  bool sourceHasFiles = false;    // the unfiltered scan found files
  bool mediaOnly = false;         // "仅拷贝媒体" was on
  bool filtersLeaveFiles = true;  // the job's filters alone, without "仅拷贝媒体", leave files
  // Each filter that is set and on its own leaves no file.
  bool extensionsLeaveNothing = false;
  bool datesLeaveNothing = false;
  bool categoriesLeaveNothing = false;
};

// One of the scope texts of ModelTexts.
const char* emptyScopeMessage(const EmptyScopeFacts& facts);

}  // namespace Quillmere
