#include "StorrowCore/Uuid.h"

#include <pthread.h>
#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "EngineTexts.h"
#include "StorrowCore/StorrowError.h"

namespace StorrowCore {

namespace {

// Random bytes drawn from the kernel a few hundred at a time: a job names a temporary for every
// copy, and one system call per name was a visible share of a card of many small files. Each
// thread draws from its own pool, and a forked child never reuses its parent's bytes.
// Counts the forks this process came from; a pool filled under another count is discarded.
std::atomic<unsigned> forkGeneration{0};

void countFork() { forkGeneration.fetch_add(1, std::memory_order_relaxed); }

class RandomPool {
 public:
  RandomPool() {
    static const int registered = ::pthread_atfork(nullptr, nullptr, &countFork);
    (void)registered;
  }

  void take(std::uint8_t* out, std::size_t count) {
    const unsigned generation = forkGeneration.load(std::memory_order_relaxed);
    if (generation != generation_) {
      used_ = sizeof bytes_;
      generation_ = generation;
    }
    if (sizeof bytes_ - used_ < count) refill();
    std::memcpy(out, bytes_ + used_, count);
    // Bytes handed out once are never handed out again.
    std::memset(bytes_ + used_, 0, count);
    used_ += count;
  }

 private:
  void refill() {
    std::size_t filled = 0;
    while (filled < sizeof bytes_) {
      ssize_t got = getrandom(bytes_ + filled, sizeof bytes_ - filled, 0);
      if (got < 0) {
        if (errno == EINTR) continue;
        used_ = sizeof bytes_;
        throw StorrowError::io(std::string(engine::texts::uuidUnavailable));
      }
      filled += static_cast<std::size_t>(got);
    }
    used_ = 0;
  }

  std::uint8_t bytes_[512] = {};
  std::size_t used_ = sizeof bytes_;
  unsigned generation_ = 0;
};

}  // namespace

std::string newUuidText() {
  thread_local RandomPool pool;
  std::uint8_t bytes[16];
  pool.take(bytes, sizeof bytes);
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  char text[37];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

bool isUuidText(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

}  // namespace StorrowCore
