// Pictures of drawings, laid out in a child process with a time limit. A layout that crashes,
// hangs or reports errors is tried again with the fast settings; when that fails too, the
// picture is a plain list of the includes, and the caller is told so. Nothing here throws or
// stops the program.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "graph/drawing.h"
#include "graph/graphviz.h"

namespace tarsel::graph {

inline constexpr std::chrono::milliseconds kLayoutTimeLimit{30000};

struct LayoutOptions {
  // How long one layout may take.
  std::chrono::milliseconds timeLimit = kLayoutTimeLimit;
  // Called in the child process before each layout (tests make the child crash or hang there).
  std::function<void(std::size_t drawing, Effort effort)> inChild;
};

struct Picture {
  enum class How { Laid, LaidFast, Listed };
  How how = How::Laid;
  std::string svg;
  std::string problem;  // why the normal layout was not used; empty when it was
};

// One picture per drawing, in order. Many drawings share a child process.
std::vector<Picture> drawPictures(const std::vector<Drawing>& drawings,
                                  const LayoutOptions& options = {});

// The includes of a drawing as a plain list in SVG, one line per include.
std::string listPicture(const Drawing& drawing);

}  // namespace tarsel::graph
