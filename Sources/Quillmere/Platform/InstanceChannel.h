// The hand-off between a second start and the running application: a local socket beside
// the state-folder lock. The running one listens; a second start sends "show" and exits.
// Main thread.
#pragma once

#include <QLocalServer>
#include <QObject>

#include <filesystem>
#include <memory>

namespace Quillmere {

class InstanceChannel : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* fileName = ".pellamore.socket";
  static std::filesystem::path socketPath(const std::filesystem::path& stateFolder);

  // Asks the running application to show its window; true when it answered.
  static bool handOff(const std::filesystem::path& stateFolder, int timeoutMs = 3000);

  // Listens beside the lock (the caller holds it, so a socket file left there is stale).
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
