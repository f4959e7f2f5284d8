// The window's small Linux services: the single-instance hand-off socket, the file
// manager's URIs, the portal's colour-scheme values, the quit question, the start refusal and
// Qt's own texts in Chinese.
#include <QAbstractButton>
#include <QApplication>
#include <QDBusVariant>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QtConcurrent>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "Platform/FileManagerReveal.h"
#include "Platform/InstanceChannel.h"
#include "Platform/PortalAppearance.h"
#include "Platform/QtAlerts.h"
#include "Platform/QtTranslations.h"
#include "TempDir.h"

using namespace Quillmere;

namespace {

// XDG_RUNTIME_DIR set to a private folder of the test's (or to `folder`) while alive.
class RuntimeFolder {
 public:
  explicit RuntimeFolder(const std::filesystem::path& folder = {})
      : previous_(qgetenv("XDG_RUNTIME_DIR")), hadPrevious_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    path_ = folder.empty() ? temp_ / "run" : folder;
    std::filesystem::create_directories(path_);
    ::chmod(path_.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(path_.string()));
  }
  ~RuntimeFolder() {
    if (hadPrevious_)
      qputenv("XDG_RUNTIME_DIR", previous_);
    else
      qunsetenv("XDG_RUNTIME_DIR");
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  TestSupport::TempDir temp_;
  std::filesystem::path path_;
  QByteArray previous_;
  bool hadPrevious_;
};

// A folder path of about `length` bytes below `base`, created.
std::filesystem::path longFolder(const std::filesystem::path& base, std::size_t length) {
  std::filesystem::path folder = base;
  while (folder.string().size() < length) folder /= std::string(40, 'd');
  std::filesystem::create_directories(folder);
  return folder;
}

// The second start blocks on its socket; it runs beside the first's event loop.
bool handOffBesideTheLoop(const std::filesystem::path& stateFolder, const QByteArray& activationToken = {}) {
  auto handOff = QtConcurrent::run(
      [stateFolder, activationToken] { return InstanceChannel::handOff(stateFolder, activationToken); });
  while (!handOff.isFinished()) QTest::qWait(5);
  return handOff.result();
}

// A state folder of any length reaches its running copy: the socket is in the runtime folder,
// or, where even that path would not fit a socket address, an abstract socket.
TEST(InstanceChannel, SecondStartHandsShowToTheFirstWhateverTheFoldersLengths) {
  TestSupport::TempDir temp;
  struct Case {
    const char* what;
    std::size_t stateLength;
    std::size_t runtimeLength;  // 0: a short one
    bool abstract;
  } cases[] = {
      {"short paths", 0, 0, false},
      {"a state folder longer than a socket address", 300, 0, false},
      {"a runtime folder too long for the socket's path", 0, 120, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto state = longFolder(temp / c.what / "Pellamore", c.stateLength);
    RuntimeFolder runtime(c.runtimeLength ? longFolder(temp / "run", c.runtimeLength) : std::filesystem::path());
    auto address = InstanceChannel::address(state);
    EXPECT_EQ(address.abstract, c.abstract);
    InstanceChannel channel(state);
    ASSERT_TRUE(channel.listening()) << channel.errorString().toStdString();
    if (!c.abstract) {
      EXPECT_TRUE(std::filesystem::exists(address.name.toStdString()));
      EXPECT_EQ(std::filesystem::path(address.name.toStdString()).parent_path(), runtime.path());
      // Only its user may connect.
      EXPECT_EQ(std::filesystem::status(address.name.toStdString()).permissions() & std::filesystem::perms::others_all,
                std::filesystem::perms::none);
    }
    QSignalSpy shown(&channel, &InstanceChannel::showRequested);
    EXPECT_TRUE(handOffBesideTheLoop(state));
    EXPECT_EQ(shown.count(), 1);
  }
}

TEST(InstanceChannel, EachStateFolderHasItsOwnChannel) {
  TestSupport::TempDir temp;
  RuntimeFolder runtime;
  InstanceChannel first(temp / "one");
  ASSERT_TRUE(first.listening());
  EXPECT_NE(InstanceChannel::address(temp / "one").name, InstanceChannel::address(temp / "two").name);
  EXPECT_FALSE(InstanceChannel::handOff(temp / "two", {}, 500));
}

TEST(InstanceChannel, NobodyListeningMeansNoHandOff) {
  TestSupport::TempDir temp;
  RuntimeFolder runtime;
  EXPECT_FALSE(InstanceChannel::handOff(temp.path(), {}, 500));
  {
    // A socket file left by a copy that is gone is taken over by the next one.
    InstanceChannel first(temp.path());
  }
  InstanceChannel next(temp.path());
  EXPECT_TRUE(next.listening());
}

// The token a launcher gave the second start reaches the first intact; one that the channel
// cannot carry (it is outside input) is left behind and the window is still shown.
TEST(InstanceChannel, TheLaunchersTokenArrivesIntactAndABadOneIsDropped) {
  TestSupport::TempDir temp;
  RuntimeFolder runtime;
  InstanceChannel channel(temp.path());
  ASSERT_TRUE(channel.listening());
  const QByteArray gnomeToken = "gnome-shell/Fennoway/2391-13-debian_TIME4711";
  struct Case {
    const char* what;
    QByteArray given;
    QByteArray arrives;
  } cases[] = {
      {"no token", "", ""},
      {"a launcher's token", gnomeToken, gnomeToken},
      {"the longest token carried", QByteArray(255, 'k'), QByteArray(255, 'k')},
      {"an over-long token", QByteArray(256, 'k'), ""},
      {"a token with a line feed", "token\nshow injected", ""},
      {"a token with a space", "token more", ""},
      {"a token with a control character", "tok\ten", ""},
      {"a token that is not ASCII", "tok\xc3\xa9n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QSignalSpy shown(&channel, &InstanceChannel::showRequested);
    EXPECT_TRUE(handOffBesideTheLoop(temp.path(), c.given));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.first().first().toByteArray(), c.arrives);
  }
}

// What the running copy makes of a request line written by anyone of this user.
TEST(InstanceChannel, ARequestFromOutsideCarriesOnlyAWellFormedToken) {
  TestSupport::TempDir temp;
  RuntimeFolder runtime;
  InstanceChannel channel(temp.path());
  ASSERT_TRUE(channel.listening());
  struct Case {
    const char* what;
    QByteArray written;
    bool shown;
    QByteArray token;
  } cases[] = {
      {"a bare show", "show\n", true, ""},
      {"a show with a token", "show T-1\n", true, "T-1"},
      {"a show with two words after it", "show T-1 T-2\n", true, ""},
      {"a show with an over-long token", "show " + QByteArray(256, 'k') + "\n", true, ""},
      {"a show with a token that is not ASCII", "show T\xff\n", true, ""},
      {"a show with an empty token", "show \n", true, ""},
      {"another word", "shown\n", false, ""},
      {"a line with no end, past any request's length", "show " + QByteArray(5000, 'k'), false, ""},
      {"a line past any request's length", "show " + QByteArray(5000, 'k') + "\n", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QSignalSpy shown(&channel, &InstanceChannel::showRequested);
    QLocalSocket peer;
    peer.connectToServer(InstanceChannel::address(temp.path()).name);
    ASSERT_TRUE(peer.waitForConnected(5000));
    peer.write(c.written);
    peer.flush();
    // The running copy hangs up once it has read a request or given up on one.
    ASSERT_EVENTUALLY(peer.state() == QLocalSocket::UnconnectedState);
    ASSERT_EQ(shown.count(), c.shown ? 1 : 0);
    if (c.shown) {
      EXPECT_EQ(shown.first().first().toByteArray(), c.token);
    }
  }
}

// A running copy of an older version answers only a bare "show": the second start still
// raises it, without the token.
TEST(InstanceChannel, ACopyThatKnowsOnlyABareShowIsAskedAgainWithoutTheToken) {
  TestSupport::TempDir temp;
  RuntimeFolder runtime;
  auto address = InstanceChannel::address(temp.path());
  ASSERT_FALSE(address.abstract);
  QLocalServer older;
  ASSERT_TRUE(older.listen(address.name));
  QList<QByteArray> requests;
  QObject::connect(&older, &QLocalServer::newConnection, [&] {
    while (QLocalSocket* socket = older.nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, &requests] {
        if (!socket->canReadLine()) return;
        requests.append(socket->readLine());
        if (requests.last() == "show\n") socket->write("ok\n");
        socket->flush();
        socket->disconnectFromServer();
      });
    }
  });
  EXPECT_TRUE(handOffBesideTheLoop(temp.path(), "T-1"));
  EXPECT_EQ(requests, (QList<QByteArray>{"show T-1\n", "show\n"}));
}

// The token is in the environment while the window asks for activation (Qt's Wayland platform
// reads it there), and gone afterwards; a stale one never meets a request without a token.
TEST(InstanceChannel, TheTokenIsInTheEnvironmentOnlyWhileActivationIsAsked) {
  struct Case {
    const char* what;
    QByteArray before;  // empty: unset
    QByteArray token;
    QByteArray whileAsking;
  } cases[] = {
      {"a token", "", "T-1", "T-1"},
      {"a token over this process's own", "T-own", "T-1", "T-1"},
      {"no token over this process's own", "T-own", "", ""},
      {"no token", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before.isEmpty())
      qunsetenv("XDG_ACTIVATION_TOKEN");
    else
      qputenv("XDG_ACTIVATION_TOKEN", c.before);
    int asked = 0;
    QByteArray seen;
    activateWithToken(c.token, [&] {
      ++asked;
      seen = qgetenv("XDG_ACTIVATION_TOKEN");
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seen, c.whileAsking);
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
  }
}

// An address another process holds cannot be listened on; the channel says so.
TEST(InstanceChannel, AnAddressTakenElsewhereIsAFailureWithItsReason) {
  TestSupport::TempDir temp;
  RuntimeFolder runtime(longFolder(temp / "run", 120));
  auto address = InstanceChannel::address(temp / "state");
  ASSERT_TRUE(address.abstract);
  QLocalServer squatter;
  squatter.setSocketOptions(QLocalServer::AbstractNamespaceOption);
  ASSERT_TRUE(squatter.listen(address.name));
  InstanceChannel channel(temp / "state");
  EXPECT_FALSE(channel.listening());
  EXPECT_FALSE(channel.errorString().isEmpty());
}

TEST(FileManagerReveal, UrisEncodeEveryAwkwardCharacter) {
  struct Case {
    const char* path;
    const char* uri;
  } cases[] = {
      {"/home/u/.local/share/Pellamore", "file:///home/u/.local/share/Pellamore"},
      {"/media/u/卡 #1/100%", "file:///media/u/%E5%8D%A1%20%231/100%25"},
      {"/tmp/a?b", "file:///tmp/a%3Fb"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileManagerUri(c.path).toStdString(), c.uri) << c.path;
  EXPECT_EQ(revealFallbackFolder("/home/u/.local/share/Pellamore"), "/home/u/.local/share");
  EXPECT_EQ(revealFallbackFolder("/home/u/.local/share/Pellamore/"), "/home/u/.local/share");
}

TEST(PortalAppearance, ColorSchemeValues) {
  struct Case {
    QVariant value;
    SystemScheme scheme;
  } cases[] = {
      {QVariant(1u), SystemScheme::dark},
      {QVariant(2u), SystemScheme::light},
      {QVariant(0u), SystemScheme::unknown},
      {QVariant(7u), SystemScheme::unknown},
      {QVariant::fromValue(QDBusVariant(QVariant(1u))), SystemScheme::dark},
      {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(2u))))), SystemScheme::light},
      {QVariant(QStringLiteral("dark")), SystemScheme::unknown},
      {QVariant(), SystemScheme::unknown},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(schemeFromPortalValue(cases[i].value), cases[i].scheme) << i;
}

TEST(PortalAppearance, WithoutAPortalTheSchemeIsUnknown) {
  // A bus that is not connected stands for a session without a portal.
  PortalAppearance portal(QDBusConnection(QStringLiteral("nothing")));
  EXPECT_EQ(portal.scheme(), SystemScheme::unknown);
}

TEST(QtAlerts, QuitQuestionOffersContinueFirstAndStopSecond) {
  QMessageBox box;
  QAbstractButton* stop = QtAlerts::prepareQuitQuestion(box);
  EXPECT_EQ(box.text(), "拷贝仍在进行");
  EXPECT_EQ(box.informativeText(), "结束任务后才能退出。已完成文件会保留，未完成文件下次从头拷贝。");
  ASSERT_EQ(box.buttons().size(), 2);
  EXPECT_EQ(box.defaultButton()->text(), "继续拷贝");
  EXPECT_EQ(box.escapeButton()->text(), "继续拷贝");
  EXPECT_EQ(stop->text(), "终止任务并退出");
}

// The refusal is a window of its own, shown until the user closes it; the reason (a path that
// may hold anything) is shown as written.
TEST(QtAlerts, TheStartRefusalShowsItsReasonUntilClosed) {
  const QString reason =
      QStringLiteral("无法锁定设置目录：/home/<b>u</b>/Pellamore/.pellamore.lock：Permission denied");
  QMessageBox* shown = nullptr;
  QString shownText;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) shown = box;
    if (!shown) return;
    shownText = shown->text();
    for (QLabel* label : shown->findChildren<QLabel*>()) {
      if (label->text() == reason) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
      }
    }
    shown->button(QMessageBox::Close)->click();
  });
  QtAlerts::showStartRefusal(reason);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shownText, reason);

  QMessageBox box;
  QtAlerts::prepareStartRefusal(box, reason);
  EXPECT_EQ(box.windowTitle(), "Fennoway 无法启动");
  EXPECT_EQ(box.icon(), QMessageBox::Critical);
  EXPECT_EQ(box.textFormat(), Qt::PlainText);
}

// Qt's own dialogs speak the interface's language once its catalogue is installed.
TEST(QtTranslations, QtsOwnDialogsSpeakChinese) {
  QTranslator* translator = installQtTranslations();
  ASSERT_NE(translator, nullptr) << "Qt's Chinese catalogue is not installed (qt6-translations-l10n)";
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Cancel | QMessageBox::Ok);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "取消");
  QFileDialog panel;
  panel.setOption(QFileDialog::DontUseNativeDialog);
  QStringList labels;
  for (QLabel* label : panel.findChildren<QLabel*>()) labels.append(label->text());
  EXPECT_FALSE(labels.contains(QStringLiteral("Look in:"))) << labels.join(" | ").toStdString();
  QApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace
