// Screen readers hear a disabled control as disabled. Qt Quick's accessible items report no
// disabled state at all (an AT-SPI reader then announces every control as enabled), so every
// item's interface is wrapped: the wrapper answers as Qt Quick's own interface does and adds
// the disabled state whenever the item is not enabled. Installed once per process, before the
// first window; main thread.
#pragma once

namespace Quillmere {

void installEnabledStateAccessibility();

}  // namespace Quillmere
