// The system symbol names the pages use, each mapped onto one glyph of the Material Icons
// font that the application draws its symbols with. One table; pure; any thread.
#pragma once

#include <QString>

#include <span>

namespace Quillmere {

inline constexpr const char* symbolFontFamily = "Material Icons";

struct SymbolGlyph {
  const char* symbol;
  char16_t codepoint;
};

std::span<const SymbolGlyph> symbolTable();
// The glyph's text; empty for a name the table does not hold.
QString symbolGlyph(const QString& symbol);

}  // namespace Quillmere
