// Decimal numbers as every text of the program writes them: "." before the fraction whatever
// the process locale is (the application runs in the user's locale, where printf writes "40,0").
// Pure; any thread.
#pragma once

#include <string>

namespace StorrowCore {

// The value with exactly `fractionDigits` digits after the point, rounded as printf's "%.*f"
// rounds: 39.96 with one digit is "40.0"; no point at all with zero digits.
std::string fixedDecimalText(double value, int fractionDigits);

}  // namespace StorrowCore
