#include "Platform/LogindSleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

namespace Quillmere {
namespace {

// What one hold shares with the pending answer: the lock once it has come, and whether the
// hold has ended already (then the answer's lock is dropped at once).
struct LockState {
  QDBusUnixFileDescriptor lock;
  bool ended = false;
};

class LogindInhibition : public SleepInhibition {
 public:
  explicit LogindInhibition(std::shared_ptr<LockState> state) : state_(std::move(state)) {}
  ~LogindInhibition() override {
    state_->ended = true;
    state_->lock = QDBusUnixFileDescriptor();  // closes the descriptor: logind releases the lock
  }

 private:
  std::shared_ptr<LockState> state_;
};

}  // namespace

std::unique_ptr<SleepInhibition> LogindSleepInhibitor::inhibit(const std::string& reason) {
  auto state = std::make_shared<LockState>();
  auto bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return std::make_unique<LogindInhibition>(state);
  auto call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
  call << QStringLiteral("sleep:idle") << QStringLiteral("Fennoway") << QString::fromStdString(reason)
       << QStringLiteral("block");
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [state](QDBusPendingCallWatcher* finished) {
    QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
    // No logind, or it refused: the job runs all the same.
    if (!reply.isError() && !state->ended) state->lock = reply.value();
    finished->deleteLater();
  });
  return std::make_unique<LogindInhibition>(state);
}

}  // namespace Quillmere
