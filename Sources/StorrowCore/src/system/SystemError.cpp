#include "system/SystemError.h"

#include <locale.h>
#include <string.h>

namespace StorrowCore::engine {

std::string systemErrorText(int errorNumber) {
  // strerror follows the user's language and is not thread-safe; strerror_l on a C locale
  // gives the English text and is.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (cLocale == static_cast<locale_t>(0)) return "Unknown error " + std::to_string(errorNumber);
  return strerror_l(errorNumber, cLocale);
}

std::string systemErrorMessage(const std::string& path, int errorNumber) {
  return path + "：" + systemErrorText(errorNumber);
}

StorrowError ioError(const std::string& path, int errorNumber) {
  return StorrowError::io(systemErrorMessage(path, errorNumber));
}

}  // namespace StorrowCore::engine
