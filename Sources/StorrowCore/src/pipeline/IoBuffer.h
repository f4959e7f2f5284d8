// The one piece buffer of a job: 4 MiB, page-aligned, allocated once per run and reused by
// every copy, checksum and re-check read, so memory stays flat whatever the file sizes.
// Owned by the job's thread; not shared.
#pragma once

#include <cstddef>
#include <memory>

namespace StorrowCore::engine {

class IoBuffer {
 public:
  static constexpr std::size_t size = 4194304;

  // Throws std::bad_alloc when the memory is not there.
  IoBuffer();

  unsigned char* data() const { return data_.get(); }

 private:
  struct Free {
    void operator()(unsigned char* bytes) const;
  };
  std::unique_ptr<unsigned char, Free> data_;
};

}  // namespace StorrowCore::engine
