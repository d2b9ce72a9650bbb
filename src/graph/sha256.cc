/*
 * Computes SHA-256 with Nettle, whose context stays inside State so that users of the header need
 * no Nettle.
 */
#include "graph/sha256.h"

#include <nettle/sha2.h>

namespace tarsel::graph {

struct Sha256::State {
  sha256_ctx context;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  sha256_init(&state_->context);
}

Sha256::~Sha256() = default;

Sha256& Sha256::add(std::string_view bytes) {
  sha256_update(&state_->context, bytes.size(),
                reinterpret_cast<const std::uint8_t*>(bytes.data()));
  return *this;
}

std::string Sha256::hex() {
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  // This also resets the context, so a later add begins a new hash.
  sha256_digest(&state_->context, sizeof digest, digest);
  return hexDigits(digest);
}

}  // namespace tarsel::graph
