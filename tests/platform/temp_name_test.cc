#include "platform/temp_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <thread>
#include <vector>

namespace tarsel::platform {
namespace {

// The window's export and its preview thread replace files at once: no number may come twice.
// A count that is lost shows only while both threads really run together, so they start
// together and take many.
TEST(TempName, TwoThreadsNeverGetTheSameNumber) {
  constexpr int kEach = 2'000'000;
  std::vector<unsigned long long> first(kEach), second(kEach);
  std::latch start(2);
  auto take = [&](std::vector<unsigned long long>& into) {
    start.arrive_and_wait();
    for (auto& number : into) number = nextTempNumber();
  };
  std::thread a(take, std::ref(first));
  std::thread b(take, std::ref(second));
  a.join();
  b.join();
  std::vector<unsigned long long> all = std::move(first);
  all.insert(all.end(), second.begin(), second.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

}  // namespace
}  // namespace tarsel::platform
