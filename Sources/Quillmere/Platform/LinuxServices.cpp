/*
 * Fills the model's and the job runner's service bundles with their Linux implementations. The
 * model's bundle is built slot by slot, while the runner's starts from the defaults and has only
 * its inhibitor replaced.
 */
#include "Platform/LinuxServices.h"

#include "LinuxMounts/MediaRoots.h"
#include "Model/DefaultEngineCalls.h"
#include "Platform/CanberraSoundPlayer.h"
#include "Platform/LinuxVolumeService.h"
#include "Platform/LogindSleepInhibitor.h"
#include "Platform/LoopDeviceImages.h"
#include "Platform/MetadataMediaProbe.h"
#include "Platform/MountWatcher.h"
#include "Platform/QtFilePanels.h"
#include "Platform/SettingsUserDefaults.h"
#include "Platform/StateDirectory.h"
#include "Platform/UdisksEjector.h"

namespace Quillmere {

ModelServices linuxModelServices() {
  ModelServices services;
  services.volumes = std::make_shared<LinuxVolumeService>(MountLayout::standard(LinuxMounts::currentUserName()));
  services.panels = std::make_shared<QtFilePanels>();
  services.defaults = std::make_shared<SettingsUserDefaults>();
  services.sounds = std::make_shared<CanberraSoundPlayer>();
  services.media = std::make_shared<MetadataMediaProbe>();
  services.engine = defaultEngineCalls();
  // The function itself is stored, not its result, so no directory is looked up here.
  services.defaultStateDirectory = &defaultStateDirectory;
  // The volumes slot must be filled before this line: the watcher takes its layout from there, so
  // the mount layout is stated only once.
  services.volumeEvents = std::make_shared<MountWatcher>(services.volumes->layout());
  services.ejector = std::make_shared<UdisksEjector>();
  services.diskImages = std::make_shared<LoopDeviceImages>();
  return services;
}

RunnerServices linuxRunnerServices(StorrowModel& model) {
  auto services = defaultRunnerServices(model);
  services.inhibitor = std::make_shared<LogindSleepInhibitor>();
  return services;
}

}  // namespace Quillmere
