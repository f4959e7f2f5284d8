// Every user-visible text of the application model, byte for byte, so that code and tests
// use the same bytes. Constants only; any thread.
#pragma once

namespace Quillmere::ModelTexts {

// The copy modes as every page names them.
inline constexpr const char* modeQuick = "快速拷贝";
inline constexpr const char* modeSafe = "安全校验";
inline constexpr const char* modeDual = "双盘备份";

// Message-line prefixes, each followed by the error's description.
inline constexpr const char* stateFolderFailed = "无法创建设置目录：";
// Follows stateFolderFailed when the system names no user data folder.
inline constexpr const char* noDataFolder = "系统没有提供用户数据目录";
inline constexpr const char* settingsSaveFailed = "设置保存失败：";
inline constexpr const char* historySaveFailed = "历史保存失败：";
inline constexpr const char* scanFailed = "扫描失败：";
inline constexpr const char* reportExportFailed = "报告导出失败：";
// Several failures of one moment share the message line: each added text follows what the line
// shows, after messageJoiner unless that ends a sentence.
inline constexpr const char* messageJoiner = "；";
inline constexpr const char* sentenceEnd = "。";

// An unreadable state file is kept under a dated name before it is replaced:
// keptAsidePrefix + file name + keptAsideMiddle + new name + keptAsideSuffix.
inline constexpr const char* keptAsidePrefix = "无法读取的 ";
inline constexpr const char* keptAsideMiddle = " 已另存为 ";
inline constexpr const char* keptAsideSuffix = "，新内容已写入原文件。";
// ...and when it cannot be kept, nothing is written over it: keepAsideFailed + file name + "：" + error.
inline constexpr const char* keepAsideFailed = "无法保留无法读取的文件，未写入 ";

// A destination or a source that is not an absolute path: no job can use it and no state file
// can keep it. Followed by the path.
inline constexpr const char* targetNotAbsolute = "目标目录必须是以 / 开头的完整路径：";
inline constexpr const char* sourceNotAbsolute = "数据源必须是以 / 开头的完整路径：";

// History.
inline constexpr const char* statusRunning = "进行中";
inline constexpr const char* statusWaitingForDevice = "等待设备重连";
inline constexpr const char* statusInterrupted = "已中断";
inline constexpr const char* statusUnknown = "未知";
inline constexpr const char* interruptedDetail = "上次退出时任务未完成，可重新选择源目录复核重试。";
inline constexpr const char* noReportToExport = "该任务没有可导出的校验报告。";
inline constexpr const char* exportPanelTitle = "导出校验报告";
inline constexpr const char* retryQueued = "已按原任务规则加入队列。开始后会复核完整文件，未完成文件从头拷贝。";
inline constexpr const char* waitingToStart = "等待开始";

// Sources.
inline constexpr const char* sourcePanelTitle = "选择存储卡或素材文件夹";
inline constexpr const char* sourcePanelPrompt = "添加数据源";
inline constexpr const char* destinationPanelTitle = "选择主盘、备份盘或已挂载的 NAS 目录";
inline constexpr const char* destinationPanelPrompt = "添加目标";
inline constexpr const char* destinationAlreadyListed = "该目录已在目标列表中。";
inline constexpr const char* sourceNotFound = "请添加已挂载的文件夹或存储卡。";
inline constexpr const char* subtitleSingleFile = "单个文件";
inline constexpr const char* subtitleCard = "可移动存储 · ";
inline constexpr const char* subtitleExternal = "外接存储 · ";
inline constexpr const char* subtitleFolder = "文件夹 / 存储卷";

// Scan and preview.
inline constexpr const char* allCategories = "全部";
inline constexpr const char* emptyScope = "当前目录没有符合范围的文件。可关闭“仅拷贝媒体”后重新扫描。";
// The other reasons a scan leaves nothing to copy.
inline constexpr const char* sourceUnavailable = "数据源不可用：存储卡已断开或文件夹已不在原位置。请重新接入后再扫描。";
inline constexpr const char* sourceHoldsNothing = "数据源中没有任何文件。";
inline constexpr const char* emptyByExtensions = "当前目录没有符合扩展名筛选的文件。可调整扩展名筛选后重新扫描。";
inline constexpr const char* emptyByDates = "当前目录没有符合日期范围的文件。可调整日期范围后重新扫描。";
inline constexpr const char* emptyByCategories = "当前目录没有符合所选类别的文件。可调整类别后重新扫描。";
inline constexpr const char* emptyByFilters = "当前目录没有同时符合各项筛选条件的文件。可放宽筛选后重新扫描。";
inline constexpr const char* invalidTemplate = "模板无效";
// In place of a folder name of the preview that no file system can hold.
inline constexpr const char* folderNameTooLong = "目录名称超过 255 字节，请缩短项目名称或标签";

// Ejecting.
inline constexpr const char* volumeUnknown = "无法确认存储卷。";
inline constexpr const char* volumeInUse = "该存储卷正在参与拷贝，请先停止任务后推出。";
inline constexpr const char* systemVolume = "不能推出系统卷或固定内置存储。";
inline constexpr const char* ejectFailed = "推出失败：";
// Followed by the volume's name.
inline constexpr const char* ejected = "已安全推出 ";
inline constexpr const char* completedCardGone = "原存储卡已断开，请核对当前设备。";
// Follows ejectFailed when the program was built without a way to eject.
inline constexpr const char* noEjectService = "系统没有提供推出服务";

// Media information.
inline constexpr const char* chooseFileForInfo = "选择文件查看媒体信息";
inline constexpr const char* readingMediaInfo = "读取媒体信息…";
inline constexpr const char* seconds = "秒";

// Byte counts below one kilobyte.
inline constexpr const char* bytesUnit = "字节";

// Queue and presets.
inline constexpr const char* queueSaveFailed = "队列保存失败：";
inline constexpr const char* presetsSaveFailed = "预设保存失败：";
inline constexpr const char* interruptedJobDetail = "上次退出时未完成；恢复会复核已完成文件。";

// Initial values of the transfer status.
inline constexpr const char* noValue = "—";
inline constexpr const char* phaseWaiting = "等待开始";

}  // namespace Quillmere::ModelTexts
