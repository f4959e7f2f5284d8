#include "pipeline/ChecksumsAhead.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "checksums/Checksums.h"
#include "pipeline/IoBuffer.h"
#include "system/FileSystem.h"
#include "system/Guards.h"

namespace StorrowCore::engine {
namespace {

// Every read-ahead thread of the process, those left behind by runs that ended included. Never
// destroyed: a thread left behind may end while the process exits.
struct AllThreads {
  std::mutex mutex;
  std::condition_variable ended;
  std::size_t alive = 0;
};

AllThreads& allThreads() {
  static AllThreads* all = new AllThreads;
  return *all;
}

// While the job's thread waits for a thread's reading, how often it looks whether it was
// cancelled (CopyControl signals only its own waiters).
constexpr std::chrono::milliseconds cancelLook{50};

// A read past the cache fills the whole length it is given: what lies beyond the end of the file
// comes back as zeros the kernel writes into the buffer before it cuts the count to the file's
// size, so a 4 MiB read of a 20 KiB file clears 4 MiB. Sized to the rest of the file instead, in
// whole pages (the alignment such reads need) and at least one byte past it, so that the end
// still shows as a short read; a file that grew meanwhile reads on in full pieces.
constexpr std::size_t directReadAlignment = 4096;

std::size_t directReadLength(std::int64_t rest) {
  if (rest < 0 || rest >= static_cast<std::int64_t>(IoBuffer::size)) return IoBuffer::size;
  const std::size_t pages = static_cast<std::size_t>(rest) / directReadAlignment + 1;
  return std::min(IoBuffer::size, pages * directReadAlignment);
}

}  // namespace

// What the threads share with the run; each thread keeps it alive, so a thread left behind by
// the run still has it.
struct ChecksumsAhead::Shared {
  enum class State { queued, reading, done };
  struct Item {
    State state = State::queued;
    std::int64_t bytes = 0;
    std::optional<Reading> reading;
  };

  Shared(VerificationMode hashMode, CopyControl& jobControl) : mode(hashMode), control(&jobControl) {}

  void serve();
  // The reading of one file; nullopt when it failed, with `heldBack` set when it was given up
  // for a pause or cancel.
  std::optional<Reading> read(const std::string& file, unsigned char* buffer, bool& heldBack);

  const VerificationMode mode;
  // The run's control: the threads look at it only with `mutex` held and before `stopping`,
  // since the run (and its control) may be gone after that.
  CopyControl* const control;
  std::mutex mutex;
  // The threads wait on `work` (a file queued, the generation moving, the stop), the job's
  // thread on `done` (a reading ended or went back to the queue, a thread ended): a change wakes
  // only those that wait for it, not every thread of the run.
  std::condition_variable work;
  std::condition_variable done;
  std::map<std::string, Item> items;
  std::deque<std::string> queue;
  std::int64_t bytes = 0;
  std::uint64_t generation = 0;  // moves whenever the job's thread asks for or takes a file
  bool stopping = false;
  std::size_t running = 0;             // threads not yet out of serve()
  std::size_t awaitingGeneration = 0;  // threads waiting for the generation to move after a pause

  // Wakes the threads for a moved generation: all of them while one waits for it, else one
  // for a file queued (`queued`), else none.
  void generationMoved(bool queued) {
    if (awaitingGeneration > 0) {
      work.notify_all();
    } else if (queued) {
      work.notify_one();
    }
  }
};

ChecksumsAhead::ChecksumsAhead(VerificationMode mode, CopyControl& control)
    : shared_(std::make_shared<Shared>(mode, control)),
      enabled_(mode != VerificationMode::quick && FileSystem::current().sharedAcrossThreads()) {}

ChecksumsAhead::~ChecksumsAhead() {
  Shared& shared = *shared_;
  bool ended = false;
  {
    std::unique_lock lock(shared.mutex);
    shared.stopping = true;
    shared.work.notify_all();
    // A thread between two reads sees the stop at once; only one the kernel holds in a read
    // keeps the wait going.
    ended = shared.done.wait_for(lock, straggleWait, [&] { return shared.running == 0; });
  }
  for (std::thread& worker : workers_) {
    if (ended) {
      worker.join();
    } else {
      worker.detach();
    }
  }
}

void ChecksumsAhead::awaitAllThreads() {
  AllThreads& all = allThreads();
  std::unique_lock lock(all.mutex);
  all.ended.wait(lock, [&] { return all.alive == 0; });
}

void ChecksumsAhead::request(const std::filesystem::path& file, std::int64_t bytes) {
  if (!enabled_) return;
  Shared& shared = *shared_;
  const std::string text = pathText(file);
  std::lock_guard lock(shared.mutex);
  const auto [item, added] = shared.items.try_emplace(text);
  if (!added) return;
  item->second.bytes = bytes;
  shared.bytes += bytes;
  shared.queue.push_back(text);
  ++shared.generation;
  // Started on the first request, so a run with nothing to read ahead starts no thread.
  if (workers_.size() < threads) {
    AllThreads& all = allThreads();
    ++shared.running;
    {
      std::lock_guard counting(all.mutex);
      ++all.alive;
    }
    try {
      workers_.emplace_back([state = shared_] {
        state->serve();
        {
          std::lock_guard leaving(state->mutex);
          --state->running;
        }
        state->done.notify_all();
        AllThreads& threadsOfProcess = allThreads();
        std::lock_guard counting(threadsOfProcess.mutex);
        --threadsOfProcess.alive;
        threadsOfProcess.ended.notify_all();
      });
    } catch (...) {
      // Without a thread the item waits to be taken back and read by the job's thread.
      --shared.running;
      std::lock_guard counting(all.mutex);
      --all.alive;
    }
  }
  shared.generationMoved(true);
}

std::size_t ChecksumsAhead::outstanding() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->items.size();
}

std::int64_t ChecksumsAhead::outstandingBytes() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->bytes;
}

std::optional<ChecksumsAhead::Reading> ChecksumsAhead::take(const std::filesystem::path& file) {
  if (!enabled_) return std::nullopt;
  Shared& shared = *shared_;
  const std::string text = pathText(file);
  std::unique_lock lock(shared.mutex);
  auto found = shared.items.find(text);
  if (found == shared.items.end()) return std::nullopt;
  // Only this thread erases items, so `found` stays valid while the lock is let go.
  while (found->second.state == Shared::State::reading) {
    if (shared.control->holding()) {
      lock.unlock();
      shared.control->checkpoint();  // waits while paused, throws once cancelled
      lock.lock();
      continue;
    }
    shared.done.wait_for(lock, cancelLook);
  }
  shared.bytes -= found->second.bytes;
  std::optional<Reading> reading;
  if (found->second.state == Shared::State::queued) {
    shared.queue.erase(std::find(shared.queue.begin(), shared.queue.end(), text));
  } else {
    reading = std::move(found->second.reading);
  }
  shared.items.erase(found);
  ++shared.generation;
  shared.generationMoved(false);
  return reading;
}

bool ChecksumsAhead::awaitReading(const std::filesystem::path& file, const std::function<bool()>& giveUp) {
  if (!enabled_) return false;
  Shared& shared = *shared_;
  const std::string text = pathText(file);
  std::unique_lock lock(shared.mutex);
  const auto found = shared.items.find(text);
  if (found == shared.items.end()) return false;
  // Only this thread erases items, so `found` stays valid while the wait lets the lock go.
  shared.done.wait(lock,
                   [&] { return found->second.state == Shared::State::done || shared.control->holding() || giveUp(); });
  return found->second.state == Shared::State::done;
}

void ChecksumsAhead::wake() {
  std::lock_guard lock(shared_->mutex);
  shared_->done.notify_all();
}

void ChecksumsAhead::Shared::serve() {
  std::optional<IoBuffer> buffer;
  std::unique_lock lock(mutex);
  for (;;) {
    work.wait(lock, [&] { return stopping || !queue.empty(); });
    if (stopping) return;
    const std::string file = queue.front();
    queue.pop_front();
    items.at(file).state = State::reading;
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
    // The run ended while this thread read: nothing it read is used.
    if (stopping) return;
    // `take` erases an item only once no thread reads it, so the item is still there.
    Item& item = items.at(file);
    if (heldBack) {
      // Paused (or cancelled): the item goes back to the head of the queue, and this thread
      // waits until the job's thread moves again (it takes or asks for a file) before it
      // looks at the queue again.
      item.state = State::queued;
      queue.push_front(file);
      const std::uint64_t seen = generation;
      work.notify_all();
      done.notify_all();
      ++awaitingGeneration;
      work.wait(lock, [&] { return stopping || generation != seen; });
      --awaitingGeneration;
      continue;
    }
    item.reading = std::move(reading);
    item.state = State::done;
    done.notify_all();
  }
}

std::optional<ChecksumsAhead::Reading> ChecksumsAhead::Shared::read(const std::string& file, unsigned char* buffer,
                                                                    bool& heldBack) {
  FileSystem& fs = FileSystem::current();
  std::unique_ptr<Hasher> hasher = makeHasher(mode);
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
      std::lock_guard lock(mutex);
      if (stopping) return std::nullopt;
      if (control->holding()) {
        heldBack = true;
        return std::nullopt;
      }
    }
    // Past the cache one read per piece: a second one at the end of the file would be at an
    // offset that is not a multiple of a page, which some file systems refuse.
    long got = -1;
    std::size_t want = IoBuffer::size;
    if (!direct) {
      got = readFully(fs, input.get(), buffer, IoBuffer::size);
    } else {
      want = directReadLength(reading.before.size - offset);
      do got = fs.read(input.get(), buffer, want);
      while (got < 0 && errno == EINTR);
      if (got < 0 && errno == EINVAL && fs.readThroughCache(input.get()) == 0) {
        // The file system took the flag but refuses the reads: through the cache from here on.
        // A refused read reads nothing, so the next one starts at the same offset; the pages
        // were dropped above, so they still come from the medium.
        direct = false;
        fs.adviseSequential(input.get());
        want = IoBuffer::size;
        got = readFully(fs, input.get(), buffer, want);
      }
    }
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    offset += got;
    if (static_cast<std::size_t>(got) < want) {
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
