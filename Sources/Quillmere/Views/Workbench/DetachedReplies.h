// Background work on plain detached threads whose answers come back to a main-thread owner
// through queued calls. For work that may block for as long as a file system takes (a hung
// network mount, a pipe): it never holds a pool the application waits on, and an answer that
// arrives after the owner has gone is dropped. Construct, run and destroy on the owner's thread.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <cstddef>

#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace Quillmere {

template <typename Owner>
class DetachedReplies {
 public:
  explicit DetachedReplies(Owner* owner) : box_(std::make_shared<Box>()) { box_->owner = owner; }
  // Declare it as the owner's last member, so that it is cleared before anything it delivers to.
  ~DetachedReplies() {
    std::lock_guard lock(box_->mutex);
    box_->owner = nullptr;
  }
  DetachedReplies(const DetachedReplies&) = delete;
  DetachedReplies& operator=(const DetachedReplies&) = delete;

  // Runs work() on a new thread and then deliver(owner, result) on the owner's thread, unless
  // the owner is gone by then. Both are copied into the thread.
  template <typename Work, typename Deliver>
  void run(Work work, Deliver deliver) {
    ++box_->running;
    std::thread([box = box_, work = std::move(work), deliver = std::move(deliver)]() mutable {
      auto result = work();
      std::lock_guard lock(box->mutex);
      if (box->owner != nullptr) {
        Owner* owner = box->owner;
        QMetaObject::invokeMethod(
            owner, [owner, deliver, result]() mutable { deliver(owner, std::move(result)); }, Qt::QueuedConnection);
      }
      --box->running;
    }).detach();
  }

  // Threads whose work has not finished and posted its answer yet.
  std::size_t running() const { return box_->running.load(); }

 private:
  struct Box {
    std::mutex mutex;
    Owner* owner = nullptr;
    std::atomic<std::size_t> running{0};
  };
  std::shared_ptr<Box> box_;
};

}  // namespace Quillmere
