// Finding the window's items in the tests: depth first through the visual tree (popups and
// menus included, as they sit in the window's overlay). Main thread.
#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <functional>

namespace ViewsTesting {

// The first item at or below root that matches, depth first.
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

}  // namespace ViewsTesting
