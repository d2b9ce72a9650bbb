// The layout processes: as many as asked, started as fresh processes whatever threads run, and
// giving the same pictures however many there are and whether or not they come from the cache.
#include <dirent.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "graph/drawing_text.h"
#include "graph/layout.h"
#include "graph_fixture.h"

namespace tarsel::graph {
namespace {

// Every drawing the site could show of a small project, each once: the overviews, the
// folder-level graph and the graph around each file.
std::vector<Drawing> everyDrawing(const IncludeGraph& graph) {
  std::vector<Drawing> all{fileDrawing(graph, true), fileDrawing(graph, false),
                           folderDrawing(graph)};
  for (std::uint32_t i = 0; i < graph.nodes.size(); ++i) all.push_back(neighbourhood(graph, i));
  std::vector<Drawing> drawings;
  std::set<std::string> texts;
  for (Drawing& drawing : all)
    if (texts.insert(drawingText(drawing)).second) drawings.push_back(std::move(drawing));
  return drawings;
}

const std::vector<std::pair<const char*, Files>> kProjects = {
    {"one file", {{"main.c", "var a; // alone\n"}}},
    {"a chain with a missing end",
     {{"main.c", "#include \"a.h\"\n"},
      {"a.h", "#include \"b.h\"\n"},
      {"b.h", "#include <c.h>\n"}}},
    {"cycles inside a folder",
     {{"main.c", "#include \"inc/a.h\"\n#include \"inc/d.h\"\n"},
      {"inc/a.h", "#include \"b.h\"\n"},
      {"inc/b.h", "#include \"c.h\"\n"},
      {"inc/c.h", "#include \"a.h\"\n"},
      {"inc/d.h", "#include \"b.h\"\n#include \"e.h\"\n"},
      {"inc/e.h", "#include \"d.h\"\n"}}},
    {"folders and odd names",
     {{"main.c", "#include \"x/a&b.h\"\n#include \"y/\xE9t\xE9.h\"\n#include \"x/z/deep.h\"\n"},
      {"x/a&b.h", "#include \"z/deep.h\"\n"},
      {"y/\xE9t\xE9.h", "#include \"../x/a&b.h\"\n#include <gone.h>\n"},
      {"x/z/deep.h", ""}}},
};

// Options for `processes` layout processes and no cache.
LayoutOptions uncached(std::size_t processes) {
  LayoutOptions options;
  options.cacheFolder = "";
  options.processes = processes;
  return options;
}

// The drawings of the project with cycles inside a folder.
std::vector<Drawing> cycleDrawings() {
  testing::TempFolder folder;
  return everyDrawing(scanGraph(folder, kProjects[2].second));
}

TEST(LayoutPool, PicturesAreTheSameFromOneProcessFromSeveralAndFromTheCache) {
  for (const auto& [name, files] : kProjects)
    for (Effort effort : {Effort::Normal, Effort::Quick}) {
      SCOPED_TRACE(std::string(name) + (effort == Effort::Quick ? ", quick" : ""));
      testing::TempFolder folder;
      const IncludeGraph graph = scanGraph(folder, files);
      const std::vector<Drawing> drawings = everyDrawing(graph);
      LayoutOptions options = uncached(1);
      options.effort = effort;
      const std::vector<Picture> alone = drawPictures(drawings, options);
      for (const Picture& picture : alone) ASSERT_EQ(picture.how, Picture::How::Laid);

      struct Run {
        const char* name;
        std::size_t processes;
        bool cached;
        std::size_t layouts, fromCache;
      } runs[] = {{"three processes", 3, false, drawings.size(), 0},
                  {"three processes, the cache filled", 3, true, drawings.size(), 0},
                  {"from the cache", 3, true, 0, drawings.size()}};
      for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        LayoutCounts counts;
        options.processes = run.processes;
        options.cacheFolder = run.cached ? folder / "cache" : "";
        options.counts = &counts;
        const std::vector<Picture> pictures = drawPictures(drawings, options);
        for (std::size_t i = 0; i < drawings.size(); ++i) {
          EXPECT_EQ(pictures[i].how, Picture::How::Laid) << i;
          EXPECT_EQ(pictures[i].svg, alone[i].svg) << i;
        }
        EXPECT_EQ(counts.layouts, run.layouts);
        EXPECT_EQ(counts.fromCache, run.fromCache);
        EXPECT_LE(counts.processes, std::min<std::size_t>(run.processes, run.layouts));
      }
    }
}

TEST(LayoutPool, TheQuickSettingsDrawOtherPicturesKeptApartInTheCache) {
  testing::TempFolder folder;
  const std::vector<Drawing> drawings = cycleDrawings();
  LayoutCounts counts;
  LayoutOptions options = uncached(2);
  options.cacheFolder = folder / "cache";
  options.counts = &counts;
  const std::vector<Picture> normal = drawPictures(drawings, options);
  options.effort = Effort::Quick;
  counts = {};
  const std::vector<Picture> quick = drawPictures(drawings, options);
  // The normal pictures in the cache are not taken for quick ones, nor the other way round.
  EXPECT_EQ(counts.fromCache, 0u);
  EXPECT_EQ(counts.layouts, drawings.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < drawings.size(); ++i) {
    EXPECT_EQ(quick[i].how, Picture::How::Laid) << i;
    EXPECT_NE(quick[i].key, normal[i].key) << i;
    differ += quick[i].svg != normal[i].svg;
  }
  // The cycles' edges bend: as polylines they are drawn otherwise.
  EXPECT_GT(differ, 0u);
  for (Effort effort : {Effort::Normal, Effort::Quick}) {
    options.effort = effort;
    counts = {};
    const std::vector<Picture> again = drawPictures(drawings, options);
    EXPECT_EQ(counts.fromCache, drawings.size());
    for (std::size_t i = 0; i < drawings.size(); ++i)
      EXPECT_EQ(again[i].svg, (effort == Effort::Quick ? quick : normal)[i].svg) << i;
  }
}

// The threads of this process when a fork begins, for each fork made.
std::mutex forksLock;
std::vector<std::size_t> threadsAtFork;

std::size_t threadCount() {
  std::size_t count = 0;
  if (DIR* tasks = ::opendir("/proc/self/task")) {
    while (const dirent* entry = ::readdir(tasks))
      if (entry->d_name[0] != '.') ++count;
    ::closedir(tasks);
  }
  return count;
}

TEST(LayoutPool, NoProcessIsForkedWhileOtherThreadsRun) {
  // A fork in a process with threads copies locks that other threads hold, and the child can
  // wait on them for ever. The window lays out with its preview and Qt's threads running.
  static const bool registered = [] {
    ::pthread_atfork(
        [] {
          std::lock_guard lock(forksLock);
          threadsAtFork.push_back(threadCount());
        },
        nullptr, nullptr);
    return true;
  }();
  ASSERT_TRUE(registered);
  threadsAtFork.clear();

  std::mutex lock;
  std::condition_variable stop;
  bool done = false;
  std::thread other([&] {
    std::unique_lock held(lock);
    stop.wait(held, [&] { return done; });
  });
  const std::vector<Drawing> drawings = cycleDrawings();
  LayoutOptions options = uncached(2);
  LayoutCounts counts;
  options.counts = &counts;
  const std::vector<Picture> pictures = drawPictures(drawings, options);
  {
    std::lock_guard held(lock);
    done = true;
  }
  stop.notify_all();
  other.join();

  for (const Picture& picture : pictures) EXPECT_EQ(picture.how, Picture::How::Laid);
  EXPECT_EQ(counts.processes, 2u);
  std::lock_guard held(forksLock);
  for (std::size_t threads : threadsAtFork) EXPECT_EQ(threads, 1u) << "a fork with threads running";
}

TEST(LayoutPool, DrawingsAreAskedForWhenTheirTurnComesAndPicturesHandedOnAtOnce) {
  const std::vector<Drawing> drawings = cycleDrawings();
  const LayoutOptions options = uncached(2);
  // At most kDrawingsAhead drawings a process are out: each is asked for only when a process has
  // room for it, and its picture is handed on as it comes.
  std::size_t asked = 0, handed = 0, mostOut = 0;
  std::vector<int> seen(drawings.size(), 0);
  drawPictures(
      drawings.size(),
      [&](std::size_t i) {
        ++asked;
        mostOut = std::max(mostOut, asked - handed);
        return drawings[i];
      },
      [&](std::size_t i, Picture&& picture) {
        ++handed;
        ++seen[i];
        EXPECT_EQ(picture.how, Picture::How::Laid);
      },
      options);
  EXPECT_EQ(handed, drawings.size());
  EXPECT_LE(mostOut, 2 * kDrawingsAhead);
  for (int times : seen) EXPECT_EQ(times, 1);
}

}  // namespace
}  // namespace tarsel::graph
