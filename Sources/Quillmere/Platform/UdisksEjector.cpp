/*
 * Ejects a volume by driving udisks2 over D-Bus with asynchronous calls. Each eject() on a
 * connected bus starts its own EjectOperation, which lists the udisks objects, finds the block
 * device behind the mount point, unmounts the file systems on its drive one after another and then
 * powers off or ejects the drive. Each step starts from the reply to the one before, so the
 * calling thread is not blocked. The Done callback gets no value on success and the failure text
 * otherwise.
 */
#include "Platform/UdisksEjector.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QMap>
#include <QTimer>
#include <QVariantMap>

#include <vector>

#include "Platform/PlatformTexts.h"

using UdisksInterfaces = QMap<QString, QVariantMap>;
using UdisksObjects = QMap<QDBusObjectPath, UdisksInterfaces>;
// The nesting follows the GetManagedObjects reply: object path, then interface name, then property
// name and value. The macro must stand outside any namespace, and so the aliases do too.
Q_DECLARE_METATYPE(UdisksInterfaces)
Q_DECLARE_METATYPE(UdisksObjects)

namespace Quillmere {
namespace {

constexpr const char* kService = "org.freedesktop.UDisks2";
constexpr const char* kRootPath = "/org/freedesktop/UDisks2";
constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kBlock = "org.freedesktop.UDisks2.Block";
constexpr const char* kFilesystem = "org.freedesktop.UDisks2.Filesystem";
constexpr const char* kDrive = "org.freedesktop.UDisks2.Drive";

constexpr int kListTimeoutMs = 30'000;
// Unmounting waits for the card's dirty data to reach it; a slow card takes minutes.
constexpr int kUnmountTimeoutMs = 10 * 60'000;
constexpr int kPowerOffTimeoutMs = 2 * 60'000;
// Work of this program that was cancelled just before the eject may hold a file open for a
// moment longer.
constexpr int kBusyRetries = 5;
// With five retries a second apart, a busy file system is asked six times before the eject fails.
constexpr int kBusyRetryDelayMs = 1'000;

// The initialiser of the local static runs once per process, however many ejectors are made.
void registerTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<UdisksInterfaces>();
    qDBusRegisterMetaType<UdisksObjects>();
    return true;
  }();
  (void)registered;
}

// Reads a list of byte strings, either still packed as a QDBusArgument or already unpacked. udisks
// ends its paths with a zero byte, which is cut off here; otherwise "/media/card" would not
// compare equal.
QList<QByteArray> byteStrings(const QVariant& value) {
  QList<QByteArray> out;
  if (value.canConvert<QDBusArgument>()) {
    value.value<QDBusArgument>() >> out;
  } else {
    out = value.value<QList<QByteArray>>();
  }
  for (auto& text : out)
    if (text.endsWith('\0')) text.chop(1);
  return out;
}

// Both names mean that nobody owns the service on the bus, as opposed to an error udisks itself
// returned.
bool serviceMissing(const QDBusMessage& reply) {
  auto name = reply.errorName();
  return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
         name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// One eject, from listing udisks' objects to powering the drive off; deletes itself when done.
class EjectOperation : public QObject {
 public:
  // The parent owns the operation until it deletes itself, so destroying the ejector drops an
  // unfinished eject without calling done.
  EjectOperation(QDBusConnection bus, QByteArray mountPoint, VolumeEjector::Done done, QObject* parent)
      : QObject(parent), bus_(std::move(bus)), mountPoint_(std::move(mountPoint)), done_(std::move(done)) {}

  void run() {
    call(QDBusMessage::createMethodCall(kService, kRootPath, kObjectManager, QStringLiteral("GetManagedObjects")),
         kListTimeoutMs, [this](const QDBusMessage& reply) { listed(reply); });
  }

 private:
  // Sends a message and hands the reply to onReply, errors and timeouts included, so onReply must
  // check the type. The watcher is a child of this object, so no reply reaches a destroyed
  // operation.
  void call(const QDBusMessage& message, int timeout, std::function<void(const QDBusMessage&)> onReply) {
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [onReply = std::move(onReply)](QDBusPendingCallWatcher* finished) {
              // The watcher is still emitting its signal here, so it cannot be deleted at once.
              finished->deleteLater();
              onReply(finished->reply());
            });
  }

  // Success and failure both end here. deleteLater() keeps the object alive until control is back
  // in the event loop, so the lambda that led here stays valid while done runs.
  void finish(std::optional<std::string> failure) {
    auto done = std::move(done_);
    deleteLater();
    if (done) done(std::move(failure));
  }

  void fail(const QDBusMessage& reply) {
    if (serviceMissing(reply)) {
      finish(std::string(PlatformTexts::udisksNotRunning) + reply.errorMessage().toStdString());
      return;
    }
    // The error name stands in when the bus gives no message, so the user still sees a reason.
    auto text = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    finish(text.toStdString());
  }

  void listed(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
      fail(reply);
      return;
    }
    UdisksObjects objects;
    reply.arguments().at(0).value<QDBusArgument>() >> objects;

    auto mountPointsOf = [](const UdisksInterfaces& interfaces) {
      auto filesystem = interfaces.find(kFilesystem);
      return filesystem == interfaces.end() ? QList<QByteArray>{} : byteStrings(filesystem->value("MountPoints"));
    };
    // A missing interface or property yields a default value at each step, so an object that is no
    // block device gives an empty path.
    auto driveOf = [](const UdisksInterfaces& interfaces) {
      return interfaces.value(kBlock).value("Drive").value<QDBusObjectPath>().path();
    };

    // The mount point is compared byte for byte. A file system mounted in several places is found
    // by any of them.
    QString block;
    for (auto it = objects.begin(); it != objects.end(); ++it)
      if (it->contains(kBlock) && mountPointsOf(*it).contains(mountPoint_)) block = it.key().path();
    if (block.isEmpty()) {
      finish(std::string(PlatformTexts::unknownToUdisks) + mountPoint_.toStdString());
      return;
    }
    drive_ = driveOf(objects.value(QDBusObjectPath(block)));
    // udisks gives "/" for a block device without a drive, such as a loop device. Without this
    // test all such devices would count as one disk.
    bool noDrive = drive_.isEmpty() || drive_ == QLatin1String("/");
    // The whole disk goes: every mounted file system on the same drive, partitions included.
    for (auto it = objects.begin(); it != objects.end(); ++it) {
      // If sdb1 and sdb2 name the same drive, ejecting either queues both; without a drive only
      // the block device found is queued.
      bool sameDisk = it.key().path() == block || (!noDrive && driveOf(*it) == drive_);
      if (sameDisk && !mountPointsOf(*it).isEmpty()) toUnmount_.push_back(it.key().path());
    }
    if (!noDrive) {
      auto drive = objects.value(QDBusObjectPath(drive_)).value(kDrive);
      canPowerOff_ = drive.value("CanPowerOff").toBool();
      ejectable_ = drive.value("Ejectable").toBool();
    } else {
      // Emptied because "/" would look like a real drive to detachDrive().
      drive_.clear();
    }
    unmountNext();
  }

  // Works on the front of toUnmount_ and is called again after each success until the list is
  // empty. The front stays in place until then, so a retry asks for the same file system.
  void unmountNext() {
    if (toUnmount_.empty()) {
      detachDrive();
      return;
    }
    auto message = QDBusMessage::createMethodCall(kService, toUnmount_.front(), kFilesystem, QStringLiteral("Unmount"));
    message << QVariantMap{};
    call(message, kUnmountTimeoutMs, [this](const QDBusMessage& reply) {
      // An already unmounted file system is what was wanted, so it counts as success.
      if (reply.type() == QDBusMessage::ReplyMessage ||
          reply.errorName() == QLatin1String("org.freedesktop.UDisks2.Error.NotMounted")) {
        toUnmount_.erase(toUnmount_.begin());
        // The retries are counted per file system, so the next one gets its full number.
        busyRetries_ = 0;
        unmountNext();
        return;
      }
      if (reply.errorName() == QLatin1String("org.freedesktop.UDisks2.Error.DeviceBusy") &&
          busyRetries_ < kBusyRetries) {
        ++busyRetries_;
        QTimer::singleShot(kBusyRetryDelayMs, this, [this] { unmountNext(); });
        return;
      }
      // File systems unmounted earlier stay unmounted, and the drive is neither powered off nor
      // ejected.
      fail(reply);
    });
  }

  void detachDrive() {
    // Powering off is preferred to ejecting. A drive that offers neither, or no drive at all, ends
    // in success once everything is unmounted.
    QString method;
    if (!drive_.isEmpty() && canPowerOff_)
      method = QStringLiteral("PowerOff");
    else if (!drive_.isEmpty() && ejectable_)
      method = QStringLiteral("Eject");
    if (method.isEmpty()) {
      finish(std::nullopt);
      return;
    }
    auto message = QDBusMessage::createMethodCall(kService, drive_, kDrive, method);
    message << QVariantMap{};
    // Unmounted is what protects the data; a drive that will not power off is still done.
    call(message, kPowerOffTimeoutMs, [this](const QDBusMessage&) { finish(std::nullopt); });
  }

  QDBusConnection bus_;
  QByteArray mountPoint_;
  VolumeEjector::Done done_;
  // Object paths still to unmount; the front one is in progress.
  std::vector<QString> toUnmount_;
  QString drive_;
  bool canPowerOff_ = false;
  bool ejectable_ = false;
  int busyRetries_ = 0;
};

}  // namespace

UdisksEjector::UdisksEjector(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
  // Done before any operation can exist, so the reply types are known to Qt by the first listing.
  registerTypes();
}

void UdisksEjector::eject(const std::filesystem::path& mountPoint, Done done) {
  if (!bus_.isConnected()) {
    auto reason = bus_.lastError().message().toStdString();
    // Deferred to the event loop, so eject() has returned before done is called.
    QTimer::singleShot(0, this,
                       [done = std::move(done), reason] { done(std::string(PlatformTexts::noSystemBus) + reason); });
    return;
  }
  // No pointer is kept: the operation deletes itself, and several can run side by side with their
  // own state.
  auto* operation = new EjectOperation(bus_, QByteArray::fromStdString(mountPoint.string()), std::move(done), this);
  operation->run();
}

}  // namespace Quillmere
