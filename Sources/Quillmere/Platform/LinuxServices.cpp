#include "Platform/LinuxServices.h"

#include <pwd.h>
#include <unistd.h>

#include "Model/DefaultEngineCalls.h"
#include "Platform/CanberraSoundPlayer.h"
#include "Platform/LinuxVolumeService.h"
#include "Platform/MetadataMediaInspector.h"
#include "Platform/QtFilePanels.h"
#include "Platform/SettingsUserDefaults.h"
#include "Platform/StateDirectory.h"

namespace Quillmere {
namespace {

std::string userName() {
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name) return entry->pw_name;
  return {};
}

}  // namespace

ModelServices linuxModelServices() {
  ModelServices services;
  services.volumes = std::make_shared<LinuxVolumeService>(MountLayout::standard(userName()));
  services.panels = std::make_shared<QtFilePanels>();
  services.defaults = std::make_shared<SettingsUserDefaults>();
  services.sounds = std::make_shared<CanberraSoundPlayer>();
  services.media = std::make_shared<MetadataMediaInspector>();
  services.engine = defaultEngineCalls();
  services.defaultStateDirectory = &defaultStateDirectory;
  return services;
}

}  // namespace Quillmere
