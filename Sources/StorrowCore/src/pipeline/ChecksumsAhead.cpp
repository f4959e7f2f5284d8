#include "pipeline/ChecksumsAhead.h"

#include <algorithm>
#include <cerrno>

#include "checksums/Checksums.h"
#include "pipeline/IoBuffer.h"
#include "system/FileSystem.h"
#include "system/Guards.h"

namespace StorrowCore::engine {

ChecksumsAhead::ChecksumsAhead(VerificationMode mode, CopyControl& control)
    : mode_(mode),
      control_(control),
      enabled_(mode != VerificationMode::quick && FileSystem::current().sharedAcrossThreads()) {}

ChecksumsAhead::~ChecksumsAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ChecksumsAhead::request(const std::filesystem::path& file, std::int64_t bytes) {
  if (!enabled_) return;
  const std::string text = pathText(file);
  std::lock_guard lock(mutex_);
  const auto [item, added] = items_.try_emplace(text);
  if (!added) return;
  item->second.bytes = bytes;
  bytes_ += bytes;
  queue_.push_back(text);
  ++generation_;
  // Started on the first request, so a run with nothing to read ahead starts no thread.
  if (workers_.size() < threads) {
    try {
      workers_.emplace_back([this] { serve(); });
    } catch (...) {
      // Without a thread the item waits to be taken back and read by the job's thread.
    }
  }
  changed_.notify_all();
}

std::size_t ChecksumsAhead::outstanding() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

std::int64_t ChecksumsAhead::outstandingBytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

std::optional<ChecksumsAhead::Reading> ChecksumsAhead::take(const std::filesystem::path& file) {
  if (!enabled_) return std::nullopt;
  const std::string text = pathText(file);
  std::unique_lock lock(mutex_);
  auto found = items_.find(text);
  if (found == items_.end()) return std::nullopt;
  changed_.wait(lock, [&] { return found->second.state != State::reading; });
  bytes_ -= found->second.bytes;
  std::optional<Reading> reading;
  if (found->second.state == State::queued) {
    queue_.erase(std::find(queue_.begin(), queue_.end(), text));
  } else {
    reading = std::move(found->second.reading);
  }
  items_.erase(found);
  ++generation_;
  changed_.notify_all();
  return reading;
}

void ChecksumsAhead::serve() {
  std::optional<IoBuffer> buffer;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const std::string file = queue_.front();
    queue_.pop_front();
    items_.at(file).state = State::reading;
    lock.unlock();
    std::optional<Reading> reading;
    bool heldBack = false;
    try {
      if (!buffer) buffer.emplace();
      reading = read(file, buffer->data(), heldBack);
    } catch (...) {
      // Whatever went wrong here, the job's thread reads the file itself and meets it there.
    }
    lock.lock();
    // `take` erases an item only once no thread reads it, so the item is still there.
    Item& item = items_.at(file);
    if (heldBack && !stopping_) {
      // Paused (or cancelled): the item goes back to the head of the queue, and this thread
      // waits until the job's thread moves again (it takes or asks for a file) before it
      // looks at the queue again.
      item.state = State::queued;
      queue_.push_front(file);
      const std::uint64_t seen = generation_;
      changed_.notify_all();
      changed_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      continue;
    }
    item.reading = std::move(reading);
    item.state = State::done;
    changed_.notify_all();
  }
}

std::optional<ChecksumsAhead::Reading> ChecksumsAhead::read(const std::string& file, unsigned char* buffer,
                                                            bool& heldBack) {
  FileSystem& fs = FileSystem::current();
  std::unique_ptr<Hasher> hasher = makeHasher(mode_);
  FileDescriptor input = openRead(file);
  struct stat status {};
  if (fs.fstat(input.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  Reading reading;
  reading.before = snapshotOf(status);
  // As checksumFromMedium: the bytes come from the device, not from the page cache. Past the
  // cache where the file system allows it, which also saves copying every byte through it;
  // the reads are whole pieces of the page-aligned buffer at multiples of its size.
  fs.dropCachedPages(input.get());
  bool direct = fs.readPastCache(input.get()) == 0;
  if (!direct) fs.adviseSequential(input.get());
  std::int64_t offset = 0;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return std::nullopt;
    }
    if (control_.holding()) {
      heldBack = true;
      return std::nullopt;
    }
    // Past the cache one read per piece: a second one at the end of the file would be at an
    // offset that is not a multiple of a page, which some file systems refuse.
    long got = -1;
    if (!direct) {
      got = readFully(fs, input.get(), buffer, IoBuffer::size);
    } else {
      do got = fs.read(input.get(), buffer, IoBuffer::size);
      while (got < 0 && errno == EINTR);
      if (got < 0 && errno == EINVAL && fs.readThroughCache(input.get()) == 0) {
        // The file system took the flag but refuses the reads: through the cache from here on.
        // A refused read reads nothing, so the next one starts at the same offset; the pages
        // were dropped above, so they still come from the medium.
        direct = false;
        fs.adviseSequential(input.get());
        got = readFully(fs, input.get(), buffer, IoBuffer::size);
      }
    }
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    offset += got;
    if (static_cast<std::size_t>(got) < IoBuffer::size) {
      // Only the end of the file as it was when the reading began may end it early.
      if (offset != reading.before.size) return std::nullopt;
      hasher->update(buffer, static_cast<std::size_t>(got));
      break;
    }
    if (!direct) fs.adviseWillNeed(input.get(), offset, IoBuffer::size);
    hasher->update(buffer, static_cast<std::size_t>(got));
  }
  if (fs.fstat(input.get(), &status) != 0) return std::nullopt;
  reading.after = snapshotOf(status);
  reading.checksum = hasher->finalize();
  return reading;
}

}  // namespace StorrowCore::engine
