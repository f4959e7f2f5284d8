// Device recognition after a successful scan: which cameras and drones wrote the source.
#include "Model/StorrowModel.h"

#include <QMetaObject>
#include <QVariantList>

#include "Model/PathText.h"

namespace Quillmere {

// The key is the path's string form, as publishing stores it. Without a result the text is empty,
// and jobNamespace() passes it into the folder template either way.
std::string StorrowModel::recognizedFolderDevice(const std::string& sourcePath) const {
  auto it = deviceRecognitions_.find(sourcePath);
  return it == deviceRecognitions_.end() ? std::string() : it->second.folderDevice();
}

// An equal result changes nothing and emits no signal, so listeners are not woken for a repeat.
void StorrowModel::setDeviceRecognition(const std::string& sourcePath, DeviceRecognition recognition) {
  auto it = deviceRecognitions_.find(sourcePath);
  if (it != deviceRecognitions_.end() && it->second == recognition) return;
  deviceRecognitions_[sourcePath] = std::move(recognition);
  emit deviceRecognitionsChanged();
}

// scan() calls this first, so the previous scan's device no longer feeds the folder name while the
// source is read again.
void StorrowModel::forgetDeviceRecognition(const std::string& sourcePath) {
  if (deviceRecognitions_.erase(sourcePath)) emit deviceRecognitionsChanged();
}

QVariantMap StorrowModel::deviceRecognitionsVariant() const {
  QVariantMap out;
  for (const auto& [path, recognition] : deviceRecognitions_) {
    QVariantList devices;
    for (const auto& device : recognition.devices)
      devices.push_back(QVariantMap{{QStringLiteral("title"), QString::fromStdString(device.title)},
                                    {QStringLiteral("evidence"), QString::fromStdString(device.evidence)},
                                    {QStringLiteral("inferred"), device.inferred}});
    out.insert(QString::fromStdString(path),
               QVariantMap{{QStringLiteral("title"), QString::fromStdString(recognition.title())},
                           {QStringLiteral("detail"), QString::fromStdString(recognition.detail())},
                           {QStringLiteral("folderDevice"), QString::fromStdString(recognition.folderDevice())},
                           {QStringLiteral("devices"), devices}});
  }
  return out;
}

// Stopping is only a request: a detector already running may still finish. Its queued result is
// dropped because the callback holds the same stop source, which outlives the reset here.
void StorrowModel::cancelDeviceRecognition() {
  if (recognitionTask_) recognitionTask_->request_stop();
  recognitionTask_.reset();
}

// Replacing recognitionTask_ does not stop the task it held, so an earlier recognition has to be
// cancelled first, as scan() does.
void StorrowModel::startDeviceRecognition(const QUuid& token, const std::filesystem::path& url,
                                          std::vector<std::string> paths) {
  auto stop = std::make_shared<std::stop_source>();
  recognitionTask_ = stop;
  pool_.start([this, token, url, paths = std::move(paths), stop, detect = services_.engine.detectDevices] {
    // Without a detector an empty recognition is still published, which also ends the recognizing
    // state.
    DeviceRecognition recognition = detect ? detect(url, paths, stop->get_token()) : DeviceRecognition{};
    QMetaObject::invokeMethod(
        this,
        [this, token, url, stop, recognition = std::move(recognition)]() mutable {
          // Only for the current scan, and not once withdrawn.
          if (token != scanToken_ || stop->stop_requested()) return;
          setDeviceRecognition(url.string(), std::move(recognition));
          // The early return above leaves this state alone: after a new scan it already names that
          // scan's source, which a late result must not clear.
          setRecognizingSource({});
        },
        Qt::QueuedConnection);
  });
}

}  // namespace Quillmere
