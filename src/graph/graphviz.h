// A Drawing handed to Graphviz's library: the graph built with cgraph, written as DOT, or laid
// out with the dot layout and rendered as SVG. The layout runs in the calling process; layout.h
// runs it in a child process.
#pragma once

#include <string>

#include "graph/drawing.h"

namespace tarsel::graph {

// How hard the layout tries. The quick settings give up the search for fewer crossings that a
// small graph seldom needs; the fast ones, the fall-back for a layout that failed, also draw
// straight edges and cut the other searches short.
enum class Effort { Normal, Quick, Fast };

// The DOT text of the drawing, with the attributes the layout uses.
std::string dotText(const Drawing& drawing);

// What besides the drawing decides its picture: the library's version and the layout settings.
std::string layoutSettings(Effort effort);

// Lays the drawing out and renders it as SVG; false (and `problem` set) when the library reports
// an error. May crash or hang on hard graphs: see layout.h.
bool renderSvg(const Drawing& drawing, Effort effort, std::string& svg, std::string& problem);

}  // namespace tarsel::graph
