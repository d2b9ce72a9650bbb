#include "scan/known_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarsel::scan {
namespace {

// Files met as discovery meets them: each path is its includer's folder followed by the name.
TEST(KnownFiles, PathsKeptAsIncluderAndNameAreSpelledAsMet) {
  KnownFiles known;
  struct Met {
    int includer;  // index into this table, or -1 for a file the scan started from
    std::string name;
    std::string path;
  } met[] = {
      {-1, "/game/scripts/ai.h", "/game/scripts/ai.h"},
      {0, "..\\shared\\util.h", "/game/scripts/..\\shared\\util.h"},
      {1, "../scripts/ai.h", "/game/scripts/..\\shared\\../scripts/ai.h"},
      {2, "ai.h", "/game/scripts/..\\shared\\../scripts/ai.h"},  // met again: not appended
      {1, "deep/x.c", "/game/scripts/..\\shared\\deep/x.c"},
      {4, "", "/game/scripts/..\\shared\\deep/"},
      {-1, "C:main.c", "C:main.c"},
      {6, "y.h", "C:y.h"},  // ':' ends a folder as the scripts' system reads it
      {-1, "plain.h", "plain.h"},
      {8, "sub\\z.h", "sub\\z.h"},  // an includer with no folder at all
  };
  std::vector<KnownFiles::Id> ids;
  std::vector<std::string> appended;
  for (const Met& m : met) {
    if (known.contains(m.path)) {
      ids.push_back(ids[static_cast<std::size_t>(m.includer)]);
      continue;
    }
    const KnownFiles::Id includer =
        m.includer < 0 ? KnownFiles::kNoIncluder : ids[static_cast<std::size_t>(m.includer)];
    ids.push_back(known.append(includer, m.name, m.path));
    appended.push_back(m.path);
    EXPECT_EQ(known.path(ids.back()), m.path);
  }
  EXPECT_EQ(known.list(), appended);
  EXPECT_EQ(known.size(), appended.size());
  for (const std::string& path : appended) EXPECT_TRUE(known.contains(path)) << path;
  for (const char* other : {"", "/game/scripts/", "/game/scripts/ai.h ", "game/scripts/ai.h",
                            "/game/scripts/../shared/util.h", "C:y.H", "y.h", "z.h"})
    EXPECT_FALSE(known.contains(other)) << other;
  known.clear();
  EXPECT_FALSE(known.contains("/game/scripts/ai.h"));
  EXPECT_TRUE(known.list().empty());
}

}  // namespace
}  // namespace tarsel::scan
