// The hand-off between a second start and the running application: a local socket named
// after the state folder. The running one listens; a second start sends "show" and exits.
// The socket lives in the user's runtime folder (private to the user, and short, so the
// address fits a socket's 108 bytes whatever the state folder's length); where that path
// would still be too long, or there is no runtime folder, it is an abstract socket of the
// same name. Main thread.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <filesystem>

namespace Quillmere {

class InstanceChannel : public QObject {
  Q_OBJECT

 public:
  struct Address {
    // A socket file's path, or the abstract socket's name.
    QString name;
    bool abstract = false;
  };
  // The channel's address for a state folder, beside the given runtime folder (empty: none).
  static Address address(const std::filesystem::path& stateFolder, const QString& runtimeFolder);
  // The same in this user's runtime folder.
  static Address address(const std::filesystem::path& stateFolder);

  // Asks the running application to show its window; true when it answered.
  static bool handOff(const std::filesystem::path& stateFolder, int timeoutMs = 3000);

  // Listens for the state folder (the caller holds its lock, so a socket file left at the
  // address is stale).
  explicit InstanceChannel(const std::filesystem::path& stateFolder, QObject* parent = nullptr);
  bool listening() const { return server_.isListening(); }
  QString errorString() const { return server_.errorString(); }

 signals:
  void showRequested();

 private:
  void accept();

  QLocalServer server_;
};

}  // namespace Quillmere
