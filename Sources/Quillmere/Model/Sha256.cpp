/*
 * Wraps an OpenSSL digest context that the object owns from construction to destruction.
 */
#include "Model/Sha256.h"

#include <openssl/evp.h>

#include <array>
#include <new>

namespace Quillmere {

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  if (!context_ || EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1) {
    // The destructor does not run when a constructor throws, so the context is freed here; freeing
    // null is harmless.
    EVP_MD_CTX_free(context_);
    throw std::bad_alloc();
  }
}

Sha256::~Sha256() { EVP_MD_CTX_free(context_); }

void Sha256::update(const void* data, std::size_t length) {
  // Empty input is skipped, so the null pointer of an empty view never reaches the library.
  if (length && EVP_DigestUpdate(context_, data, length) != 1) throw std::bad_alloc();
}

std::string Sha256::finish() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_, digest.data(), &length) != 1) throw std::bad_alloc();
  return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

std::string Sha256::digest(std::string_view bytes) {
  Sha256 hasher;
  hasher.update(bytes);
  return hasher.finish();
}

}  // namespace Quillmere
