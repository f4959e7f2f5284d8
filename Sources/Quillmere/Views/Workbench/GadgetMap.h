// A Q_GADGET value as a QVariantMap of its properties, the one form every QML binding reads
// without registering the type. Pure; any thread.
#pragma once

#include <QMetaProperty>
#include <QVariantList>
#include <QVariantMap>

namespace Quillmere {

template <typename Gadget>
QVariantMap gadgetMap(const Gadget& value) {
  QVariantMap map;
  const QMetaObject& meta = Gadget::staticMetaObject;
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    const QMetaProperty property = meta.property(i);
    map.insert(QString::fromLatin1(property.name()), property.readOnGadget(&value));
  }
  return map;
}

template <typename Range>
QVariantList gadgetMaps(const Range& values) {
  QVariantList list;
  for (const auto& value : values) list.append(gadgetMap(value));
  return list;
}

}  // namespace Quillmere
