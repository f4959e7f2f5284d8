// The desktop's colour scheme as the appearance source reports it: the Linux layer reads it
// (the desktop portal) and the window's theme follows it. Pure; any thread.
#pragma once

namespace Quillmere {

// What the desktop reports; unknown when nothing answers.
enum class SystemScheme { unknown, light, dark };

}  // namespace Quillmere
