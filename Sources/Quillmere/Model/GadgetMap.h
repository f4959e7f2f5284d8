// A Q_GADGET value read through its properties: as a QVariantMap (the one form every QML
// binding reads without registering the type), and as list-model roles, one per property in
// declaration order from Qt::UserRole + 1, named after the property. Pure; any thread.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMetaProperty>
#include <QVariant>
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

template <typename Gadget>
QHash<int, QByteArray> gadgetRoleNames() {
  QHash<int, QByteArray> names;
  const QMetaObject& meta = Gadget::staticMetaObject;
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
    names.insert(Qt::UserRole + 1 + (i - meta.propertyOffset()), meta.property(i).name());
  return names;
}

// The property behind a role of gadgetRoleNames; invalid for any other role.
template <typename Gadget>
QVariant gadgetRole(const Gadget& value, int role) {
  const QMetaObject& meta = Gadget::staticMetaObject;
  const int index = meta.propertyOffset() + role - (Qt::UserRole + 1);
  if (role <= Qt::UserRole || index >= meta.propertyCount()) return {};
  return meta.property(index).readOnGadget(&value);
}

}  // namespace Quillmere
