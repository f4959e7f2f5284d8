// Every user-visible text of device recognition: brand titles, evidence sentences and the
// display texts of a recognition. Constants; any thread.
#pragma once

#include <string_view>

namespace Quillmere::DeviceTexts {

// Brand titles.
inline constexpr std::string_view canonTitle = "佳能相机";
inline constexpr std::string_view sonyTitle = "索尼相机";
inline constexpr std::string_view goProTitle = "GoPro 运动相机";
inline constexpr std::string_view insta360Title = "Insta360 相机";
inline constexpr std::string_view djiPocketTitle = "大疆 Pocket 口袋相机";
inline constexpr std::string_view djiActionTitle = "大疆 Action 运动相机";
inline constexpr std::string_view djiMobileTitle = "大疆 Mobile 手机拍摄";
inline constexpr std::string_view djiDroneTitle = "大疆飞行器";
inline constexpr std::string_view djiAerialCameraTitle = "大疆航拍相机";
inline constexpr std::string_view djiUnknownTitle = "大疆设备 · 类型待确认";
inline constexpr std::string_view phoneTitle = "Apple 手机 / 相机";

// Evidence of a metadata sample: the prefix before "make model", and the phone's caveat.
inline constexpr std::string_view metadataEvidencePrefix = "文件元数据：";
inline constexpr std::string_view phoneStabilizerCaveat = "；不能确认是否使用手机稳定器";

// Evidence of the naming rules.
inline constexpr std::string_view canonNamingEvidence = "佳能 RAW 格式或 xxxCANON 专用目录";
inline constexpr std::string_view sonyNamingEvidence = "ARW / MSDCF / PRIVATE/M4ROOT 特征";
inline constexpr std::string_view goProNamingEvidence = "GoPro 专用目录或标准章节命名";
inline constexpr std::string_view insta360NamingEvidence = "INSV / INSP 专用文件格式";
inline constexpr std::string_view djiNamingEvidence = "DJI_ 文件命名；飞行器 / Pocket / Action 共用，需机型元数据细分";

// Display texts of a recognition.
inline constexpr std::string_view modelSeparator = " · ";  // between a brand title and its model
inline constexpr std::string_view unrecognizedTitle = "设备未识别";
inline constexpr std::string_view inferredMark = "（推测）";
inline constexpr std::string_view mixedDevicesPrefix = "混合设备素材 · ";
inline constexpr std::string_view mixedDevicesSeparator = " / ";
inline constexpr std::string_view folderDeviceSeparator = "+";
inline constexpr std::string_view unrecognizedDetail = "未找到可靠的品牌或机型信息；文件名可能已更改。";
inline constexpr std::string_view inferredDetailMark = "（依据特征推测）";
inline constexpr std::string_view detailColon = "：";

}  // namespace Quillmere::DeviceTexts
