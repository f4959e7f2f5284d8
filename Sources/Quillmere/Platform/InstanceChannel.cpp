#include "Platform/InstanceChannel.h"

#include <QLocalSocket>

#include "Model/PathText.h"

namespace Quillmere {

namespace {
constexpr QByteArrayView showRequest = "show\n";
constexpr QByteArrayView acknowledgement = "ok\n";
}  // namespace

std::filesystem::path InstanceChannel::socketPath(const std::filesystem::path& stateFolder) {
  return stateFolder / fileName;
}

bool InstanceChannel::handOff(const std::filesystem::path& stateFolder, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(qtPath(socketPath(stateFolder)));
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(showRequest.data(), showRequest.size());
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  while (socket.bytesAvailable() < acknowledgement.size())
    if (!socket.waitForReadyRead(timeoutMs)) return false;
  return socket.readAll().startsWith(acknowledgement);
}

InstanceChannel::InstanceChannel(const std::filesystem::path& stateFolder, QObject* parent) : QObject(parent) {
  QString path = qtPath(socketPath(stateFolder));
  QLocalServer::removeServer(path);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  server_.listen(path);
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
