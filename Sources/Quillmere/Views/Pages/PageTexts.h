// Every user-visible text of the workflow, queue and history pages, byte for byte: the ones
// their presenters compute, and the fixed headings, notes and button titles that the pages
// read by key (pageTexts, the presenters' `texts`). Constants only; any thread.
#pragma once

#include "Views/KeyedTexts.h"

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
inline constexpr const char* policyKeepBothHint =
    "普通文件添加副本后缀；延时序列 / 代理遇到不同内容会停止，保护原编号。";
inline constexpr const char* policySkipHint = "内容不同的同名文件会跳过并报告未备份，不会标记为内容校验成功。";
inline constexpr const char* policyOverwriteHint =
    "将替换目标处同名副本。源素材始终只读；请确认目标是可更新的归档目录。";

// Workflow page: presets. The delete help is followed by the preset's name.
inline constexpr const char* deletePresetHelp = "删除预设 ";

// The fixed texts the pages read by key.
inline constexpr KeyedText fixedTexts[] = {
    // Workflow page: header.
    {"workflowCaption", "WORKFLOW / 工作流"},
    {"workflowTitle", "把熟悉的流程，保存下来。"},
    {"workflowSubtitle", "在这里配置下一批任务。加入队列后，任务将保留当时的设置。"},
    {"backToPreview", "回到素材预览"},
    // Workflow page: presets.
    {"presetsTitle", "工作流预设"},
    {"presetNamePlaceholder", "预设名称，例如：航拍双盘归档"},
    {"savePreset", "保存当前设置"},
    {"presetsEmpty", "预设包含目标、模式、标签、筛选与命名规则。保存一次，下次直接调用。"},
    // Workflow page: project, camera and card.
    {"identityTitle", "项目 · 机位 · 卡号"},
    {"projectField", "项目名称"},
    {"projectPlaceholder", "例如：太行山秋色"},
    {"cameraField", "机位"},
    {"cameraPlaceholder", "例如：1 或 A"},
    {"cardField", "卡号"},
    {"cardPlaceholder", "例如：01"},
    {"identityNote", "逐卡设置后加入队列，可为不同机位、不同卡片保留独立记录。"},
    // Workflow page: folders and file names.
    {"namingTitle", "目录与文件命名"},
    {"namingExample",
     "组合示例：2026.10.22晨曦大疆航拍相机机位1卡号01。机位只填 1 / A，卡号只填 01；分层格式用 / "
     "建立子目录，自定义可自由编辑下方模板。"},
    {"directoryTemplateField", "目录模板"},
    {"directoryTemplatePlaceholder", "{date}/{project}/{camera}/{card}/{source}"},
    {"directoryLegend",
     "{date} 归档日 · {project} 项目 · {device} 自动识别设备概览\n{camera} 机位\n{card} 卡号 · {source} "
     "来源名；空标签自动略过；未识别时省略，混合设备用 + 连接。"},
    {"filenameTemplateField", "普通文件命名模板（留空保持原名）"},
    {"filenameTemplatePlaceholder", "{original}_{sequence}.{ext}"},
    {"filenameLegend",
     "{original} 原主名 · {sequence} 四位序号 · {ext} 原扩展名\nRAW/JPG "
     "及匹配的伴随文件共享序号。全景、延时序列、视频代理保持原名。"},
    {"pathPreview", "路径预览"},
    // Workflow page: copy and verification.
    {"verificationTitle", "拷贝与校验"},
    {"modePicker", "拷贝模式"},
    {"algorithmPicker", "内容校验"},
    {"policyPicker", "同名不同内容"},
    {"reportsNote",
     "每个任务自动生成 JSON、TXT、PDF、传输日志与校验清单。MD5 / XXHash64 校验通过的非空文件另生成标准 MHL 1.1 清单。"},
    // Workflow page: filters.
    {"filteringTitle", "素材筛选"},
    {"clearFilters", "清除筛选"},
    {"excludeProxies", "不拷贝视频代理文件"},
    {"categoriesNote", "未选类别表示全部；多个条件同时满足才进入拷贝范围。"},
    {"extensionField", "文件格式（逗号分隔，留空表示全部）"},
    {"extensionPlaceholder", "DNG, JPG, MP4, NEV, R3D, BRAW"},
    {"dateRangeToggle", "限制文件修改日期"},
    {"startPicker", "起始"},
    {"endPicker", "截止"},
    {"datesNote", "日期使用文件系统修改时间，并非所有相机都能可靠读取拍摄时间。筛选后的完成结果仅覆盖所选范围。"},
    {"applyFilters", "应用筛选并查看素材"},
    // The date and time picker's popup.
    {"previousMonth", "上个月"},
    {"nextMonth", "下个月"},
    {"hourField", "时"},
    {"minuteField", "分"},
    // Queue page.
    {"queueCaption", "QUEUE / 多卡任务"},
    {"queueTitle", "按顺序，妥善Wendhold。"},
    {"queueDescription", "每项任务保存独立的源、目标、机位、卡号与工作流。设备断开后等待重连，恢复时复核已完成文件。"},
    {"runQueue", "运行队列"},
    {"stopAll", "停止全部"},
    {"queueEmptyTitle", "下一张卡，已经准备好"},
    {"queueEmptyText", "在左侧勾选多个来源，点击“批量排队”。\n也可先逐卡设置机位和卡号，再加入队列。"},
    {"chooseSource", "选择文件或文件夹…"},
    {"closeBanner", "关闭提示"},
    {"retry", retry},
    {"remove", remove},
    {"cancelHelp", cancelHelp},
    {"chipProject", chipProject},
    {"chipCamera", chipCamera},
    {"chipCard", chipCard},
    {"chipVerify", chipVerify},
    // History page.
    {"historyCaption", "HISTORY / 拷贝记录"},
    {"historyTitle", "每次Wendhold，留一份凭据。"},
    {"historySubtitle", "记录任务结果、目标目录和逐文件校验信息。"},
    {"exportMenu", "导出报告"},
    {"openReportFolder", openReportFolder},
    {"retryEntry", "载入重试"},
    {"historyEmptyTitle", "还没有拷贝记录"},
    {"historyEmptyText", "完成首次拷贝后，在这里查看结果与导出校验报告。"},
    {"goToIngest", "前往导入工作台"},
};

}  // namespace Quillmere::PageTexts
