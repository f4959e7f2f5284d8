// The window frame's presenter: its texts, the menu commands and shortcuts, navigation rows
// and header links with what they do, the footer's counts, the version text, drops onto the
// window, revealing the state folder, and reading the media information of each newly selected
// preview file. Main thread.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <filesystem>
#include <functional>

class QQmlEngine;
class QJSEngine;

namespace Quillmere {

class StorrowModel;

class Shell : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // By key (a map: the names are many and only read).
  Q_PROPERTY(QVariant texts READ textsVariant CONSTANT)
  Q_PROPERTY(QVariantList menus READ menus CONSTANT)
  Q_PROPERTY(QVariantList commands READ commands CONSTANT)
  Q_PROPERTY(QVariantList navigationRows READ navigationRows CONSTANT)
  Q_PROPERTY(QVariantList headerLinks READ headerLinks CONSTANT)
  Q_PROPERTY(QString version READ version CONSTANT)
  Q_PROPERTY(QString versionLink READ versionLink CONSTANT)
  Q_PROPERTY(QString sourceCount READ sourceCount NOTIFY countsChanged)
  Q_PROPERTY(QString targetCount READ targetCount NOTIFY countsChanged)
  Q_PROPERTY(QString stateFolder READ stateFolder CONSTANT)
  // The guide's lines about the state folder: where it is and that the reports lie below it.
  Q_PROPERTY(QString stateFolderNote READ stateFolderNote CONSTANT)
  Q_PROPERTY(QUrl brandImage READ brandImage CONSTANT)

 public:
  struct Hooks {
    // Shows the path in the file manager.
    std::function<void(const std::filesystem::path&)> reveal;
    // The quit command.
    std::function<void()> quit;
  };

  Shell(StorrowModel& model, Hooks hooks, QObject* parent = nullptr);
  static Shell* create(QQmlEngine*, QJSEngine*);

  // The application's version: the application's own version text when it has one, else "1.0".
  static QString releaseVersion();

  QVariantMap texts() const;
  QVariant textsVariant() const { return texts(); }
  QVariantList menus() const;
  QVariantList commands() const;
  QVariantList navigationRows() const;
  QVariantList headerLinks() const;
  QString version() const { return releaseVersion(); }
  QString versionLink() const;
  QString sourceCount() const;
  QString targetCount() const;
  QString stateFolder() const;
  QString stateFolderNote() const;
  QUrl brandImage() const;

  // Runs the menu command or shortcut with this id; false for an unknown id.
  Q_INVOKABLE bool perform(const QString& id);
  Q_INVOKABLE void revealStateFolder();
  // Shows a source or a scanned file in the file manager.
  Q_INVOKABLE void reveal(const QString& path);
  Q_INVOKABLE bool acceptsDrop(const QList<QUrl>& urls) const;
  // Adds every local file or folder as a source, then shows the workbench; false (nothing
  // changes) when the drop holds no local file.
  Q_INVOKABLE bool drop(const QList<QUrl>& urls);

 signals:
  void countsChanged();

 private:
  StorrowModel& model_;
  Hooks hooks_;
};

}  // namespace Quillmere
