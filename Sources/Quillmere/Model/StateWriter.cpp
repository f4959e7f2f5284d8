/*
 * Keeps one slot per file and a shared order of file numbers. write() puts the newest encoder in
 * the slot and queues its number, and run() takes the numbers one by one, encodes and writes with
 * the mutex released, then reports. The mutex guards the flags, the encoders and the order; wake_
 * tells of work or the end, idle_ that nothing is left.
 */
#include "Model/StateWriter.h"

#include <exception>

namespace Quillmere {

StateWriter::StateWriter(std::vector<StateFile> files, Report report) : report_(std::move(report)) {
  slots_.reserve(files.size());
  for (auto& file : files) slots_.push_back(Slot{std::move(file), {}, false, false, {}, false});
  // Started last, because run() indexes the slots; the vector never grows afterwards, so
  // references into it stay valid.
  thread_ = std::thread([this] { run(); });
}

StateWriter::~StateWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // run() returns only once the order is empty, so this waits for the queued writes and the
  // repeats they set off.
  thread_.join();
}

bool StateWriter::load(std::size_t file, const std::function<void(std::string_view bytes)>& decode) {
  {
    std::lock_guard lock(mutex_);
    if (slots_[file].written) return false;
  }
  // Until its first write the writer's thread never touches this file.
  return slots_[file].file.load(decode);
}

void StateWriter::write(std::size_t file, Encoder encode) {
  {
    std::lock_guard lock(mutex_);
    auto& slot = slots_[file];
    slot.written = true;
    slot.pending = std::move(encode);
    if (!slot.queued) {
      slot.queued = true;
      order_.push_back(Task{file, false});
    }
  }
  wake_.notify_one();
}

void StateWriter::drain() {
  std::unique_lock lock(mutex_);
  // busy_ stands for the task already taken off the order, whose write or report still runs.
  idle_.wait(lock, [&] { return order_.empty() && !busy_; });
}

StateWriter::Outcome StateWriter::writeOne(std::size_t file, const Encoder& encode, bool repeated) {
  Outcome outcome;
  outcome.file = file;
  outcome.repeated = repeated;
  std::string bytes;
  try {
    bytes = encode();
  } catch (const std::exception& e) {
    outcome.encodeError = e.what();
    return outcome;
  }
  outcome.write = slots_[file].file.write(bytes);
  return outcome;
}

void StateWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return !order_.empty() || stopping_; });
    if (order_.empty()) return;
    Task task = order_.front();
    order_.pop_front();
    auto& slot = slots_[task.file];
    Encoder encode;
    if (task.repeated) {
      slot.retrying = false;
      // Newer content on its way makes the repeat needless.
      if (slot.queued || !slot.failed) {
        // A skipped task may have been the last one drain() was waiting for.
        if (order_.empty() && !busy_) idle_.notify_all();
        continue;
      }
      encode = slot.failed;
    } else {
      encode = std::move(slot.pending);
      // A moved-from std::function holds an unspecified value, so it is emptied explicitly.
      slot.pending = nullptr;
      slot.queued = false;
    }
    busy_ = true;
    lock.unlock();

    Outcome outcome = writeOne(task.file, encode, task.repeated);
    bool wrote = !outcome.encodeError && !outcome.write.error && !outcome.write.keepAsideError;
    // Content that cannot be encoded would fail again: only a failed write is kept.
    bool keep = !wrote && !outcome.encodeError;
    report_(std::move(outcome));

    lock.lock();
    if (keep && !slot.queued)
      slot.failed = std::move(encode);
    else
      slot.failed = nullptr;
    if (wrote) {
      // Room again: what failed before is tried once more, unless newer content is on its way.
      for (std::size_t i = 0; i < slots_.size(); ++i) {
        auto& other = slots_[i];
        if (i == task.file || !other.failed || other.queued || other.retrying) continue;
        other.retrying = true;
        // Queued before busy_ falls, so that drain() waits for the repeats too.
        order_.push_back(Task{i, true});
      }
    }
    busy_ = false;
    if (order_.empty()) idle_.notify_all();
  }
}

}  // namespace Quillmere
