// The hand-off between a second start and the running application: a local socket named
// after the state folder. The running one listens; a second start sends "show" (followed by
// a space and the activation token its launcher gave it, if any) and exits.
// The socket lives in the user's runtime folder (private to the user, and short, so the
// address fits a socket's 108 bytes whatever the state folder's length); where that path
// would still be too long, or there is no runtime folder, it is an abstract socket of the
// same name. Main thread.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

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

  // Whether the channel carries a token: 1 to 255 bytes of printable ASCII, no space.
  // Anything else comes from outside and is dropped.
  static bool carriesToken(QByteArrayView token);

  // Asks the running application to show its window, passing the launcher's activation
  // token (dropped when it cannot be carried); true when it answered. A running copy that
  // knows only a bare "show" refuses the token's form, and is asked again without it.
  static bool handOff(const std::filesystem::path& stateFolder, const QByteArray& activationToken = {},
                      int timeoutMs = 3000);

  // Listens for the state folder (the caller holds its lock, so a socket file left at the
  // address is stale).
  explicit InstanceChannel(const std::filesystem::path& stateFolder, QObject* parent = nullptr);
  bool listening() const { return server_.isListening(); }
  QString errorString() const { return server_.errorString(); }

 signals:
  // `activationToken` is empty when the second start brought none (or a bad one).
  void showRequested(const QByteArray& activationToken);

 private:
  void accept();

  QLocalServer server_;
};

// Asks for a window's activation with a second start's token. Qt's Wayland platform takes
// the token from XDG_ACTIVATION_TOKEN when a window asks to be activated: it is set while
// `requestActivation` runs and unset afterwards, so neither a stale token of this process's
// own start nor this one reaches a later request or a program started from here.
void activateWithToken(const QByteArray& activationToken, const std::function<void()>& requestActivation);

}  // namespace Quillmere
