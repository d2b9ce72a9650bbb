// The graph tests, and the programs they start, keep their layout cache in a folder of their own
// instead of the user's, which they leave as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "support/temp_folder.h"

namespace tarsel::graph {
namespace {

class OwnCacheFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<testing::TempFolder>();
    ::setenv("XDG_CACHE_HOME", (*folder_ / "cache").c_str(), 1);
  }
  void TearDown() override { folder_.reset(); }

 private:
  std::unique_ptr<testing::TempFolder> folder_;
};

[[maybe_unused]] ::testing::Environment* const kOwnCacheFolder =
    ::testing::AddGlobalTestEnvironment(new OwnCacheFolder);

}  // namespace
}  // namespace tarsel::graph
