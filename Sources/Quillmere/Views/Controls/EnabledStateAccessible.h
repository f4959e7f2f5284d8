// Screen readers hear a disabled control as disabled. Qt Quick's accessible items report no
// disabled state at all (an AT-SPI reader then announces every control as enabled), so every
// item's interface is wrapped: the wrapper answers as Qt Quick's own interface does and adds
// the disabled state whenever the item is not enabled, and it announces a change of that
// state (an accessible state-change event) when the item's enabled state changes. Installed
// once per process, before the first window; main thread.
#pragma once

#include <QAccessible>

namespace Quillmere {

void installEnabledStateAccessibility();

// Hands every announcement of a changed disabled state to `observer` too (none: to no one),
// just before Qt's accessibility receives it; returns the observer it replaces. Qt passes
// updates on only while an assistive technology has made its accessibility active, which a
// test's offscreen window never is. Main thread.
QAccessible::UpdateHandler observeEnabledStateAnnouncements(QAccessible::UpdateHandler observer);

}  // namespace Quillmere
