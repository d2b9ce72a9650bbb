/*
 * Counts up from 1; the atomic step gives each thread its own number.
 */
#include "platform/temp_name.h"

#include <atomic>

namespace tarsel::platform {

unsigned long long nextTempNumber() {
  static std::atomic<unsigned long long> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace tarsel::platform
