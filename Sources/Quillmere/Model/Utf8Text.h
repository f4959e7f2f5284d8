// UTF-8 bytes (the engine's texts, our text headers, stored strings) as a QString. Pure; any
// thread.
#pragma once

#include <QString>

#include <string_view>

namespace Quillmere {

inline QString utf8Text(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace Quillmere
