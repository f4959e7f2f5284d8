// Every user-visible text of the Linux platform layer, byte for byte. Constants only.
#pragma once

namespace Quillmere::PlatformTexts {

// A second start while the first still owns the state folder: alreadyRunning + state folder.
inline constexpr const char* alreadyRunning = "Fennoway 已在运行，同一设置目录只能由一个窗口使用：";
// The lock file could not be made: lockFailed + "path：error".
inline constexpr const char* lockFailed = "无法锁定设置目录：";
// The title of the window that says why the application cannot start.
inline constexpr const char* startRefusedTitle = "Fennoway 无法启动";
// The running copy cannot be reached by a second start: channelFailed + the socket's error.
inline constexpr const char* channelFailed = "无法建立单实例通道，再次启动将不能唤起此窗口：";

// Why an eject failed (after the model's "推出失败："): noSystemBus / udisksNotRunning + the
// bus's own text; unknownToUdisks + the mount point.
inline constexpr const char* noSystemBus = "无法连接系统总线：";
inline constexpr const char* udisksNotRunning = "udisks2 服务未运行：";
inline constexpr const char* unknownToUdisks = "udisks2 中找不到该存储卷：";

// The quit question while a job runs or waits for media.
inline constexpr const char* quitTitle = "拷贝仍在进行";
inline constexpr const char* quitText = "结束任务后才能退出。已完成文件会保留，未完成文件下次从头拷贝。";
inline constexpr const char* quitContinue = "继续拷贝";
inline constexpr const char* quitStop = "终止任务并退出";

// The card-mount watcher's autostart entry.
inline constexpr const char* watcherEntryName = "Fennoway 插卡监视";

}  // namespace Quillmere::PlatformTexts
