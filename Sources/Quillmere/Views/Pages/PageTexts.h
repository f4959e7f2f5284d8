// Every user-visible text that the workflow, queue and history presenters compute, byte for
// byte, so that presenters and tests use the same bytes. The fixed headings and notes that
// the pages lay out stay with their QML. Constants only; any thread.
#pragma once

namespace Quillmere::PageTexts {

// Queue rows: status labels.
inline constexpr const char* queueQueued = "排队中";
inline constexpr const char* queueRunning = "拷贝中";
inline constexpr const char* queuePaused = "已暂停";
inline constexpr const char* queueWaitingForMedia = "等待设备重连";
inline constexpr const char* queueInterrupted = "已中断，可恢复";
inline constexpr const char* queueCompleted = "已完成";
inline constexpr const char* queueFailed = "失败";
inline constexpr const char* queueCancelled = "已取消";
inline constexpr const char* queueWarning = "完成（有跳过）";

// Queue rows: buttons and their help.
inline constexpr const char* pause = "暂停";
inline constexpr const char* resume = "继续";
inline constexpr const char* retry = "重试 / 继续";
inline constexpr const char* remove = "删除";
inline constexpr const char* removeBusyHelp = "请先停止任务，再从列表删除";
inline constexpr const char* removeHelp = "仅删除队列项，保留已拷贝文件、历史与报告";
inline constexpr const char* cancelHelp = "取消该任务";

// Queue rows: label chips and their fallbacks.
inline constexpr const char* chipProject = "项目";
inline constexpr const char* chipCamera = "机位";
inline constexpr const char* chipCard = "卡号";
inline constexpr const char* chipVerify = "校验";
inline constexpr const char* unnamedProject = "未命名";
inline constexpr const char* unassignedCamera = "未指定";
inline constexpr const char* cardFromSource = "源目录名";

// Queue rows: the live block of the active job.
inline constexpr const char* stageCopy = "拷贝阶段";
inline constexpr const char* stageVerify = "校验阶段";
inline constexpr const char* liveSpeed = "实时速度 ";
inline constexpr const char* liveRemaining = "预计剩余 ";

// Destination lines of queue and history rows: arrow + path + separator + folder.
inline constexpr const char* targetArrow = "↳ ";
inline constexpr const char* targetSeparator = " / ";

// History rows (the statuses they recognise are the job runner's, RunnerTexts).
inline constexpr const char* summaryRecorded = "已记录 ";
inline constexpr const char* summaryFiles = " 个源文件 · ";
inline constexpr const char* summaryDot = " · ";
inline constexpr const char* summaryTargets = " 个目标";

// History rows: the export menu, in its order.
inline constexpr const char* exportJson = "JSON 校验报告…";
inline constexpr const char* exportPdf = "PDF 交付报告…";
inline constexpr const char* exportTxt = "TXT 文本报告…";
inline constexpr const char* exportChecksums = "文件校验清单…";
inline constexpr const char* exportMhl = "MHL 1.1 清单（如已生成）…";
inline constexpr const char* exportLog = "传输日志…";
inline constexpr const char* openReportFolder = "打开全部报告所在目录";

// Workflow page: the hints of the copy modes (their names are the model's: workflowModeLabel).
inline constexpr const char* modeQuickHint = "快速模式只核对大小，不能证明内容一致。";
inline constexpr const char* modeSafeHint = "从目标重新读取文件，以所选算法核对内容。";
inline constexpr const char* modeDualHint =
    "至少两个目标：存储卡先到主拷贝，校验后由主拷贝生成备份。每份目标独立校验；不同文件夹不代表独立磁盘。";

// Workflow page: same-name policies with their hints.
inline constexpr const char* policyKeepBoth = "保留两份（默认）";
inline constexpr const char* policySkip = "跳过同名文件";
inline constexpr const char* policyOverwrite = "覆盖目标副本";
inline constexpr const char* policyKeepBothHint = "普通文件添加副本后缀；延时序列 / 代理遇到不同内容会停止，保护原编号。";
inline constexpr const char* policySkipHint = "内容不同的同名文件会跳过并报告未备份，不会标记为内容校验成功。";
inline constexpr const char* policyOverwriteHint = "将替换目标处同名副本。源素材始终只读；请确认目标是可更新的归档目录。";

// Workflow page: presets. The delete help is followed by the preset's name.
inline constexpr const char* deletePresetHelp = "删除预设 ";

}  // namespace Quillmere::PageTexts
