// Device recognition after a successful scan.
#include "Model/StorrowModel.h"

namespace Quillmere {

std::string StorrowModel::recognizedFolderDevice(const std::string&) const { return {}; }

void StorrowModel::startDeviceRecognition(const QUuid&, const std::filesystem::path&, std::vector<std::string>) {
  setRecognizingSource({});
}

void StorrowModel::cancelDeviceRecognition() {}

void StorrowModel::forgetDeviceRecognition(const std::string&) {}

}  // namespace Quillmere
