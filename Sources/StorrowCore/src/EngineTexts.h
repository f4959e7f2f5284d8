// The copy engine's Chinese texts that are not built by StorrowError itself, in one place so
// the code and its tests use the same bytes. Constants; any thread.
#pragma once

#include <string_view>

namespace StorrowCore::engine::texts {

// Naming templates. The message is followed by the template that was rendered.
inline constexpr std::string_view unsupportedPlaceholder = "模板包含不支持的占位符：";
// Folder-template labels that disappear together with an empty camera or card value.
inline constexpr std::string_view cameraLabel = "机位{camera}";
inline constexpr std::string_view cardLabel = "卡号{card}";

// The system's random source failed while making a UUID.
inline constexpr std::string_view uuidUnavailable = "无法生成唯一标识";

// Copy pipeline: progress phases, in the order they occur for one file and destination.
inline constexpr std::string_view phaseCheckingExisting = "复核已存在文件";
inline constexpr std::string_view phaseSkippedVerified = "已复核跳过";
inline constexpr std::string_view phaseSkippedConflict = "同名不同内容已跳过（未校验）";
inline constexpr std::string_view phaseCopying = "正在拷贝";
inline constexpr std::string_view phaseWrittenAwaitingVerify = "拷贝阶段 · 文件已写入，等待校验";
inline constexpr std::string_view phaseVerifyFromProof = "校验阶段 · 使用主拷贝已验证清单";
inline constexpr std::string_view phaseVerifyReadingSource = "校验阶段 · 读取源文件";
inline constexpr std::string_view phaseCompatiblePublish = "校验阶段 · 兼容存储卷保存";
inline constexpr std::string_view phaseFinalTargetCheck = "最终目标复核";
inline constexpr std::string_view phaseFileDone = "文件完成";
inline constexpr std::string_view phaseTargetStateCheck = "目标状态复核";
inline constexpr std::string_view phaseFinalSourceCheck = "最终源清单复核";
inline constexpr std::string_view phaseFinished = "已完成";

// Copy pipeline: job rules that are not met.
inline constexpr std::string_view noDestination = "请至少选择一个目标目录";
// A name of the job's folder longer than a file system stores; followed by that name.
inline constexpr std::string_view folderNameTooLong = "目录名称超过 255 字节，文件系统无法保存：";
inline constexpr std::string_view duplicatePlanPath = "任务清单存在重复路径，请调整归档命名后重试。";
inline constexpr std::string_view nothingToCopy = "源目录中没有符合当前筛选的文件";
// Followed by the target path, then sequenceConflictSuffix.
inline constexpr std::string_view sequenceConflictPrefix =
    "全景、延时序列或视频代理存在同名但内容不同的文件，为保留原文件名已停止：";
inline constexpr std::string_view sequenceConflictSuffix = "。请选择新的项目名称或目标目录后重试。";
// Followed by the target path, then sharedTargetSuffix.
inline constexpr std::string_view sharedTargetPrefix = "多个源文件映射到同一归档路径：";
inline constexpr std::string_view sharedTargetSuffix = "。请保留父目录或使用新的命名模板。";

// Copy pipeline: reasons of a target that fails its re-check.
inline constexpr std::string_view reasonNoBaseline = "缺少文件复核凭据";
inline constexpr std::string_view reasonChangedBeforeOverwrite = "覆盖前目标状态发生变化";
inline constexpr std::string_view reasonReplacedOrResized = "文件被替换或大小发生变化";
inline constexpr std::string_view reasonSizeNotPlanned = "文件大小与任务清单不一致";
inline constexpr std::string_view reasonHashMismatch = "内容哈希与来源不一致";
inline constexpr std::string_view reasonReplacedWhileHashing = "校验期间文件被替换或大小发生变化";
inline constexpr std::string_view reasonKeptChanging = "多次内容复核期间属性仍持续变化";

// Copy pipeline: publishing failures. The exclusive-rename text is
// prefix + errno + infix + target path + "：" + system text.
inline constexpr std::string_view exclusiveRenameFailedPrefix = "保存文件失败（独占重命名，错误码 ";
inline constexpr std::string_view exclusiveRenameFailedInfix = "）：";
inline constexpr std::string_view compatibleWriteHashMismatch = "兼容写入后的 SHA256 校验失败：";
inline constexpr std::string_view replaceHashMismatch = "写后校验失败：";

// Copy pipeline: names at the destination. A temporary is temporaryPrefix + UUID +
// temporarySuffix; a kept-both copy gets keepBothInfix + n before its extension.
inline constexpr std::string_view temporaryPrefix = ".Fennoway-";
inline constexpr std::string_view temporarySuffix = ".partial";
inline constexpr std::string_view keepBothInfix = "_副本";

// Dual-disk relay.
inline constexpr std::string_view relayNeedsTwoVerified = "主盘中转备份至少需要两个目标，并启用内容校验。";
inline constexpr std::string_view relayPrimaryIncomplete =
    "主拷贝含未备份或未校验文件，已停止后续备份。请处理冲突后重试。";
inline constexpr std::string_view relayPrimaryPhasePrefix = "存储卡 → 主拷贝 · ";
inline constexpr std::string_view relayBackupPhasePrefix = "主拷贝 → 备份盘 · ";

}  // namespace StorrowCore::engine::texts
