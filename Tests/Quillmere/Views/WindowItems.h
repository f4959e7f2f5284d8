// Finding the window's items and acting on them the way assistive technology does: by object
// name or accessible name, pressed through the accessible press action.
#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

namespace ViewsTesting {

inline QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& match) {
  if (!root) return nullptr;
  if (match(root)) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findItem(child, match)) return found;
  return nullptr;
}

inline QQuickItem* byName(QQuickItem* root, const QString& name) {
  return findItem(root, [&](QQuickItem* item) { return item->objectName() == name; });
}
inline QQuickItem* byName(QQuickWindow* window, const QString& name) { return byName(window->contentItem(), name); }

// Every item below `root` with this object name, in tree order.
inline QList<QQuickItem*> allByName(QQuickItem* root, const QString& name) {
  QList<QQuickItem*> found;
  findItem(root, [&](QQuickItem* item) {
    if (item->objectName() == name) found.append(item);
    return false;
  });
  return found;
}

inline bool shownOnScreen(QQuickItem* item) {
  for (QQuickItem* at = item; at; at = at->parentItem())
    if (!at->isVisible() || at->opacity() == 0) return false;
  return true;
}

// The shown item whose accessible name is `name` and whose role is `role`.
inline QQuickItem* byAccessibleName(QQuickWindow* window, const QString& name,
                                    QAccessible::Role role = QAccessible::Button) {
  return findItem(window->contentItem(), [&](QQuickItem* item) {
    if (!shownOnScreen(item)) return false;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
    return iface && iface->role() == role && iface->text(QAccessible::Name) == name;
  });
}

// Presses the item through its accessible press action; false when it has none.
inline bool press(QQuickItem* item) {
  if (!item) return false;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
  if (!iface || !iface->actionInterface()) return false;
  iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  return true;
}

inline void settle(QQuickWindow* window) {
  QCoreApplication::processEvents();
  QTest::qWait(0);
  window->contentItem()->polish();
  QCoreApplication::processEvents();
}

}  // namespace ViewsTesting
