/*
 * Looks a symbol name up for QML and logs a warning when symbolGlyph returns nothing.
 */
#include "Views/Theme/Symbols.h"

#include <QtDebug>

#include "Views/Theme/SymbolTable.h"

namespace Quillmere {

QString Symbols::glyph(const QString& symbol) const {
  QString glyph = symbolGlyph(symbol);
  if (glyph.isEmpty()) qWarning() << "No glyph for the symbol" << symbol;
  return glyph;
}

}  // namespace Quillmere
