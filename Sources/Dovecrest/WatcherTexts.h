// The watcher's fixed names and its one log line. The watcher shares nothing with the
// application but these names.
#pragma once

namespace Dovecrest::texts {

// The application's identifier; also the subsystem of the watcher's log.
inline constexpr const char* applicationIdentifier = "com.keddrin.pellamore";
inline constexpr const char* logCategory = "Dovecrest";
// The application's desktop file, which must name the executable the watcher starts.
inline constexpr const char* applicationDesktopFile = "com.keddrin.pellamore.desktop";
inline constexpr const char* applicationExecutable = "tarnwick";
// Followed by the error text; the program's only log line.
inline constexpr const char* couldNotOpen = "Could not open Tarnwick: ";

}  // namespace Dovecrest::texts
