// Every user-visible text of the Linux platform layer, byte for byte. Constants only.
#pragma once

namespace Quillmere::PlatformTexts {

// A second start while the first still owns the state folder: alreadyRunning + state folder.
inline constexpr const char* alreadyRunning = "Fennoway 已在运行，同一设置目录只能由一个窗口使用：";
// The lock file could not be made: lockFailed + "path：error".
inline constexpr const char* lockFailed = "无法锁定设置目录：";

}  // namespace Quillmere::PlatformTexts
