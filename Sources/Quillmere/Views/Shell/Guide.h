// The static pages' cards for QML: the settings page's six help blocks, the guide's cards
// and the version page's feature cards, each {title, symbol, paragraphs}. Main thread.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class QQmlEngine;
class QJSEngine;

namespace Quillmere {

class Guide : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QVariantList preferencesBlocks READ preferencesBlocks CONSTANT)
  Q_PROPERTY(QVariantList helpCards READ helpCards CONSTANT)
  Q_PROPERTY(QVariantList featureCards READ featureCards CONSTANT)
  // The shortcut lines as one paragraph.
  Q_PROPERTY(QString shortcutText READ shortcutText CONSTANT)
  Q_PROPERTY(QString shortcutCardTitle READ shortcutCardTitle CONSTANT)
  Q_PROPERTY(QString shortcutCardSymbol READ shortcutCardSymbol CONSTANT)
  Q_PROPERTY(QString currentVersionSymbol READ currentVersionSymbol CONSTANT)
  Q_PROPERTY(QStringList currentVersionParagraphs READ currentVersionParagraphs CONSTANT)

 public:
  using QObject::QObject;
  static Guide* create(QQmlEngine*, QJSEngine*);

  static QVariantList preferencesBlocks();
  static QVariantList helpCards();
  static QVariantList featureCards();
  static QStringList shortcutLines();
  static QString shortcutText() { return shortcutLines().join(QLatin1Char('\n')); }
  static QString shortcutCardTitle();
  static QString shortcutCardSymbol();
  static QString currentVersionSymbol();
  static QStringList currentVersionParagraphs();
};

}  // namespace Quillmere
