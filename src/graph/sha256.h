// SHA-256 of bytes given in pieces, as 64 lowercase hex digits: Nettle's, or the system's (CNG)
// on Windows, for which Debian has no Nettle.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tarsel::graph {

inline constexpr std::size_t kSha256HexSize = 64;

class Sha256 {
 public:
  Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  ~Sha256();
  Sha256& add(std::string_view bytes);
  std::string hex();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The 64 hex digits of a 32-byte digest.
inline std::string hexDigits(const unsigned char* digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t k = 0; k < kSha256HexSize / 2; ++k) {
    out += kDigits[digest[k] >> 4];
    out += kDigits[digest[k] & 15];
  }
  return out;
}

}  // namespace tarsel::graph
