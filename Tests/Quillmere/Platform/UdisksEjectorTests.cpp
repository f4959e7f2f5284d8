// The udisks2 ejector against a small stand-in for the udisks2 service on a private D-Bus
// daemon (this machine has no udisks): which objects it unmounts, when it powers off or
// ejects, and what it reports when the bus or the service is missing.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "Platform/PlatformTexts.h"
#include "Platform/UdisksEjector.h"

using namespace Quillmere;

using FakeInterfaces = QMap<QString, QVariantMap>;
using FakeObjects = QMap<QDBusObjectPath, FakeInterfaces>;
// Runs the ejector against a fake service over real D-Bus messages. The fixture starts a private
// daemon, gives the ejector one connection to it and, once a test calls serve(), puts the fake on
// a second one. A test sets up drives, blocks and queued errors, lets ejectAndWait turn the event
// loop until the completion arrives, then checks the outcome and the calls the fake recorded. Both
// map types are declared as metatypes here and registered with D-Bus in SetUp, which the listing
// reply needs to be marshalled.
Q_DECLARE_METATYPE(FakeInterfaces)
Q_DECLARE_METATYPE(FakeObjects)

namespace {

constexpr const char* kBlock = "org.freedesktop.UDisks2.Block";
constexpr const char* kFilesystem = "org.freedesktop.UDisks2.Filesystem";
constexpr const char* kDrive = "org.freedesktop.UDisks2.Drive";

// udisks2's object tree, reduced to what an eject reads: block devices with their drive and
// mount points, drives with what they can do. Answers every call it was not told to fail.
class FakeUdisks : public QDBusVirtualObject {
 public:
  // An empty list differs from no list: the file system is there but mounted nowhere.
  struct Block {
    QString path;
    QString drive;
    std::optional<QList<QByteArray>> mountPoints;  // none: no file system on it
  };
  struct Drive {
    QString path;
    bool canPowerOff = true;
    bool ejectable = true;
  };
  std::vector<Block> blocks;
  std::vector<Drive> drives;
  std::vector<std::pair<QString, QString>> calls;  // object path, method (the listing left out)
  // Error replies by object path and method, used up in order.
  std::map<std::pair<QString, QString>, std::deque<std::pair<QString, QString>>> failures;

  QString introspect(const QString&) const override { return {}; }

  // Returning true tells Qt the message was handled, so it sends no error reply of its own.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == QLatin1String("GetManagedObjects")) {
      connection.send(message.createReply(QVariant::fromValue(objects())));
      return true;
    }
    // Recorded before the failure queue is looked at, so refused attempts count as calls too.
    calls.emplace_back(message.path(), message.member());
    auto& queued = failures[{message.path(), message.member()}];
    if (!queued.empty()) {
      // Copies the pair, so name and text outlive the pop_front.
      auto [name, text] = queued.front();
      queued.pop_front();
      connection.send(message.createErrorReply(name, text));
      return true;
    }
    // Clears the list but keeps the optional set: a later listing still shows the Filesystem
    // interface, now with no mount points.
    if (message.member() == QLatin1String("Unmount"))
      for (auto& block : blocks)
        if (block.path == message.path() && block.mountPoints) block.mountPoints->clear();
    connection.send(message.createReply());
    return true;
  }

 private:
  // Builds the listing afresh from the current blocks and drives, so it reflects earlier unmounts.
  // The map is sorted by object path, whatever the order of the vectors.
  FakeObjects objects() const {
    FakeObjects out;
    for (const auto& block : blocks) {
      FakeInterfaces interfaces;
      interfaces[kBlock] = QVariantMap{{"Drive", QVariant::fromValue(QDBusObjectPath(block.drive))}};
      if (block.mountPoints) {
        // udisks ends each mount point with a NUL byte.
        QList<QByteArray> points;
        for (const auto& point : *block.mountPoints) points.push_back(point + '\0');
        interfaces[kFilesystem] = QVariantMap{{"MountPoints", QVariant::fromValue(points)}};
      }
      out[QDBusObjectPath(block.path)] = interfaces;
    }
    for (const auto& drive : drives)
      out[QDBusObjectPath(drive.path)][kDrive] =
          QVariantMap{{"CanPowerOff", drive.canPowerOff}, {"Ejectable", drive.ejectable}};
    return out;
  }
};

// A D-Bus daemon of our own for the length of one test.
class PrivateBus {
 public:
  // With --nofork the daemon stays the direct child that the destructor kills. It prints its
  // address on standard output; if it does not start or stays silent for ten seconds, address_
  // remains empty and running() is false.
  PrivateBus() {
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(10'000)) return;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  // Qt keeps named connections for the whole process, so each name is given up here and the next
  // test can use it for its own daemon.
  ~PrivateBus() {
    for (const auto& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished();
  }
  bool running() const { return !address_.isEmpty(); }
  QDBusConnection connect(const QString& name) {
    names_.push_back(name);
    return QDBusConnection::connectToBus(address_, name);
  }

 private:
  QProcess daemon_;
  QString address_;
  std::vector<QString> names_;
};

// `done` is needed because an empty `failure` alone could mean either success or no answer yet.
struct Outcome {
  bool done = false;
  std::optional<std::string> failure;
};

// The client and the fake service live in this process, so the events are processed here until the
// completion has run.
Outcome ejectAndWait(UdisksEjector& ejector, const std::filesystem::path& mountPoint) {
  Outcome outcome;
  ejector.eject(mountPoint, [&](std::optional<std::string> failure) {
    EXPECT_FALSE(outcome.done) << "answered twice";
    outcome.done = true;
    outcome.failure = std::move(failure);
  });
  QElapsedTimer clock;
  clock.start();
  // The deadline only keeps a lost answer from hanging the run.
  while (!outcome.done && clock.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(outcome.done);
  return outcome;
}

// Searching backwards from position 0 can match only at the start; a missing text does not match.
bool startsWith(const std::optional<std::string>& text, const char* prefix) {
  return text && text->rfind(prefix, 0) == 0;
}

TEST(UdisksEjector, WithoutABusFailsWithTheReason) {
  // No socket exists at this path, so the ejector is given a connection that never came up.
  UdisksEjector ejector(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "no-bus"));
  auto outcome = ejectAndWait(ejector, "/media/a/CARD");
  EXPECT_TRUE(startsWith(outcome.failure, PlatformTexts::noSystemBus)) << outcome.failure.value_or("");
  QDBusConnection::disconnectFromBus("no-bus");
}

// The ejector is declared last and so destroyed first, while the fake and the bus still exist.
struct UdisksEjectorOnABus : ::testing::Test {
  PrivateBus bus;
  FakeUdisks udisks;
  std::unique_ptr<UdisksEjector> ejector;
  QString drive = "/org/freedesktop/UDisks2/drives/Card_Reader";

  // A skip here also keeps the test body from running, so the tests may use `ejector` unchecked.
  void SetUp() override {
    if (!bus.running()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    qDBusRegisterMetaType<QList<QByteArray>>();
    qDBusRegisterMetaType<FakeInterfaces>();
    qDBusRegisterMetaType<FakeObjects>();
    ejector = std::make_unique<UdisksEjector>(bus.connect("client"));
    // The second drive and its sdc1 are bystanders: ejecting the card must not touch them. sdb is
    // the whole disk without a file system, so it must get no Unmount.
    udisks.drives = {{drive, true, true}, {"/org/freedesktop/UDisks2/drives/Other", true, true}};
    udisks.blocks = {
        {"/org/freedesktop/UDisks2/block_devices/sdb", drive, std::nullopt},
        {"/org/freedesktop/UDisks2/block_devices/sdb1", drive, QList<QByteArray>{"/media/a/CARD"}},
        {"/org/freedesktop/UDisks2/block_devices/sdb2", drive, QList<QByteArray>{"/media/a/CARD 2"}},
        {"/org/freedesktop/UDisks2/block_devices/sdc1", "/org/freedesktop/UDisks2/drives/Other",
         QList<QByteArray>{"/media/a/USB"}},
    };
  }

  // Not part of SetUp, so that a test can leave the service off the bus. SubPath lets the one fake
  // answer for every object path below the root; it tells them apart by the message's path.
  void serve() {
    auto service = bus.connect("service");
    ASSERT_TRUE(service.registerService("org.freedesktop.UDisks2"));
    ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/UDisks2", &udisks, QDBusConnection::SubPath));
  }
  std::vector<std::pair<QString, QString>> expected(const std::vector<std::pair<const char*, const char*>>& calls) {
    std::vector<std::pair<QString, QString>> out;
    out.reserve(calls.size());
    for (auto [path, method] : calls) out.emplace_back(QString::fromUtf8(path), QString::fromUtf8(method));
    return out;
  }
};

TEST_F(UdisksEjectorOnABus, WithoutUdisksOnTheBusFailsWithTheReason) {
  auto outcome = ejectAndWait(*ejector, "/media/a/CARD");
  EXPECT_TRUE(startsWith(outcome.failure, PlatformTexts::udisksNotRunning)) << outcome.failure.value_or("");
}

// Comparing the whole list also pins the order: PowerOff comes after both unmounts, and neither
// sdb nor the other drive appears.
TEST_F(UdisksEjectorOnABus, UnmountsEveryFileSystemOfTheDriveThenPowersItOff) {
  serve();
  auto outcome = ejectAndWait(*ejector, "/media/a/CARD");
  EXPECT_FALSE(outcome.failure) << *outcome.failure;
  EXPECT_EQ(udisks.calls, expected({{"/org/freedesktop/UDisks2/block_devices/sdb1", "Unmount"},
                                    {"/org/freedesktop/UDisks2/block_devices/sdb2", "Unmount"},
                                    {"/org/freedesktop/UDisks2/drives/Card_Reader", "PowerOff"}}));
}

// Names the second partition's mount point, which must lead to the same drive.
TEST_F(UdisksEjectorOnABus, EjectsTheMediumWhenTheDriveCannotPowerOff) {
  udisks.drives[0].canPowerOff = false;
  serve();
  auto outcome = ejectAndWait(*ejector, "/media/a/CARD 2");
  EXPECT_FALSE(outcome.failure);
  EXPECT_EQ(udisks.calls.back(), (std::pair<QString, QString>{drive, "Eject"}));
}

// With the file systems unmounted, a refused PowerOff is not reported as a failure.
TEST_F(UdisksEjectorOnABus, UnmountedButNotPoweredOffIsDone) {
  udisks.failures[{drive, "PowerOff"}] = {{"org.freedesktop.UDisks2.Error.Failed", "Error powering off drive"}};
  serve();
  auto outcome = ejectAndWait(*ejector, "/media/a/CARD");
  EXPECT_FALSE(outcome.failure);
}

// The service's text is passed on unchanged. The single recorded call shows that this error is not
// retried and that sdb2 is not tried after it.
TEST_F(UdisksEjectorOnABus, AnUnmountThatFailsIsTheReasonAndNothingIsPoweredOff) {
  udisks.failures[{"/org/freedesktop/UDisks2/block_devices/sdb1", "Unmount"}] = {
      {"org.freedesktop.UDisks2.Error.Failed", "Error unmounting /dev/sdb1: I/O error"}};
  serve();
  auto outcome = ejectAndWait(*ejector, "/media/a/CARD");
  EXPECT_EQ(outcome.failure, "Error unmounting /dev/sdb1: I/O error");
  EXPECT_EQ(udisks.calls, expected({{"/org/freedesktop/UDisks2/block_devices/sdb1", "Unmount"}}));
}

// Two queued busy replies use up the first two attempts; the third finds the queue empty and
// succeeds, hence three calls.
TEST_F(UdisksEjectorOnABus, AFileSystemBusyForAMomentIsTriedAgain) {
  udisks.failures[{"/org/freedesktop/UDisks2/block_devices/sdb1", "Unmount"}] = {
      {"org.freedesktop.UDisks2.Error.DeviceBusy", "target is busy"},
      {"org.freedesktop.UDisks2.Error.DeviceBusy", "target is busy"}};
  serve();
  auto outcome = ejectAndWait(*ejector, "/media/a/CARD");
  EXPECT_FALSE(outcome.failure);
  EXPECT_EQ(std::count(udisks.calls.begin(), udisks.calls.end(),
                       std::pair<QString, QString>{"/org/freedesktop/UDisks2/block_devices/sdb1", "Unmount"}),
            3);
}

TEST_F(UdisksEjectorOnABus, AMountPointUdisksDoesNotKnowIsNamed) {
  serve();
  auto outcome = ejectAndWait(*ejector, "/media/a/NONE");
  EXPECT_EQ(outcome.failure, std::string(PlatformTexts::unknownToUdisks) + "/media/a/NONE");
  // Listings are not recorded, so an empty list means no object was asked to unmount, eject or
  // power off.
  EXPECT_TRUE(udisks.calls.empty());
}

}  // namespace
