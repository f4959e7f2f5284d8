#include "Platform/InstanceChannel.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/un.h>

#include "Model/PathText.h"

namespace Quillmere {

namespace {
constexpr QByteArrayView showRequest = "show\n";
constexpr QByteArrayView acknowledgement = "ok\n";

// The room for a socket file's path, its terminating zero left out.
constexpr qsizetype socketPathRoom = sizeof(sockaddr_un::sun_path) - 1;

QString channelName(const std::filesystem::path& stateFolder) {
  const std::string bytes = stateFolder.lexically_normal().string();
  QByteArray digest =
      QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Sha256);
  return QStringLiteral("pellamore-") + QString::fromLatin1(digest.left(16).toHex());
}
}  // namespace

InstanceChannel::Address InstanceChannel::address(const std::filesystem::path& stateFolder,
                                                  const QString& runtimeFolder) {
  const QString name = channelName(stateFolder);
  if (!runtimeFolder.isEmpty()) {
    QString path = runtimeFolder + QLatin1Char('/') + name + QStringLiteral(".socket");
    if (path.toLocal8Bit().size() <= socketPathRoom) return {path, false};
  }
  return {name, true};
}

InstanceChannel::Address InstanceChannel::address(const std::filesystem::path& stateFolder) {
  return address(stateFolder, QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

bool InstanceChannel::handOff(const std::filesystem::path& stateFolder, int timeoutMs) {
  const Address at = address(stateFolder);
  QLocalSocket socket;
  if (at.abstract) socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket.connectToServer(at.name);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(showRequest.data(), showRequest.size());
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  while (socket.bytesAvailable() < acknowledgement.size())
    if (!socket.waitForReadyRead(timeoutMs)) return false;
  return socket.readAll().startsWith(acknowledgement);
}

InstanceChannel::InstanceChannel(const std::filesystem::path& stateFolder, QObject* parent) : QObject(parent) {
  const Address at = address(stateFolder);
  if (at.abstract) {
    server_.setSocketOptions(QLocalServer::AbstractNamespaceOption);
  } else {
    QLocalServer::removeServer(at.name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
  }
  server_.listen(at.name);
  connect(&server_, &QLocalServer::newConnection, this, &InstanceChannel::accept);
}

void InstanceChannel::accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) return;
      QByteArray line = socket->readLine();
      if (line == showRequest) {
        socket->write(acknowledgement.data(), acknowledgement.size());
        socket->flush();
        emit showRequested();
      }
      socket->disconnectFromServer();
    });
  }
}

}  // namespace Quillmere
