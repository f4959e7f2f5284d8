// The application model as the QML singleton "Store" (not "model": list delegates shadow
// that name). Main thread.
#pragma once

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "Model/StorrowModel.h"

class QQmlEngine;
class QJSEngine;

namespace Quillmere {

struct Store {
  Q_GADGET
  QML_FOREIGN(Quillmere::StorrowModel)
  QML_NAMED_ELEMENT(Store)
  QML_SINGLETON

 public:
  static StorrowModel* create(QQmlEngine*, QJSEngine*);
};

}  // namespace Quillmere
