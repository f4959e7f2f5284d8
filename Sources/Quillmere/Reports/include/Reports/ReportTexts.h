// Every user-visible Chinese text of the report set, its errors and its export, in one place so
// that the writer and the tests use the same bytes. Constants only; any thread.
#pragma once

#include <string_view>

namespace Quillmere::ReportTexts {

// Title of report.txt and report.pdf, and the PDF's document title.
inline constexpr std::string_view title = "Fennoway 拷贝报告";

// The two notes stored in every report.json and repeated in the text and PDF report.
inline constexpr std::string_view checksumNote =
    "只有任务 completed 且 copied / skipped 有有效内容哈希的记录代表最终复核通过。"
    "失败或取消任务中的哈希仅为此前逐文件校验记录，不能确认当前副本仍一致。"
    "quick 仅比较文件大小，不是内容校验；skipped-conflict 不代表已备份。"
    "报告范围仅限所选任务，不能作为格式化或删除源卡的授权。";
inline constexpr std::string_view mhlNote =
    "MHL 1.1 仅导出已内容校验通过的 MD5 / XXH64 非空文件；SHA256、BLAKE3、quick 和冲突跳过不写入 MHL。"
    "全部算法与全部任务结果以 JSON / TXT / 校验清单为准。MHL 为原版 1.1，不是 ASC MHL。";

// Errors of the domain "ReportExporter".
inline constexpr std::string_view invalidTaskIdentifier = "无效的报告任务编号";  // code 1
inline constexpr std::string_view pdfNotCreated = "无法创建 PDF 报告";           // code 2

// Lines of report.txt and report.pdf, in their order.
inline constexpr std::string_view taskIdentifier = "任务编号：";
inline constexpr std::string_view taskStatus = "任务状态：";
inline constexpr std::string_view startedAt = "开始时间：";
inline constexpr std::string_view finishedAt = "结束时间：";
inline constexpr std::string_view duration = "用时：";
inline constexpr std::string_view seconds = " 秒";
inline constexpr std::string_view source = "数据源：";
inline constexpr std::string_view destinationNumber = "目标 ";  // + n + fullWidthColon + path
inline constexpr std::string_view fullWidthColon = "：";
inline constexpr std::string_view relativeFolder = "归档子目录：";
inline constexpr std::string_view scope = "拷贝范围：";
inline constexpr std::string_view scopeMediaOnly = "仅媒体及选定伴随文件";
inline constexpr std::string_view scopeWholeFolder = "完整目录（按引擎排除规则）";
// A scope narrowed by the job's filter: "按素材筛选（" + the filter's parts joined by "，" + "）",
// after scopeMediaOnly + "，" when both apply, then how many files of the source it left out.
inline constexpr std::string_view scopeFiltered = "按素材筛选（";
inline constexpr std::string_view scopeFilteredEnd = "）";
inline constexpr std::string_view scopeFilterPartSeparator = "，";
inline constexpr std::string_view scopeFilterListSeparator = "、";
inline constexpr std::string_view scopeFilterCategories = "类别：";
inline constexpr std::string_view scopeFilterExtensions = "扩展名：";
inline constexpr std::string_view scopeFilterNothingAccepted = "无";
inline constexpr std::string_view scopeFilterModified = "修改日期：";
inline constexpr std::string_view scopeFilterModifiedFrom = "不早于 ";
inline constexpr std::string_view scopeFilterModifiedUntil = "不晚于 ";
inline constexpr std::string_view scopeFilterModifiedRange = " 至 ";
inline constexpr std::string_view scopeFilterNoProxies = "不含视频代理";
inline constexpr std::string_view scopeLeftOut = "；数据源中另有 ";  // + n
inline constexpr std::string_view scopeLeftOutTail = " 个文件被筛选排除，未拷贝";
inline constexpr std::string_view scopeLeftOutUnknown = "；被筛选排除的文件数未知";
inline constexpr std::string_view categorized = "；分类存放：";
inline constexpr std::string_view yes = "是";
inline constexpr std::string_view no = "否";
inline constexpr std::string_view verificationMode = "选定校验模式：";
inline constexpr std::string_view copiedCopies = "拷贝副本：";
inline constexpr std::string_view skippedAfterCheck = "；复核跳过：";
inline constexpr std::string_view skippedAsConflict = "；冲突跳过：";
inline constexpr std::string_view contentVerifiedCopies = "内容校验通过副本：";
inline constexpr std::string_view expectedCopies = "预计文件副本：";
inline constexpr std::string_view notProvided = "未提供";
inline constexpr std::string_view uncompletedCopies = "；未完成副本：";
inline constexpr std::string_view unknown = "未知";
inline constexpr std::string_view error = "错误：";
inline constexpr std::string_view mhlCoverage = "MHL 覆盖：";
inline constexpr std::string_view mhlCoverageTail =
    " 条；省略项包括算法不兼容、未校验、零字节（1.1 schema要求正整数大小）、目标元数据不可读取或大小已变化。";
inline constexpr std::string_view fileDetails = "文件传输明细（保留完整源与目标路径）";
inline constexpr std::string_view rowSource = "源：";
inline constexpr std::string_view rowDestination = "目标：";
inline constexpr std::string_view noContentHash = "无内容哈希";
inline constexpr std::string_view relayHeading = "主盘中转读取记录";
inline constexpr std::string_view relayOriginalSource = "原始来源：";
inline constexpr std::string_view relayActuallyRead = "实际读取：";
inline constexpr std::string_view relayBackupTarget = "备份目标：";
inline constexpr std::string_view reportEnd = "报告结束 · ";
inline constexpr std::string_view reportEndTotal = " · 共 ";
inline constexpr std::string_view reportEndTail = " 条文件副本记录";

// Verdicts of one row in the file details.
inline constexpr std::string_view verdictFinallyVerified = "最终源 / 目标内容核对一致";
inline constexpr std::string_view verdictPriorHashOnly = "曾完成逐文件校验；最终一致性未确认";
inline constexpr std::string_view verdictUnconfirmed = "未确认内容一致";

// The checksum manifest's line when nothing was content-verified.
inline constexpr std::string_view manifestNothingVerified = "# 无内容校验通过的文件；quick 不是内容校验。";

// transfer.log's second line.
inline constexpr std::string_view logOrderComment = "# 文件记录按引擎完成顺序；引擎未提供逐文件时间戳。";

// PDF page footer.
inline constexpr std::string_view pdfFooter = "Fennoway · 文件传输与内容校验报告";
inline constexpr std::string_view pdfPagePrefix = "第 ";
inline constexpr std::string_view pdfPageSuffix = " 页";

// Messages of saving a copy of one report file.
inline constexpr std::string_view exportNoReport = "该任务没有报告。";
inline constexpr std::string_view exportFailedPrefix = "导出失败：";

}  // namespace Quillmere::ReportTexts
