// The hasher behind each content-hash mode: SHA-256 and MD5 through OpenSSL's EVP interface,
// BLAKE3 and XXH64 through the engine's own streaming types.
#include "checksums/Checksums.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "StorrowCore/Blake3.h"
#include "StorrowCore/StorrowError.h"
#include "StorrowCore/XXHash64.h"

namespace StorrowCore::engine {
namespace {

// Fetched once: an implicit fetch on every init would take OpenSSL's provider locks for each
// of the many small files of a card. Never freed, because OpenSSL may already have cleaned up
// its providers when static destructors run.
const EVP_MD* fetchedDigest(const char* name) {
  EVP_MD* digest = EVP_MD_fetch(nullptr, name, nullptr);
  if (digest == nullptr) throw std::runtime_error(std::string("OpenSSL offers no ") + name + " digest");
  return digest;
}

class OpenSslHasher final : public Hasher {
 public:
  explicit OpenSslHasher(const EVP_MD* digest) : context_(EVP_MD_CTX_new()) {
    if (context_ == nullptr) throw std::bad_alloc();
    if (EVP_DigestInit_ex(context_, digest, nullptr) != 1) {
      EVP_MD_CTX_free(context_);
      throw std::runtime_error("OpenSSL digest initialisation failed");
    }
  }
  ~OpenSslHasher() override { EVP_MD_CTX_free(context_); }
  OpenSslHasher(const OpenSslHasher&) = delete;
  OpenSslHasher& operator=(const OpenSslHasher&) = delete;

  void update(const void* data, std::size_t length) override {
    if (EVP_DigestUpdate(context_, data, length) != 1) throw std::runtime_error("OpenSSL digest update failed");
  }

  std::string finalize() override {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_, digest, &length) != 1) throw std::runtime_error("OpenSSL digest final failed");
    return hexText(digest, length);
  }

 private:
  EVP_MD_CTX* context_;
};

template <typename Algorithm>
class OwnHasher final : public Hasher {
 public:
  void update(const void* data, std::size_t length) override { algorithm_.update(data, length); }
  std::string finalize() override { return algorithm_.finalize(); }

 private:
  Algorithm algorithm_;
};

}  // namespace

std::unique_ptr<Hasher> makeHasher(VerificationMode mode) {
  switch (mode) {
    case VerificationMode::sha256: {
      static const EVP_MD* const sha256 = fetchedDigest("SHA2-256");
      return std::make_unique<OpenSslHasher>(sha256);
    }
    case VerificationMode::md5: {
      static const EVP_MD* const md5 = fetchedDigest("MD5");
      return std::make_unique<OpenSslHasher>(md5);
    }
    case VerificationMode::xxh64: return std::make_unique<OwnHasher<XXHash64>>();
    case VerificationMode::blake3: return std::make_unique<OwnHasher<Blake3>>();
    case VerificationMode::quick: break;
  }
  throw StorrowError::invalidConfiguration(std::string(quickModeHasNoChecksumText));
}

}  // namespace StorrowCore::engine

namespace StorrowCore {

std::unique_ptr<ContentHasher> makeContentHasher(VerificationMode mode) { return engine::makeHasher(mode); }

}  // namespace StorrowCore
