// Every user-visible text of the job runner, byte for byte, so that code and tests use the
// same bytes. Texts the model also uses (the history's running and waiting statuses, a new
// job's detail, the empty speed and time, a source that is not an absolute path) are the
// model's, in Model/ModelTexts.h. Constants only; any thread.
#pragma once

namespace Quillmere::RunnerTexts {

// Enqueueing.
inline constexpr const char* noDestinations = "请先添加目标目录。";
inline constexpr const char* dualNeedsTwo = "双盘备份至少需要两个目标目录。";
inline constexpr const char* recognizingDevices = "正在识别拍摄设备，完成后按当前设置加入队列…";
// Followed by the path.
inline constexpr const char* sourceUnavailable = "数据源不可用：";
// Followed by the template error's text.
inline constexpr const char* templateInvalid = "目录模板无效：";
// A name of the job's folder that no file system can hold; followed by that name.
inline constexpr const char* folderNameTooLong = "目录名称超过 255 字节，请缩短项目名称或标签：";

// Queue details.
inline constexpr const char* queueStopped = "队列已停止，可手动恢复";
inline constexpr const char* resumeDetail = "将复核已完成文件，重拷未完成文件";
inline constexpr const char* userCancelled = "用户取消";
inline constexpr const char* userCancelledWait = "用户取消设备等待";
inline constexpr const char* removedFromQueue = "已从任务列表移除；已拷贝文件、历史记录与报告保留。";
inline constexpr const char* reconnectedResuming = "设备已连接，复核恢复";

// History.
inline constexpr const char* statusCompleted = "已完成";
inline constexpr const char* statusCompletedWithSkips = "完成（有跳过）";
inline constexpr const char* statusFailed = "失败";
inline constexpr const char* statusStopped = "已终止";
inline constexpr const char* entryRunningDetail = "任务进行中";

// Phases and the live status.
inline constexpr const char* phasePreparing = "准备拷贝与检查路径";
inline constexpr const char* phaseNotFinished = "拷贝未完成";
inline constexpr const char* phaseStopped = "已终止 · 已完成文件保留";
inline constexpr const char* phaseWaitingForMedia = "等待设备重连 · 已完成文件将重新复核";
inline constexpr const char* phaseStopping = "正在终止，等待文件释放";
inline constexpr const char* phasePaused = "已暂停 · 保持设备连接";
inline constexpr const char* phaseResumed = "继续拷贝与校验";
// While the job's report set is written, after the engine's last snapshot.
inline constexpr const char* phaseSavingReport = "正在保存报告与校验清单…";
inline constexpr const char* phaseQuickDone = "拷贝完成 · 请查看报告中的校验范围";
// verifiedPrefix + "SHA256" + verifiedSuffix.
inline constexpr const char* verifiedPrefix = "所选范围的全部副本已通过 ";
inline constexpr const char* verifiedSuffix = " 校验";
// conflictPhasePrefix + N + conflictPhaseSuffix.
inline constexpr const char* conflictPhasePrefix = "警告：完成但有 ";
inline constexpr const char* conflictPhaseSuffix = " 个同名不同内容文件未备份";
inline constexpr const char* mediaReconnected = "设备已重新连接，准备复核恢复";
inline constexpr const char* engineDone = "已完成";
inline constexpr const char* compatibleVolume = "兼容存储卷";
inline constexpr const char* speedCalculating = "计算中…";
inline constexpr const char* speedVerifying = "校验中";
inline constexpr const char* etaDone = "完成";
// etaPrefix + remaining time + etaSuffix.
inline constexpr const char* etaPrefix = "约 ";
inline constexpr const char* etaSuffix = "（含校验）";
inline constexpr const char* minutes = " 分 ";
inline constexpr const char* seconds = " 秒";

// Completion message: copied + copiedMiddle + skipped + skippedSuffix + the closing sentence.
inline constexpr const char* copiedMiddle = " 个文件副本已拷贝，";
inline constexpr const char* skippedSuffix = " 个已复核跳过。";
inline constexpr const char* quickModeNote = "快速模式只检查大小，未做内容哈希校验。";
inline constexpr const char* checkBeforeEject = "请核对拷贝范围和报告，再推出存储卡。";
// conflictMessagePrefix + N + conflictMessageSuffix.
inline constexpr const char* conflictMessagePrefix = "警告：";
inline constexpr const char* conflictMessageSuffix = " 个同名不同内容文件被跳过，未完成备份，请处理冲突后重试。";
// Followed by the report writer's error text.
inline constexpr const char* reportSaveFailed = "报告保存失败：";

// Volume identity.
inline constexpr const char* identityMismatch = "存储卷身份与原队列不一致，请接回原设备。";
inline constexpr const char* reconnectMismatch = "重新连接的存储卷身份不匹配，请接回原存储卡和目标盘。";
// The reason after "path：" when a volume of the job is not mounted and the engine is not called.
inline constexpr const char* volumeNotMounted = "存储卷未挂载";

// Presets.
inline constexpr const char* presetNameMissing = "请输入预设名称。";

// Keeping the system awake during a job.
inline constexpr const char* keepAwakeReason = "Fennoway正在拷贝并校验素材";

}  // namespace Quillmere::RunnerTexts

namespace Quillmere::RunnerTexts {

// A finished job's detail that begins with this skipped same-name files with other content: the
// conflict message's own beginning, so that the two cannot drift apart.
inline constexpr const char* warningDetailPrefix = conflictMessagePrefix;

}  // namespace Quillmere::RunnerTexts
