/*
 * Lets a second start find the running copy through a socket address that both derive from the
 * same state folder. handOff connects, writes one line and waits for "ok"; the running copy's
 * accept reads that line, answers, emits showRequested and hangs up. Hanging up without an answer
 * tells the sender that its request was not understood, which is what makes it try the plain form.
 * activateWithToken stands apart from the socket and puts a token into the environment for one
 * activation call.
 */
#include "Platform/InstanceChannel.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/un.h>

#include <algorithm>
#include <optional>

#include "Model/PathText.h"

namespace Quillmere {

namespace {
constexpr QByteArrayView showRequest = "show\n";
constexpr QByteArrayView showWithTokenRequest = "show ";
constexpr QByteArrayView acknowledgement = "ok\n";
constexpr qsizetype longestToken = 255;
// A line longer than this is no request: the peer is cut off. (A shorter one with a token
// too long to carry is a show without the token.)
constexpr qsizetype longestRequest = 4096;
constexpr const char* activationTokenVariable = "XDG_ACTIVATION_TOKEN";

// The room for a socket file's path, its terminating zero left out.
constexpr qsizetype socketPathRoom = sizeof(sockaddr_un::sun_path) - 1;

// The first 16 digest bytes give 32 hex digits, so the name has 42 characters for any folder;
// "/run/user/1000/" before it and ".socket" after it make a path of 64 bytes.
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

bool InstanceChannel::carriesToken(QByteArrayView token) {
  if (token.isEmpty() || token.size() > longestToken) return false;
  return std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

namespace {
enum class Answer { acknowledged, refused, nobody };

// Each wait has the full timeout to itself, so one request may take several times that long.
// "nobody" means no connection was made; any failure after that counts as refused.
Answer sendRequest(const InstanceChannel::Address& at, QByteArrayView request, int timeoutMs) {
  QLocalSocket socket;
  if (at.abstract) socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket.connectToServer(at.name);
  if (!socket.waitForConnected(timeoutMs)) return Answer::nobody;
  socket.write(request.data(), request.size());
  if (!socket.waitForBytesWritten(timeoutMs)) return Answer::refused;
  while (socket.bytesAvailable() < acknowledgement.size())
    if (!socket.waitForReadyRead(timeoutMs)) return Answer::refused;
  return socket.readAll().startsWith(acknowledgement) ? Answer::acknowledged : Answer::refused;
}
}  // namespace

bool InstanceChannel::handOff(const std::filesystem::path& stateFolder, const QByteArray& activationToken,
                              int timeoutMs) {
  const Address at = address(stateFolder);
  if (carriesToken(activationToken)) {
    QByteArray request = showWithTokenRequest.toByteArray() + activationToken + '\n';
    Answer answer = sendRequest(at, request, timeoutMs);
    // Only a refusal is worth a second try: where nobody could be reached, the plain request would
    // need the same connection.
    if (answer != Answer::refused) return answer == Answer::acknowledged;
  }
  return sendRequest(at, showRequest, timeoutMs) == Answer::acknowledged;
}

InstanceChannel::InstanceChannel(const std::filesystem::path& stateFolder, QObject* parent) : QObject(parent) {
  const Address at = address(stateFolder);
  if (at.abstract) {
    server_.setSocketOptions(QLocalServer::AbstractNamespaceOption);
  } else {
    // A socket file left behind would make listen fail; abstract names leave no file, so that
    // branch needs no removal.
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
      // The line may come in pieces: wait for its newline, but give up once more than 4096 bytes
      // lie unread.
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > longestRequest) socket->disconnectFromServer();
        return;
      }
      QByteArray line = socket->readLine(longestRequest + 1);
      std::optional<QByteArray> token;
      if (line == showRequest) {
        token.emplace();
      } else if (line.startsWith(showWithTokenRequest) && line.endsWith('\n')) {
        // For "show ab\n", 8 bytes, this takes 8 - 5 - 1 = 2 bytes from offset 5: "ab". A token
        // that cannot be carried becomes empty, and the request still counts.
        QByteArray given = line.sliced(showWithTokenRequest.size(), line.size() - showWithTokenRequest.size() - 1);
        token.emplace(carriesToken(given) ? given : QByteArray());
      }
      if (token) {
        socket->write(acknowledgement.data(), acknowledgement.size());
        // Sent before the signal, since the sender is waiting with a timeout and the connected
        // slots may take long.
        socket->flush();
        emit showRequested(*token);
      }
      socket->disconnectFromServer();
    });
  }
}

void activateWithToken(const QByteArray& activationToken, const std::function<void()>& requestActivation) {
  if (activationToken.isEmpty())
    qunsetenv(activationTokenVariable);
  else
    qputenv(activationTokenVariable, activationToken);
  requestActivation();
  qunsetenv(activationTokenVariable);
}

}  // namespace Quillmere
