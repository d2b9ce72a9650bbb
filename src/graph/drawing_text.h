// A Drawing as one text: what travels to the layout process, and what the layout cache is keyed
// on. Every field is written with its length, so names may hold any byte.
#pragma once

#include <string>
#include <string_view>

#include "graph/drawing.h"

namespace tarsel::graph {

std::string drawingText(const Drawing& drawing);

// The drawing that `drawingText` wrote; false (and `problem` set) for any other text.
bool readDrawingText(std::string_view text, Drawing& drawing, std::string& problem);

}  // namespace tarsel::graph
