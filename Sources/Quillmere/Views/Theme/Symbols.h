// Symbol names to glyphs for QML. An unknown name warns (the page tests fail on warnings)
// and draws nothing. Main thread.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace Quillmere {

class Symbols : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;
  Q_INVOKABLE QString glyph(const QString& symbol) const;
};

}  // namespace Quillmere
