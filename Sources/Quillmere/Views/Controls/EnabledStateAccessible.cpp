#include "Views/Controls/EnabledStateAccessible.h"

#include <QAccessible>
#include <QQuickItem>

#include <utility>

namespace Quillmere {

namespace {

QAccessible::UpdateHandler announcementObserver = nullptr;

void announceDisabledChange(QQuickItem* item) {
  QAccessible::State changed;
  changed.disabled = true;
  QAccessibleStateChangeEvent event(item, changed);
  if (announcementObserver) announcementObserver(&event);
  QAccessible::updateAccessibility(&event);
}

// Qt Quick's interface of one item, answered unchanged but for the disabled state. The inner
// interface stays in Qt's cache under its own id; the wrapper takes the item's place there and
// removes the inner one when it goes. While it lives, a change of the item's enabled state
// (its own or its parent's) is announced as a change of the disabled state, so that a screen
// reader hears that a control became available or unavailable.
class EnabledStateInterface : public QAccessibleInterface {
 public:
  EnabledStateInterface(QAccessibleInterface* inner, QQuickItem* item)
      : inner_(inner), innerId_(QAccessible::uniqueId(inner)) {
    enabledWatch_ = QObject::connect(item, &QQuickItem::enabledChanged, item, [item] { announceDisabledChange(item); });
  }
  ~EnabledStateInterface() override {
    QObject::disconnect(enabledWatch_);
    QAccessible::deleteAccessibleInterface(innerId_);
  }

  bool isValid() const override { return inner_->isValid(); }
  QObject* object() const override { return inner_->object(); }
  QWindow* window() const override { return inner_->window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    return inner_->relations(match);
  }
  QAccessibleInterface* focusChild() const override { return inner_->focusChild(); }
  QAccessibleInterface* childAt(int x, int y) const override { return inner_->childAt(x, y); }
  QAccessibleInterface* parent() const override { return inner_->parent(); }
  QAccessibleInterface* child(int index) const override { return inner_->child(index); }
  int childCount() const override { return inner_->childCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override { return inner_->indexOfChild(child); }
  QString text(QAccessible::Text kind) const override { return inner_->text(kind); }
  void setText(QAccessible::Text kind, const QString& text) override { inner_->setText(kind, text); }
  QRect rect() const override { return inner_->rect(); }
  QAccessible::Role role() const override { return inner_->role(); }
  QAccessible::State state() const override {
    QAccessible::State state = inner_->state();
    auto* item = qobject_cast<QQuickItem*>(inner_->object());
    if (item && !item->isEnabled()) state.disabled = true;
    return state;
  }
  QColor foregroundColor() const override { return inner_->foregroundColor(); }
  QColor backgroundColor() const override { return inner_->backgroundColor(); }
  void* interface_cast(QAccessible::InterfaceType type) override { return inner_->interface_cast(type); }
  void virtual_hook(int id, void* data) override { inner_->virtual_hook(id, data); }

 private:
  QAccessibleInterface* inner_;
  QAccessible::Id innerId_;
  QMetaObject::Connection enabledWatch_;
};

bool creatingInner = false;

QAccessibleInterface* enabledStateFactory(const QString&, QObject* object) {
  auto* item = qobject_cast<QQuickItem*>(object);
  if (creatingInner || !item) return nullptr;
  creatingInner = true;
  QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
  creatingInner = false;
  return inner ? new EnabledStateInterface(inner, item) : nullptr;
}

}  // namespace

QAccessible::UpdateHandler observeEnabledStateAnnouncements(QAccessible::UpdateHandler observer) {
  return std::exchange(announcementObserver, observer);
}

void installEnabledStateAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(enabledStateFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace Quillmere
