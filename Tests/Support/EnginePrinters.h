// Readable test failure messages for the engine's value types (GoogleTest finds PrintTo by
// argument-dependent lookup). Header only; any thread.
#pragma once

#include <ostream>

#include "StorrowCore/Enumerations.h"
#include "StorrowCore/ScanTypes.h"
#include "StorrowCore/StorrowError.h"

namespace StorrowCore {

inline void PrintTo(MediaCategory category, std::ostream* out) { *out << rawValue(category); }
inline void PrintTo(CopyAction action, std::ostream* out) { *out << rawValue(action); }
inline void PrintTo(PublishingMethod method, std::ostream* out) { *out << rawValue(method); }
inline void PrintTo(CopyStage stage, std::ostream* out) { *out << rawValue(stage); }
inline void PrintTo(CopyStatus status, std::ostream* out) { *out << rawValue(status); }

inline void PrintTo(const MediaFile& file, std::ostream* out) {
  *out << "{" << file.relativePath << ", " << file.size << ", " << rawValue(file.category) << "}";
}

inline void PrintTo(const StorrowError& error, std::ostream* out) { *out << error.errorDescription(); }

}  // namespace StorrowCore
