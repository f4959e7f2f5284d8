// Shows a file or folder selected in the file manager: org.freedesktop.FileManager1.ShowItems
// over the session bus, else the folder that holds it opened by the desktop. Main thread.
#pragma once

#include <QString>

#include <filesystem>

namespace Quillmere {

// The item's URI as the file manager takes it ("#", "%" and spaces percent-encoded).
QString fileManagerUri(const std::filesystem::path& path);
// The folder opened when no file manager answers on the bus.
std::filesystem::path revealFallbackFolder(const std::filesystem::path& path);
void revealInFileManager(const std::filesystem::path& path);

}  // namespace Quillmere
