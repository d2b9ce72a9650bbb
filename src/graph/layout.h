// Pictures of drawings, laid out by layout processes (tarsel-layout, one per processor, each
// taking the next drawing) with a time limit. A layout that crashes, hangs or reports errors is
// tried again with the fast settings; when that fails too, the picture is a plain list of the
// includes, and the caller is told so. Pictures laid out before are taken from the layout cache.
// Nothing here throws or stops the program.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graph/drawing.h"
#include "graph/graphviz.h"

namespace tarsel::graph {

inline constexpr std::chrono::milliseconds kLayoutTimeLimit{30000};
// A layout process holds this many drawings at most: it is sent the next before it answers the
// one it works on, so that it never waits for the program to be scheduled between two layouts.
inline constexpr std::size_t kDrawingsAhead = 8;

// What making the pictures took.
struct LayoutCounts {
  std::size_t layouts = 0;    // drawings sent to a layout process (a retry counts again)
  std::size_t fromCache = 0;  // pictures taken from the cache
  std::size_t processes = 0;  // layout processes started
};

struct LayoutOptions {
  // The settings each drawing is laid out with first; a layout that fails is tried again with the
  // fast ones.
  Effort effort = Effort::Normal;
  // How long a layout process may go without answering.
  std::chrono::milliseconds timeLimit = kLayoutTimeLimit;
  // How many layout processes at most; 0: one per processor.
  std::size_t processes = 0;
  // The folder of the layout cache; none given: the user's (layout_cache.h); empty: no cache.
  std::optional<std::string> cacheFolder;
  // For tests: the fault the layout processes act out (kLayoutFaultVariable).
  std::string fault;
  // The layout program; empty: tarsel-layout, found beside this program or where it is installed.
  std::string program;
  // Counted up as the pictures are made, when given.
  LayoutCounts* counts = nullptr;
  // Asked with each drawing's key (layoutKey of the first settings and its text) before it is
  // looked for in the cache or laid out: true when the caller still has that drawing's picture
  // from an export before, and the picture is then neither made nor handed on.
  std::function<bool(std::size_t index, const std::string& key)> reuse;
  // Asked, when the cache holds a drawing's picture, with the digest the cache records for it
  // (pictureDigest): true when the caller's file holds exactly that picture already. The cache's
  // copy is then not read, and the picture is handed on as `unchanged`, without its bytes.
  std::function<bool(std::size_t index, const std::string& digest)> alreadyHeld;
};

// The options a project's [graph] keys choose: `cache` keeps the layouts in the user's cache
// folder, `quick` lays the drawings out with the quick settings first.
LayoutOptions chosenLayout(bool cache, bool quick);

struct Picture {
  enum class How { Laid, LaidFast, Listed };  // Laid: with the first settings
  How how = How::Laid;
  std::string svg;
  std::string problem;     // why the normal layout was not used; empty when it was
  std::string key;         // the drawing's key, when there is a cache or `reuse` asks for it
  bool unchanged = false;  // held by the caller already (LayoutOptions::alreadyHeld); no bytes
};

// Makes the pictures of drawings 0 to count - 1, asking `drawingAt` for each when its turn comes
// (and again when it must be listed), and hands each to `done` as soon as it is finished, in no
// set order; nothing is kept after. `done` is called on the caller's thread.
void drawPictures(std::size_t count, const std::function<Drawing(std::size_t)>& drawingAt,
                  const std::function<void(std::size_t, Picture&&)>& done,
                  const LayoutOptions& options = {});

// One picture per drawing, in order.
std::vector<Picture> drawPictures(const std::vector<Drawing>& drawings,
                                  const LayoutOptions& options = {});

// The includes of a drawing as a plain list in SVG, one line per include.
std::string listPicture(const Drawing& drawing);

// The layout program this program starts; empty when none is found.
std::string layoutProgram();

}  // namespace tarsel::graph
