// The include graph as the site shows it: the SVG files written into the export folder and the
// lines of the UML page that show them, list the cycles and say when a layout fell back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "export/export_site.h"
#include "graph/include_graph.h"
#include "graph/layout.h"
#include "platform/disk.h"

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

// What the pictures of one export leave for the next export into the same folder in the same run
// (serve, export --watch): the graph they were drawn from and, for each picture file, its
// drawing's key, how it was made and the file's stamp once written. A picture whose drawing has
// the same key and whose file is still as written is neither laid out nor written again; when the
// graph draws the same as before, not even the drawings are made.
struct GraphMemory {
  struct Kept {
    std::string key;
    Picture::How how = Picture::How::Laid;
    std::string problem;
    platform::FileStamp stamp;
  };
  std::optional<IncludeGraph> graph;
  bool reduce = false;
  Effort effort = Effort::Normal;
  std::string folder;
  std::unordered_map<std::string, Kept> pictures;  // by file name
  // The picture files the last export made anew (laid out or taken from the layout cache).
  std::vector<std::string> redrawn;
};

// The same, each picture written into `folder` (ending in a slash) through `disk` as soon as it
// is laid out; with `memory`, only the pictures whose drawings changed since the export that left
// it are made and written. A picture the layout cache holds whose file holds it already is left
// as it is, read once to be checked against the cache's digest.
GraphSite graphForSite(const IncludeGraph& graph, bool reduce, const LayoutOptions& options,
                       platform::Disk& disk, const std::string& folder,
                       GraphMemory* memory = nullptr);

// Whether the two graphs give the same drawings: the same files, names, pages and includes.
bool drawsTheSame(const IncludeGraph& a, const IncludeGraph& b);

// The note for one picture that did not get the normal layout; empty when it did.
std::string layoutNote(const Picture& picture, std::string_view what);

}  // namespace tarsel::graph
