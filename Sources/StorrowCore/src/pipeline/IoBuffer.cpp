#include "pipeline/IoBuffer.h"

#include <cstdlib>
#include <new>

namespace StorrowCore::engine {

IoBuffer::IoBuffer() {
  // Page alignment lets the kernel copy whole pages in and out of the cache.
  void* memory = std::aligned_alloc(4096, size);
  if (memory == nullptr) throw std::bad_alloc();
  data_.reset(static_cast<unsigned char*>(memory));
}

void IoBuffer::Free::operator()(unsigned char* bytes) const { std::free(bytes); }

}  // namespace StorrowCore::engine
