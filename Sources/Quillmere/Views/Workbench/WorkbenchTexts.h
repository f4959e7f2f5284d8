// Every user-visible text of the workbench (sidebar source cards, ingest page, transfer
// status, destination column, start bar, folder layout picker, companion hand-off), byte for
// byte, so that presenters and tests use the same bytes. Constants only; any thread.
#pragma once

#include "Views/KeyedTexts.h"

namespace Quillmere::WorkbenchTexts {

// Source cards of the sidebar.
inline constexpr const char* currentSource = "当前数据源";
inline constexpr const char* cardCopied = "此卡内容已拷贝";
inline constexpr const char* cardCopiedSampledTooltip = "文件清单、修改时间及内容抽样与上次完整核对一致。";
inline constexpr const char* cardCopiedHashedTooltip = "本次读取的文件路径、大小及内容与近 30 天的成功记录一致。";
inline constexpr const char* copiedQuickCheck = "快速核对一致";
inline constexpr const char* copiedScopeQuickCheck = "按上次拷贝范围 · 快速核对一致";
inline constexpr const char* copiedScope = "按上次拷贝范围";
inline constexpr const char* tickTooltip = "选择此来源加入批量任务";
inline constexpr const char* batchTitlePrefix = "批量排队 · ";
inline constexpr const char* selectAll = "全选";
inline constexpr const char* clearSelection = "清空选择";

// Ingest header.
inline constexpr const char* eyebrow = "INGEST / 素材导入";
inline constexpr const char* slogan = "让每一张卡，安心Wendhold。";
inline constexpr const char* sloganSubtitle = "从拍摄现场，到安全归档";
inline constexpr const char* recognizingDevice = "正在识别拍摄设备…";
inline constexpr const char* deviceBeforeRecognition = "选择来源后识别设备";
inline constexpr const char* deviceLineTooltip = "根据完整素材目录和抽样元数据识别，不受拷贝筛选影响。";
inline constexpr const char* rescanHelp = "重新扫描源文件";

// Metric tiles.
inline constexpr const char* metricPending = "—";
inline constexpr const char* totalTitle = "素材总量";
inline constexpr const char* totalCaption = "待归档文件大小";
inline constexpr const char* countTitle = "文件数量";
inline constexpr const char* countCaptionMediaOnly = "仅媒体文件";
inline constexpr const char* countCaptionWholeFolder = "完整目录模式";
inline constexpr const char* verifyTitle = "校验方式";
inline constexpr const char* verifyQuick = "快速";
inline constexpr const char* verifyCaptionQuick = "仅大小检查";
inline constexpr const char* verifyCaptionHashed = "逐文件写后复核";

// Empty states.
inline constexpr const char* emptyScanningTitle = "正在清点素材";
inline constexpr const char* emptyScanningSubtitle = "扫描完成后显示真实文件数量与大小";
inline constexpr const char* emptyNothingTitle = "没有符合范围的素材";
inline constexpr const char* emptyNothingSubtitle = "调整拷贝范围，或选择其他数据源";
inline constexpr const char* emptyStartTitle = "连接存储卡，开始Wendhold";
inline constexpr const char* emptyStartSubtitle =
    "从左侧选择数据源，查看素材并设置拷贝目标。\n照片、RAW、视频与声音，统一归档。";
inline constexpr const char* emptyButton = "选择素材文件夹…";

// Transfer status.
inline constexpr const char* speedLabel = "实时速度  ";
inline constexpr const char* remainingLabel = "预计剩余 ";
inline constexpr const char* stageCopy = "拷贝进度";
inline constexpr const char* stageVerify = "校验进度";
inline constexpr const char* stageOther = "整理进度";
inline constexpr const char* countWordCopy = "拷贝";
inline constexpr const char* countWordVerify = "校验";
inline constexpr const char* countWordOther = "处理";
inline constexpr const char* countOverall = " · 总体 ";
inline constexpr const char* reportSaved = "报告已保存，可在拷贝记录中导出";
inline constexpr const char* failedHint = "任务未完成，可修复问题后重试；已完成文件会重新校验";
inline constexpr const char* readyHint = "准备好数据源与目标后，即可开始拷贝";
inline constexpr const char* failedPhase = "拷贝未完成";
// Before the phase of a finished job that belongs to another source than the selected one: the prefix,
// the source's name, the separator, the phase ("上一任务 · CARD_A：拷贝完成").
inline constexpr const char* lastJobOf = "上一任务 · ";
inline constexpr const char* jobOfSeparator = "：";
inline constexpr const char* ejectCard = "推出卡";
inline constexpr const char* ejectingCard = "正在推出…";
inline constexpr const char* retryJob = "重试 / 继续";
inline constexpr const char* retryTooltip = "按原任务路径与规则重试，复核已有文件后继续未完成部分";
inline constexpr const char* resumeHelp = "继续拷贝";
inline constexpr const char* pauseHelp = "暂停拷贝";
inline constexpr const char* stopHelp = "终止任务，保留已完成文件";

// Companion hand-off. Inline emphasis between the double asterisks.
inline constexpr const char* companionOffer = "接下来可以用**Ambrelis**筛选已归档的照片。";
inline constexpr const char* companionButton = "用**Ambrelis**选片";
inline constexpr const char* companionDesktopId = "com.keddrin.ambrelis.desktop";
// Where the companion can be obtained; none is published yet.
inline constexpr const char* companionDownloadAddress = "";
inline constexpr const char* companionMissing = "请先安装Ambrelis";
inline constexpr const char* companionDownloadInfo = "安装后即可用Ambrelis筛选已归档的照片。";
inline constexpr const char* companionDownload = "前往下载";
inline constexpr const char* companionCancel = "取消";
inline constexpr const char* companionNoAddress = "Ambrelis的下载地址暂未提供。";
inline constexpr const char* companionUnderstood = "知道了";

// Destination panel.
// (The copy modes' names are the model's: workflowModeLabel.)
inline constexpr const char* algorithmSha256 = "SHA-256（推荐）";
inline constexpr const char* algorithmXxh64 = "XXHash64";
inline constexpr const char* algorithmMd5 = "MD5";
inline constexpr const char* algorithmBlake3 = "BLAKE3";
inline constexpr const char* primaryRole = "主拷贝";
inline constexpr const char* backupRolePrefix = "备份 ";
inline constexpr const char* available = "可用 ";
inline constexpr const char* folderMissing = "目录不可用 · 请重新挂载";
inline constexpr const char* singleCopyHint = "当前仅生成 1 份副本。添加另一块磁盘或 NAS，可同时完成备份。";
inline constexpr const char* sameVolumeWarning = "多个目标可能位于同一存储卷，不能替代独立磁盘备份。";
inline constexpr const char* quickNote = "只检查大小，不执行内容哈希校验。完整性优先请用安全校验。";
inline constexpr const char* dualLabel = "存储卡 → 主拷贝 → 备份盘";
inline constexpr const char* dualText =
    "主拷贝校验通过后，从主盘读取并生成后续副本，减少存储卡重复读取。全部目标完成前请保持设备连接。";
inline constexpr const char* verifyNoteHashed = "所选算法逐文件写后复核。自动保存报告、校验清单和日志。";
inline constexpr const char* verifyNoteQuick = "当前：快速模式，未核验内容。已有同名文件仍须核对后处理。";
inline constexpr const char* toggleMediaOnly = "仅拷贝媒体";
inline constexpr const char* toggleMediaOnlyOn = "不含 XMP/XML 等伴随文件，请勿据此清卡";
inline constexpr const char* toggleMediaOnlyOff = "保留工程伴随文件；忽略隐藏项、链接及索尼视频缩略图";
inline constexpr const char* toggleProxies = "不拷贝视频代理文件";
inline constexpr const char* toggleProxiesOn = "排除代理及明确关联的伴随文件";
inline constexpr const char* toggleProxiesOff = "代理文件直接存入“视频代理”，不保留子目录";
inline constexpr const char* toggleClassify = "其他媒体按类型分类";
inline constexpr const char* toggleKeepParents = "保留素材父目录";
inline constexpr const char* toggleDated = "按当天日期建目录";
inline constexpr const char* previewNoSource = "选择数据源后显示";
inline constexpr const char* previewPrefix = "目标目录 / ";
inline constexpr const char* previewSuffixClassified = " / 类型 / 素材";
inline constexpr const char* previewSuffixPlain = " / 素材";

// Start and queue bar.
inline constexpr const char* targetsSuffix = " 个目标";
inline constexpr const char* waitingForSource = "等待数据源";
inline constexpr const char* pendingSuffix = " 待处理";
inline constexpr const char* startBusy = "拷贝进行中";
inline constexpr const char* startAgain = "重新拷贝";
inline constexpr const char* startCopy = "开始拷贝";
inline constexpr const char* addToQueue = "加入队列";
inline constexpr const char* viewQueuePrefix = "查看队列 (";
inline constexpr const char* viewQueueSuffix = ")";
inline constexpr const char* clearCardCaution = "仅校验所选范围；清卡前请核对完整素材。";

// Folder layout picker.
inline constexpr const char* layoutButtonPrefix = "目录格式：";
inline constexpr const char* layoutCustom = "自定义";
inline constexpr const char* layoutCustomItem = "自定义模板…";
// The ready-made layouts, in menu order: the menu item, the directory template it stores (its
// words are part of the folder names) and the label shown while it is current. The last one
// stores the settings' default template.
inline constexpr const char* layoutCombinedItem = "组合命名：日期＋项目＋设备概览＋机位＋卡号";
inline constexpr const char* layoutCombinedTemplate = "{date}{project}{device}机位{camera}卡号{card}";
inline constexpr const char* layoutCombinedLabel = "日期＋项目＋设备概览＋机位卡号";
inline constexpr const char* layoutNestedItem = "分层目录：日期 / 项目 / 机位 / 卡号";
inline constexpr const char* layoutNestedTemplate = "{date}/{project}/机位{camera}/卡号{card}";
inline constexpr const char* layoutNestedLabel = "日期 / 项目 / 机位 / 卡号";
inline constexpr const char* layoutDateProjectItem = "按日期与项目";
inline constexpr const char* layoutDateProjectLabel = "日期 / 项目";
inline constexpr const char* layoutSourceNameItem = "保留来源名称";
inline constexpr const char* layoutSourceNameLabel = "包含来源名称";

// The sidebar's source list, the ingest page and the preview window (Workbench.texts).
inline constexpr KeyedText pageTexts[] = {
    // Source list.
    {"refreshVolumesHelp", "刷新已挂载设备"},
    {"addSourceHelp", "添加素材文件夹"},
    {"addTileTitle", "添加素材文件夹"},
    {"addTileNote", "或拖入文件夹到窗口"},
    {"tickTooltip", tickTooltip},
    {"cardCopied", cardCopied},
    {"currentSource", currentSource},
    {"selectAll", selectAll},
    {"clearSelection", clearSelection},
    {"closingTitle", "每一份素材，都有据可查"},
    {"closingLines", "四种内容校验 · 多卡队列\n多目标副本 · PDF / MHL 报告"},
    // A source card's context menu.
    {"revealSource", "在文件管理器中显示"},
    {"queueSource", "加入拷贝队列"},
    {"ejectSource", "安全推出所在存储卷"},
    {"removeSource", "从列表移除"},
    // Ingest page.
    {"eyebrow", eyebrow},
    {"rescanHelp", rescanHelp},
    {"scanningName", emptyScanningTitle},
    {"sectionNumber", "01"},
    {"sectionTitle", "素材预览"},
    {"filterHelp", "设置日期、类型和格式筛选"},
    {"searchPlaceholder", "搜索文件"},
    {"columnName", "文件名 / 相对路径"},
    {"columnType", "类型"},
    {"columnSize", "大小"},
    {"revealFileHelp", "在文件管理器中显示"},
    {"closeBannerHelp", "关闭提示"},
    // Preview window: the application's own (the desktop has no system preview panel).
    {"quickLookHelp", "在Fennoway预览窗口中快速查看"},
    {"previewTitle", "快速查看"},
    {"previewLoading", "正在读取预览…"},
    {"previewFailed", "无法读取此文件的预览"},
    {"openWithDefault", "用默认应用打开"},
};

// The destination column and the transfer block (Workbench.destinationTexts).
inline constexpr KeyedText destinationColumnTexts[] = {
    {"targetsNumber", "02"},
    {"targetsTitle", "拷贝目标"},
    {"addTargetHelp", "添加本地磁盘或 NAS 目标"},
    {"modeLabel", "拷贝模式"},
    {"verificationLabel", "校验算法"},
    {"emptyTargetTitle", "素材要拷到哪里？"},
    {"emptyTargetText", "选择本地磁盘、移动硬盘\n或文件管理器中已挂载的 NAS 目录"},
    {"emptyTargetAction", "选择目标目录  ↗"},
    {"removeTargetHelp", "移除此拷贝目标"},
    {"revealTargetHelp", "在文件管理器中查看目标"},
    {"ejectTargetHelp", "安全推出目标存储卷"},
    {"addAnother", "添加另一份副本"},
    {"rulesNumber", "03"},
    {"rulesTitle", "归档规则"},
    {"projectCaption", "项目名称（可选）"},
    {"projectPlaceholder", "例如：太行山秋色"},
    {"cameraPlaceholder", "机位：1 / A"},
    {"cardPlaceholder", "卡号：01"},
    {"workflowLink", "模板、筛选、同名策略与预设…"},
    {"previewTitle", "归档路径预览"},
    {"panoramaNote", "大疆 PANORAMA 归入“全景序列”，保留分组与原名，不拆 RAW/JPG；延时序列与视频代理分别归档。"},
    {"quickNote", quickNote},
    {"dualLabel", dualLabel},
    {"dualText", dualText},
    {"singleCopyHint", singleCopyHint},
    {"sameVolumeWarning", sameVolumeWarning},
    {"caution", clearCardCaution},
    {"addToQueue", addToQueue},
    {"retry", retryJob},
    {"retryTooltip", retryTooltip},
    {"stopHelp", stopHelp},
    {"companionOffer", companionOffer},
    {"companionButton", companionButton},
    {"layoutCustomItem", layoutCustomItem},
    // The one button of the alert of a companion that could not be started.
    {"alertOk", "好"},
};

}  // namespace Quillmere::WorkbenchTexts
