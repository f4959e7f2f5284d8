// The classification behind DeviceDetector::classify, keyed by device key: a brand key
// ("canon", "dji-drone", ...), followed by "|" and the model text for an identity that has
// one. The key decides which identities merge, which generic DJI ones drop out, and the
// order of the devices. Pure; any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "QuillmereDevices/DeviceDetector.h"

namespace Quillmere::devices {

// Ordered by key in code-point order (which is byte order of the UTF-8 keys).
std::map<std::string, DeviceIdentity> identitiesByDeviceKey(const std::vector<std::string>& paths,
                                                            const std::vector<DeviceDetector::Metadata>& metadata);

}  // namespace Quillmere::devices
