// The include graph as the site shows it: the SVG files written into the export folder and the
// lines of the UML page that show them, list the cycles and say when a layout fell back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "export/export_site.h"
#include "graph/include_graph.h"
#include "graph/layout.h"

namespace tarsel::graph {

// The file name of the overview in the export folder.
inline constexpr std::string_view kGraphFileName = "include-graph.svg";

struct GraphSite {
  site::SiteExtras extras;
  // What to tell the user: one line for each picture that was laid out with the fast settings or
  // listed instead; empty when every layout went well.
  std::vector<std::string> notes;
};

// Takes each picture's file (its name below the export folder, and its bytes) as it is finished.
using PictureFileSink = std::function<void(const std::string& name, std::string&& bytes)>;

// The overview and, when it is the folder-level graph, the graph around each file with a page.
// With `write`, each picture goes to it as soon as it is laid out and is let go of, and
// `extras.files` stays empty; without, `extras.files` holds them all, the overview first.
GraphSite graphForSite(const IncludeGraph& graph, bool reduce, const LayoutOptions& options = {},
                       const PictureFileSink& write = {});

// The note for one picture that did not get the normal layout; empty when it did.
std::string layoutNote(const Picture& picture, std::string_view what);

}  // namespace tarsel::graph
