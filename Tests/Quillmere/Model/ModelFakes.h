// Small, honest stand-ins for the platform seams this machine cannot offer in a test: the
// mount table with its volume facts, the modal panels, the user defaults and the sound output.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Model/FilePanels.h"
#include "Model/MediaProbe.h"
#include "Model/SoundPlayer.h"
#include "Model/UserDefaults.h"
#include "Model/VolumeService.h"

namespace ModelTesting {

class FakeVolumeService : public Quillmere::VolumeService {
 public:
  explicit FakeVolumeService(Quillmere::MountLayout layout = Quillmere::MountLayout({"/media"}))
      : layout_(std::move(layout)) {}

  std::vector<Quillmere::MountedVolume> volumes;
  // Mount points beyond the volumes' own (hidden mounts).
  std::vector<std::filesystem::path> otherMountPoints{"/", "/proc"};
  std::optional<Quillmere::Capacity> capacityAnswer;
  int mountTableReads = 0;

  std::vector<Quillmere::MountedVolume> visibleVolumes() override { return volumes; }
  std::vector<std::filesystem::path> mountPoints() override {
    ++mountTableReads;
    auto out = otherMountPoints;
    for (const auto& volume : volumes) out.push_back(volume.path);
    return out;
  }
  std::optional<Quillmere::Capacity> capacity(const std::filesystem::path&) override { return capacityAnswer; }
  // Mounts that are no listed volume but may hold a path ("/", "/usr", the home folder), with
  // their values; otherMountPoints not given here hold paths with nothing reported.
  std::vector<Quillmere::MountedVolume> hiddenVolumes;
  int volumeLookups = 0;
  // The deepest of all mounts whose mount point is the path or a folder above it, by the text
  // of the paths alone.
  std::optional<Quillmere::MountedVolume> volumeHolding(const std::filesystem::path& path) override {
    ++volumeLookups;
    auto standard = Quillmere::standardizedPath(path);
    std::optional<Quillmere::MountedVolume> best;
    auto consider = [&](const Quillmere::MountedVolume& volume) {
      auto [end, at] = std::mismatch(volume.path.begin(), volume.path.end(), standard.begin(), standard.end());
      if (end != volume.path.end()) return;
      if (!best ||
          std::distance(volume.path.begin(), volume.path.end()) >= std::distance(best->path.begin(), best->path.end()))
        best = volume;
    };
    for (const auto& point : otherMountPoints)
      consider(Quillmere::MountedVolume{point, point.filename().string(), {}, {}});
    for (const auto& volume : hiddenVolumes) consider(volume);
    for (const auto& volume : volumes) consider(volume);
    return best;
  }
  // Mount points whose device has gone while they are still listed.
  std::vector<std::filesystem::path> goneDevices;
  bool deviceGone(const std::filesystem::path& mountPoint) override {
    return std::find(goneDevices.begin(), goneDevices.end(), mountPoint) != goneDevices.end();
  }
  // The mounted file systems by device number: true local, false a network file system.
  std::map<std::uint64_t, bool> localFileSystems;
  std::optional<bool> fileSystemIsLocal(std::uint64_t fileSystem) override {
    auto found = localFileSystems.find(fileSystem);
    if (found == localFileSystems.end()) return std::nullopt;
    return found->second;
  }
  const Quillmere::MountLayout& layout() const override { return layout_; }
  void setLayout(Quillmere::MountLayout layout) { layout_ = std::move(layout); }

 private:
  Quillmere::MountLayout layout_;
};

class FakeFilePanels : public Quillmere::FilePanels {
 public:
  std::deque<std::vector<std::filesystem::path>> sourceAnswers;
  std::deque<std::optional<std::filesystem::path>> destinationAnswers;
  std::deque<std::optional<std::filesystem::path>> saveAnswers;
  // Title and prompt (or proposed name) of every panel shown, in order.
  std::vector<std::pair<std::string, std::string>> shown;

  std::vector<std::filesystem::path> chooseSources(const std::string& title, const std::string& prompt) override {
    shown.emplace_back(title, prompt);
    return take(sourceAnswers, {});
  }
  std::optional<std::filesystem::path> chooseDestination(const std::string& title, const std::string& prompt) override {
    shown.emplace_back(title, prompt);
    return take(destinationAnswers, std::nullopt);
  }
  std::optional<std::filesystem::path> chooseSaveLocation(const std::string& title,
                                                          const std::string& proposedName) override {
    shown.emplace_back(title, proposedName);
    return take(saveAnswers, std::nullopt);
  }

 private:
  template <typename T>
  static T take(std::deque<T>& answers, std::type_identity_t<T> cancelled) {
    if (answers.empty()) return cancelled;
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }
};

class FakeUserDefaults : public Quillmere::UserDefaults {
 public:
  std::map<std::string, std::variant<bool, std::string>> values;

  std::optional<bool> boolValue(const std::string& key) const override {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (auto* flag = std::get_if<bool>(&it->second)) return *flag;
    return std::get<std::string>(it->second) == "true";
  }
  std::optional<std::string> stringValue(const std::string& key) const override {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::nullopt;
  }
  void setBool(const std::string& key, bool value) override { values[key] = value; }
  void setString(const std::string& key, const std::string& value) override { values[key] = value; }
};

class FakeSoundPlayer : public Quillmere::SoundPlayer {
 public:
  std::vector<std::string> known{"Glass", "Ping", "Hero", "Basso", "Sosumi", "Submarine"};
  std::vector<std::string> played;  // names, and "beep" for the alert sound

  bool play(const std::string& name) override {
    for (const auto& k : known)
      if (k == name) {
        played.push_back(name);
        return true;
      }
    return false;
  }
  void beep() override { played.push_back("beep"); }
};

// Answers by file name; files it was not told about read as nothing.
class FakeMediaProbe : public Quillmere::MediaProbe {
 public:
  std::map<std::string, Quillmere::MediaFacts> media;
  std::map<std::string, Quillmere::ImageFacts> images;

  Quillmere::MediaFacts readMedia(const std::filesystem::path& file) override {
    auto it = media.find(file.filename().string());
    return it == media.end() ? Quillmere::MediaFacts{} : it->second;
  }
  Quillmere::ImageFacts readImage(const std::filesystem::path& file) override {
    auto it = images.find(file.filename().string());
    return it == images.end() ? Quillmere::ImageFacts{} : it->second;
  }
};

}  // namespace ModelTesting
