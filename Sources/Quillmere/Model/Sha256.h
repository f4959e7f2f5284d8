// SHA-256 for the model's own digests (a report's bytes, the card signature), streamed piece
// by piece. One object per thread; finish() once.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace Quillmere {

class Sha256 {
 public:
  // Throws std::bad_alloc when the library cannot set up a digest.
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(const void* data, std::size_t length);
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  // The 32 digest bytes.
  std::string finish();

  static std::string digest(std::string_view bytes);

 private:
  evp_md_ctx_st* context_;
};

}  // namespace Quillmere
