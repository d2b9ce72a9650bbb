#include "graph/layout_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "graph/drawing_text.h"
#include "graph/graph_site.h"
#include "graph/layout.h"
#include "graph_fixture.h"

namespace tarsel::graph {
namespace {

const std::string kKey = layoutKey("settings", "drawing");
const std::string kOtherKey = layoutKey("settings", "another drawing");

TEST(LayoutCache, AnEntryIsTakenOnlyWholeUnchangedAndForItsOwnKey) {
  const std::string svg = "<svg>picture</svg>\n";
  const std::string entry = cacheEntry(kKey, svg);
  ASSERT_EQ(pictureStart(entry, kKey), entry.size() - svg.size());
  auto changed = [&](std::size_t at) {
    std::string bytes = entry;
    bytes[at] ^= 1;
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", entry.substr(0, entry.size() - 1)},
      {"cut in its first lines", entry.substr(0, 30)},
      {"a byte more", entry + "x"},
      {"a byte of the picture changed", changed(entry.size() - 3)},
      {"a byte of the key changed", changed(25)},
      {"a byte of the picture's hash changed", changed(22 + 65 + 3)},
      {"the length changed", changed(entry.size() - svg.size() - 2)},
      {"the length written otherwise", entry.substr(0, entry.size() - svg.size() - 3) + "0" +
                                           entry.substr(entry.size() - svg.size() - 3)},
      {"another drawing's entry", cacheEntry(kOtherKey, svg)},
      {"another format", "tarsel-layout-cache 2" + entry.substr(21)},
      {"a picture alone", svg},
  };
  for (const Case& c : cases) EXPECT_FALSE(pictureStart(c.bytes, kKey)) << c.name;
}

TEST(LayoutCache, TheKeyTellsSettingsFromTextWhereverTheyMeet) {
  EXPECT_NE(layoutKey("ab", "c"), layoutKey("a", "bc"));
  EXPECT_NE(layoutKey("a", "b"), layoutKey("a", "c"));
  EXPECT_EQ(layoutKey("a", "b"), layoutKey("a", "b"));
  EXPECT_EQ(kKey.size(), 64u);
}

TEST(LayoutCache, FindsWhatItKeptAndNothingWithoutAFolder) {
  testing::TempFolder folder;
  const LayoutCache cache(folder / "cache");
  EXPECT_FALSE(cache.find(kKey));
  cache.store(kKey, "<svg/>");
  EXPECT_EQ(cache.find(kKey), "<svg/>");
  EXPECT_FALSE(cache.find(kOtherKey));
  const LayoutCache none("");
  none.store(kKey, "<svg/>");
  EXPECT_FALSE(none.find(kKey));
  // A folder that cannot be made only means no cache.
  folder.write("file", "");
  const LayoutCache blocked(folder / "file/cache");
  blocked.store(kKey, "<svg/>");
  EXPECT_FALSE(blocked.find(kKey));
}

TEST(LayoutCache, EntriesUnusedForAMonthGoAtMostOnceADay) {
  namespace fs = std::filesystem;
  testing::TempFolder folder;
  const LayoutCache cache(folder / "cache");
  const std::string keys[] = {layoutKey("", "used"), layoutKey("", "old"), layoutKey("", "recent"),
                              layoutKey("", "old, but found")};
  for (const std::string& key : keys) cache.store(key, "<svg/>");
  const auto now = fs::file_time_type::clock::now();
  const auto days = [&](int n) { return now - std::chrono::hours(24 * n); };
  auto entry = [&](int k) {
    return folder / "cache/" + keys[k].substr(0, 2) + "/" + keys[k].substr(2);
  };
  fs::last_write_time(entry(1), days(kUnusedDays + 1));
  fs::last_write_time(entry(2), days(kUnusedDays - 1));
  fs::last_write_time(entry(3), days(kUnusedDays + 1));
  const std::string unfinished = folder.write("cache/ab/cdef.tmp1-1", "half");
  fs::last_write_time(unfinished, days(kUnusedDays + 1));
  ASSERT_TRUE(cache.find(keys[3]));

  cache.forgetUnused();
  EXPECT_TRUE(cache.find(keys[0]));
  EXPECT_FALSE(cache.find(keys[1]));
  EXPECT_TRUE(cache.find(keys[2]));
  EXPECT_TRUE(cache.find(keys[3]));
  EXPECT_FALSE(testing::exists(unfinished));
  // Within a day of that, the folder is not looked through again.
  fs::last_write_time(entry(2), days(kUnusedDays + 1));
  cache.forgetUnused();
  EXPECT_TRUE(testing::exists(entry(2)));
  fs::last_write_time(folder / "cache/last-cleaned", days(2));
  cache.forgetUnused();
  EXPECT_FALSE(testing::exists(entry(2)));
}

// The one file in the cache folder.
std::string onlyEntry(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename() != "last-cleaned")
      files.push_back(entry.path().string());
  EXPECT_EQ(files.size(), 1u);
  return files.empty() ? std::string() : files[0];
}

TEST(LayoutCache, ADamagedOrForeignEntryIsLaidOutAgainAndWrittenAnew) {
  testing::TempFolder folder;
  const IncludeGraph graph = scanGraph(folder, {{"main.c", "#include \"a.h\"\n#include \"b.h\"\n"},
                                                {"a.h", "#include \"b.h\"\n"},
                                                {"b.h", ""}});
  const std::vector<Drawing> drawings{fileDrawing(graph, false)};
  LayoutOptions options;
  options.cacheFolder = folder / "cache";
  LayoutCounts counts;
  options.counts = &counts;
  const std::string svg = drawPictures(drawings, options)[0].svg;
  ASSERT_EQ(counts.layouts, 1u);
  const std::string entry = onlyEntry(folder / "cache");
  const std::string good = testing::readFile(entry);
  const std::string foreign = cacheEntry(kOtherKey, "<svg>not this picture</svg>\n");

  struct Case {
    const char* name;
    std::string bytes;
    std::size_t layouts;
  } cases[] = {
      {"whole", good, 0},
      {"cut short", good.substr(0, good.size() / 2), 1},
      {"a byte changed", good.substr(0, good.size() - 10) + "X" + good.substr(good.size() - 9), 1},
      {"another drawing's", foreign, 1},
      {"empty", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << c.bytes;
    counts = {};
    const std::vector<Picture> pictures = drawPictures(drawings, options);
    EXPECT_EQ(pictures[0].how, Picture::How::Laid);
    EXPECT_EQ(pictures[0].svg, svg);
    EXPECT_EQ(counts.layouts, c.layouts);
    EXPECT_EQ(counts.fromCache, 1 - c.layouts);
    EXPECT_EQ(testing::readFile(entry), good);
  }
}

// Over a site it exported before, an export checks each picture it finds in the cache against
// the digest the entry records, without reading the entry's picture: the site's file is read
// once. A file that does not hold the picture is written anew, from the cache when its entry is
// whole, laid out again when it is not.
TEST(LayoutCache, AnExportOverItsOwnSiteReadsEachPictureOnce) {
  namespace fs = std::filesystem;
  const Files files = {{"main.c", "#include \"a.h\"\n#include \"b.h\"\n"},
                       {"a.h", "#include \"b.h\"\n"},
                       {"b.h", ""}};
  const std::string picture = std::string(kGraphFileName);
  // Each entry with one byte of its picture, or of the digest in its head, changed.
  auto damageEntries = [](const std::string& cache, bool inHead) {
    for (const auto& file : fs::recursive_directory_iterator(cache)) {
      if (!file.is_regular_file() || file.path().filename() == "last-cleaned") continue;
      std::string bytes = testing::readFile(file.path().string());
      bytes[inHead ? 22 + 65 + 3 : bytes.size() - 3] ^= 1;
      std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << bytes;
    }
  };
  struct Case {
    const char* name;
    std::function<void(const std::string& site, const std::string& cache)> change;
    std::size_t layouts;
    bool written;  // the site's picture file written again
  } cases[] = {
      {"nothing changed", [](const std::string&, const std::string&) {}, 0, false},
      {"the cache's pictures damaged, their heads whole",
       [&](const std::string&, const std::string& cache) { damageEntries(cache, false); }, 0,
       false},
      {"the site's picture changed",
       [&](const std::string& site, const std::string&) {
         std::ofstream(site + picture, std::ios::binary | std::ios::app) << "<!-- edited -->";
       },
       0, true},
      {"the site's picture removed",
       [&](const std::string& site, const std::string&) { fs::remove(site + picture); }, 0, true},
      {"the digest in the entry's head damaged",
       [&](const std::string&, const std::string& cache) { damageEntries(cache, true); }, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempFolder folder;
    const IncludeGraph graph = scanGraph(folder, files);
    const std::string site = folder.makeFolder("site") + "/", cache = folder / "cache";
    platform::RealDisk disk;
    LayoutOptions options;
    options.cacheFolder = cache;
    LayoutCounts counts;
    options.counts = &counts;
    const GraphSite first = graphForSite(graph, true, options, disk, site);
    ASSERT_EQ(counts.layouts, 1u);
    const std::string bytes = testing::readFile(site + picture);
    const auto old = fs::last_write_time(site + picture) - std::chrono::hours(1);
    fs::last_write_time(site + picture, old);

    c.change(site, cache);
    counts = {};
    const GraphSite again = graphForSite(graph, true, options, disk, site);
    EXPECT_EQ(counts.layouts, c.layouts);
    EXPECT_EQ(again.extras.umlLines, first.extras.umlLines);
    EXPECT_EQ(again.notes, first.notes);
    EXPECT_EQ(testing::readFile(site + picture), bytes);
    EXPECT_EQ(fs::last_write_time(site + picture) != old, c.written);
  }
}

// How many drawings were laid out (not taken from the cache) when the project changed from
// `before` to `after`, with every file's neighbourhood drawn from the same cache.
std::size_t layoutsAfterChange(const Files& before, const Files& after) {
  testing::TempFolder folder;
  LayoutOptions options;
  options.cacheFolder = folder / "cache";
  LayoutCounts counts;
  options.counts = &counts;
  for (const Files* files : {&before, &after}) {
    const IncludeGraph graph = scanGraph(folder, *files);
    const Neighbourhoods neighbourhoodOf(graph);
    counts = {};
    drawPictures(
        graph.nodes.size(), [&](std::size_t i) { return neighbourhoodOf(std::uint32_t(i)); },
        [](std::size_t, Picture&&) {}, options);
  }
  return counts.layouts;
}

TEST(LayoutCache, AnIncludeChangeLaysOutExactlyTheNeighbourhoodsThatHoldTheFile) {
  // A chain main.c -> a.h -> b.h -> c.h -> d.h -> e.h -> f.h: a neighbourhood reaches two
  // includes either way.
  const Files chain = {{"main.c", "#include \"a.h\"\n"}, {"a.h", "#include \"b.h\"\n"},
                       {"b.h", "#include \"c.h\"\n"},    {"c.h", "#include \"d.h\"\n"},
                       {"d.h", "#include \"e.h\"\n"},    {"e.h", "#include \"f.h\"\n"},
                       {"f.h", "// the end\n"}};
  auto with = [&](const std::string& name, const std::string& bytes) {
    Files files = chain;
    for (auto& [file, text] : files)
      if (file == name) text = bytes;
    return files;
  };
  struct Case {
    const char* name;
    Files after;
    std::size_t layouts;
  } cases[] = {
      {"nothing changed", chain, 0},
      {"a comment changed, no include", with("c.h", "// new words\n#include \"d.h\"\n"), 0},
      // f.h -> d.h closes the cycle d.h -> e.h -> f.h: the neighbourhoods that hold f.h now
      // (c.h, d.h, e.h and f.h's own) change; b.h's and the rest do not reach it.
      {"f.h now includes d.h", with("f.h", "#include \"d.h\"\n"), 4},
      // Without e.h -> f.h, f.h is no longer met, and every file's id (its place in the tree,
      // which the pictures show) moves: every neighbourhood is laid out again.
      {"e.h no longer includes f.h", with("e.h", "// none\n"), 6},
  };
  for (const Case& c : cases) EXPECT_EQ(layoutsAfterChange(chain, c.after), c.layouts) << c.name;
}

}  // namespace
}  // namespace tarsel::graph
