// Every user-visible text of the job runner's services built so far, byte for byte, so that
// code and tests use the same bytes. Constants only; any thread.
#pragma once

namespace Quillmere::RunnerTexts {

inline constexpr const char* queueSaveFailed = "队列保存失败：";
inline constexpr const char* presetsSaveFailed = "预设保存失败：";
inline constexpr const char* interruptedJobDetail = "上次退出时未完成；恢复会复核已完成文件。";
inline constexpr const char* mediaReconnected = "设备已重新连接，准备复核恢复";

}  // namespace Quillmere::RunnerTexts

namespace Quillmere::RunnerTexts {

// A finished job's detail that begins with this skipped same-name files with other content.
inline constexpr const char* warningDetailPrefix = "警告：";
// The history status of a completed job that skipped files.
inline constexpr const char* historyCompletedWithSkips = "完成（有跳过）";

}  // namespace Quillmere::RunnerTexts
