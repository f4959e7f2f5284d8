// The one order in which the system lists paths and names, as a file browser shows them:
// runs of digits compared by numeric value, letters without regard to case, and remaining
// ties broken by code points so that the order is total and the same on every machine.
// Pure; any thread.
#pragma once

#include <string_view>

namespace StorrowCore {

// Negative, zero or positive as a sorts before, equal to, or after b. Zero only for equal texts.
int finderCompare(std::string_view a, std::string_view b);
inline bool finderLess(std::string_view a, std::string_view b) { return finderCompare(a, b) < 0; }

}  // namespace StorrowCore
