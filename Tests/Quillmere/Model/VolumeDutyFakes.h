// Stand-ins for the volume seams this machine cannot offer a model test: mount notifications
// delivered by hand, an ejector that answers when told, and a disk-image listing with a set
// answer. Each records what the model asked of it.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Model/DiskImageLister.h"
#include "Model/VolumeEjector.h"
#include "Model/VolumeNotifications.h"

namespace ModelTesting {

class FakeVolumeEvents : public Quillmere::VolumeNotifications {
 public:
  void start(std::function<void(const Quillmere::VolumeEvent&)> handler) override { handler_ = std::move(handler); }
  bool started() const { return static_cast<bool>(handler_); }

  void mounted(const std::filesystem::path& point) { send({Quillmere::VolumeEvent::Kind::mounted, point}); }
  void unmounted(const std::filesystem::path& point) { send({Quillmere::VolumeEvent::Kind::unmounted, point}); }

 private:
  void send(const Quillmere::VolumeEvent& event) {
    if (handler_) handler_(event);
  }
  std::function<void(const Quillmere::VolumeEvent&)> handler_;
};

// Holds every eject until the test answers it.
class FakeEjector : public Quillmere::VolumeEjector {
 public:
  struct Request {
    std::filesystem::path mountPoint;
    Done done;
  };
  std::vector<Request> requests;
  // Runs inside eject(), for a look at the model at that moment.
  std::function<void(const std::filesystem::path&)> onEject;

  void eject(const std::filesystem::path& mountPoint, Done done) override {
    if (onEject) onEject(mountPoint);
    requests.push_back(Request{mountPoint, std::move(done)});
  }
  void answer(std::size_t index, std::optional<std::string> failure = std::nullopt) {
    requests.at(index).done(std::move(failure));
  }
};

// Called on the model's background threads.
class FakeDiskImages : public Quillmere::DiskImageLister {
 public:
  void set(std::optional<std::set<std::string>> answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }
  int calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::optional<std::set<std::string>> mountPoints() override {
    std::lock_guard lock(mutex_);
    ++calls_;
    return answer_;
  }

 private:
  std::mutex mutex_;
  std::optional<std::set<std::string>> answer_ = std::set<std::string>{};
  int calls_ = 0;
};

}  // namespace ModelTesting
