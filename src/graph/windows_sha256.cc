// SHA-256 through the system's cryptography (CNG, bcrypt.dll), which every Windows since Vista has.
#include <windows.h>
// After windows.h, whose types it uses.
#include <bcrypt.h>

#include <algorithm>
#include <string>

#include "graph/sha256.h"

namespace tarsel::graph {

struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  if (BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) == 0)
    BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0, 0);
}

Sha256::~Sha256() {
  if (state_->hash) BCryptDestroyHash(state_->hash);
  if (state_->algorithm) BCryptCloseAlgorithmProvider(state_->algorithm, 0);
}

Sha256& Sha256::add(std::string_view bytes) {
  // In pieces a ULONG can count.
  while (!bytes.empty()) {
    const ULONG size = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 30));
    BCryptHashData(state_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), size,
                   0);
    bytes.remove_prefix(size);
  }
  return *this;
}

std::string Sha256::hex() {
  unsigned char digest[kSha256HexSize / 2] = {};
  // Without the system's hash (it always has one) every digest is zeros: no cache entry matches.
  if (state_->hash) BCryptFinishHash(state_->hash, digest, sizeof digest, 0);
  return hexDigits(digest);
}

}  // namespace tarsel::graph
