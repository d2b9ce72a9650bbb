/*
 * Makes the include graph's pictures and the page lines that show them. Both graphForSite
 * overloads end in siteOf, which numbers the pictures: 0 is the overview, the others are the
 * graphs around single files. It first settles which pictures can be kept from the export before,
 * has the rest drawn, and only then builds the lines, from the graph and from how each picture was
 * made. The memory is read while drawing and replaced afterwards.
 */
#include "graph/graph_site.h"

#include <algorithm>

#include "graph/graph_text.h"
#include "graph/layout_cache.h"
#include "platform/disk.h"
#include "platform/text.h"

namespace tarsel::graph {

namespace {

// The number is the node's place in the graph, so the same name can stand for another file once
// the nodes shift; comparing keys before reuse catches that.
std::string neighbourhoodFile(std::uint32_t node) {
  return "include-graph-f" + std::to_string(node) + ".svg";
}

// The inner link is what a browser shows when it cannot display the object. `what` goes in as it
// is, so it must already be markup.
std::string pictureLine(std::string_view file, std::string_view what) {
  const std::string name = percentEncode(file);
  return "<object class=\"include-graph\" data=\"" + name +
         "\" type=\"image/svg+xml\" style=\"max-width:100%;height:auto\"><a href=\"" + name +
         "\">" + std::string(what) + "</a></object><br>";
}

}  // namespace

// Gives plain text without a closing full stop: siteOf escapes it and adds the stop for the page,
// and hands it on unescaped in the notes.
std::string layoutNote(const Picture& picture, std::string_view what) {
  switch (picture.how) {
    case Picture::How::Laid:
      return {};
    case Picture::How::LaidFast:
      return std::string(what) + " was drawn with the fast layout settings: " + picture.problem;
    case Picture::How::Listed:
      return std::string(what) + " could not be laid out (" + picture.problem +
             "); its includes are listed instead";
  }
  return {};
}

// Order counts: nodes are referred to by index, so the same files in another order are a different
// graph. The cycle lists are not compared, since the page writes them out afresh in each export.
bool drawsTheSame(const IncludeGraph& a, const IncludeGraph& b) {
  auto sameNode = [](const GraphNode& x, const GraphNode& y) {
    return x.name == y.name && x.folder == y.folder && x.missing == y.missing && x.page == y.page;
  };
  auto sameEdge = [](const GraphEdge& x, const GraphEdge& y) {
    return x.from == y.from && x.to == y.to && x.cycle == y.cycle;
  };
  return a.root == b.root &&
         std::equal(a.nodes.begin(), a.nodes.end(), b.nodes.begin(), b.nodes.end(), sameNode) &&
         std::equal(a.edges.begin(), a.edges.end(), b.edges.begin(), b.edges.end(), sameEdge);
}

namespace {

// The pictures and the page's lines; with `memory`, `stampOf` tells how a picture file written
// before stands now; `holds`, when given, whether a picture file holds the picture of a digest.
GraphSite siteOf(
    const IncludeGraph& graph, bool reduce, const LayoutOptions& given,
    const PictureFileSink& write, GraphMemory* memory,
    const std::function<std::optional<platform::FileStamp>(const std::string&)>& stampOf,
    const std::function<bool(const std::string& file, const std::string& digest)>& holds) {
  std::vector<std::uint32_t> around;  // the file of each further drawing
  if (overviewIsFolderLevel(graph))
    for (std::uint32_t i = 0; i < graph.nodes.size(); ++i)
      if (!graph.nodes[i].page.empty()) around.push_back(i);
  // With nodes 2 and 5 in `around`, picture 0 is the overview, picture 1 is include-graph-f2.svg
  // and picture 2 is include-graph-f5.svg.
  auto fileName = [&](std::size_t k) {
    return k == 0 ? std::string(kGraphFileName) : neighbourhoodFile(around[k - 1]);
  };
  // Of each picture only how it was made is kept, and its bytes when nobody takes them.
  std::vector<Picture> pictures(around.size() + 1);

  // A picture from the export before counts only while its file is as that export wrote it.
  auto keptFor = [&](std::size_t k) -> const GraphMemory::Kept* {
    // Must come first: without memory, stampOf may be an empty function. The pointer returned
    // below points into memory->pictures, so it holds only until that map is replaced.
    if (!memory) return nullptr;
    const auto it = memory->pictures.find(fileName(k));
    if (it == memory->pictures.end()) return nullptr;
    const std::optional<platform::FileStamp> now = stampOf(it->first);
    return now && now->sameUnchanged(it->second.stamp) ? &it->second : nullptr;
  };
  // Carries over how the picture was made, so that a fallback is noted again in an export that
  // does not redraw it.
  auto useKept = [&](std::size_t k, const GraphMemory::Kept& kept) {
    pictures[k].how = kept.how;
    pictures[k].problem = kept.problem;
  };
  // Needs an equal graph and every file still as written. If one file fails, the other branch
  // runs, where the remaining pictures can still be reused one by one.
  bool same = memory && memory->graph && drawsTheSame(*memory->graph, graph);
  for (std::size_t k = 0; same && k < pictures.size(); ++k) same = keptFor(k) != nullptr;
  // Cleared in either case, so an export that draws nothing leaves an empty list.
  if (memory) memory->redrawn.clear();
  if (same) {
    for (std::size_t k = 0; k < pictures.size(); ++k) useKept(k, *keptFor(k));
  } else {
    // Starts empty, so pictures that no longer exist drop out, while keptFor goes on reading the
    // old map.
    std::unordered_map<std::string, GraphMemory::Kept> kept;  // for the next export
    LayoutOptions options = given;
    if (holds)
      options.alreadyHeld = [&](std::size_t k, const std::string& digest) {
        return holds(fileName(k), digest);
      };
    if (memory)
      options.reuse = [&](std::size_t k, const std::string& key) {
        // The key decides here, not the whole graph: a change elsewhere leaves this picture
        // usable. Its entry must be copied into `kept`, or the next export would not know it.
        const GraphMemory::Kept* before = keptFor(k);
        if (!before || before->key != key) return false;
        useKept(k, *before);
        kept.emplace(fileName(k), *before);
        return true;
      };
    const Neighbourhoods neighbourhoodOf(graph);
    drawPictures(
        pictures.size(),
        [&](std::size_t k) {
          return k == 0 ? overview(graph, reduce) : neighbourhoodOf(around[k - 1]);
        },
        [&](std::size_t k, Picture&& picture) {
          if (!write) {
            pictures[k] = std::move(picture);
            return;
          }
          const std::string name = fileName(k);
          if (!picture.unchanged) write(name, std::move(picture.svg));
          // The stamp is taken after the write, so that it describes the new file. Without a stamp
          // no entry is made, and the next export cannot reuse the picture. The problem is copied
          // here before it is moved from below.
          if (memory) {
            memory->redrawn.push_back(name);
            if (std::optional<platform::FileStamp> stamp = stampOf(name))
              kept[name] = {picture.key, picture.how, picture.problem, std::move(*stamp)};
          }
          // Its bytes are let go of with `picture`.
          pictures[k].how = picture.how;
          pictures[k].problem = std::move(picture.problem);
        },
        options);
    if (memory) {
      // Sorted as text, so include-graph-f10.svg comes before include-graph-f2.svg, whatever order
      // the pictures were finished in.
      std::sort(memory->redrawn.begin(), memory->redrawn.end());
      // Replaced only after drawPictures has returned; if it throws, the old entries stay and
      // keptFor still checks their stamps.
      memory->pictures = std::move(kept);
      memory->graph = graph;
    }
  }

  GraphSite out;
  std::vector<std::string>& lines = out.extras.umlLines;
  lines.push_back("<h2>Include graph</h2>");
  if (!write) out.extras.files.push_back({fileName(0), std::move(pictures[0].svg)});
  lines.push_back(pictureLine(kGraphFileName, "Include graph"));
  if (overviewIsFolderLevel(graph))
    lines.push_back("<p>" + std::to_string(graph.nodes.size()) +
                    " files: one node per folder, each edge with the number of includes it "
                    "stands for. The files' own graphs are listed below.</p>");
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    const std::string what =
        k == 0 ? std::string("The include graph")
               : "The include graph of " + toUtf8(graph.nodes[around[k - 1]].name);
    // The note is escaped for the page before it is moved into the notes.
    if (std::string note = layoutNote(pictures[k], what); !note.empty()) {
      lines.push_back("<p class=\"include-graph-note\">" + platform::escapeMarkup(note) + ".</p>");
      out.notes.push_back(std::move(note));
    }
  }
  if (!graph.cycles.empty()) {
    lines.push_back("<h2>Include cycles</h2>");
    lines.push_back("<ul class=\"include-cycles\">");
    // A cycle of a and b reads "a -> b -> a": the first name is repeated to close it, so a cycle
    // must not be empty.
    for (const std::vector<std::uint32_t>& cycle : graph.cycles) {
      std::string line = "<li>";
      for (std::uint32_t node : cycle)
        line += platform::escapeMarkup(graph.nodes[node].name) + " -&gt; ";
      line += platform::escapeMarkup(graph.nodes[cycle.front()].name) + "</li>";
      lines.push_back(std::move(line));
    }
    lines.push_back("</ul>");
  }
  if (!around.empty()) {
    lines.push_back("<h2>Include graphs of the files</h2>");
    lines.push_back("<ul class=\"include-graph-files\">");
    for (std::size_t k = 0; k < around.size(); ++k) {
      // around[k] belongs to pictures[k + 1], as picture 0 is the overview.
      const std::string file = neighbourhoodFile(around[k]);
      lines.push_back("<li><a href=\"" + percentEncode(file) + "\">" +
                      platform::escapeMarkup(graph.nodes[around[k]].name) + "</a></li>");
      if (!write) out.extras.files.push_back({file, std::move(pictures[k + 1].svg)});
    }
    lines.push_back("</ul>");
  }
  return out;
}

}  // namespace

GraphSite graphForSite(const IncludeGraph& graph, bool reduce, const LayoutOptions& options,
                       const PictureFileSink& write) {
  return siteOf(graph, reduce, options, write, nullptr, {}, {});
}

GraphSite graphForSite(const IncludeGraph& graph, bool reduce, const LayoutOptions& options,
                       platform::Disk& disk, const std::string& folder, GraphMemory* memory) {
  // A change of `reduce` or effort does not show in the graph comparison, so memory left under
  // other settings or for another folder is emptied here, before siteOf could reuse it.
  if (memory &&
      (memory->folder != folder || memory->reduce != reduce || memory->effort != options.effort)) {
    *memory = {};
    memory->folder = folder;
    memory->reduce = reduce;
    memory->effort = options.effort;
  }
  return siteOf(
      graph, reduce, options,
      [&](const std::string& name, std::string&& bytes) { disk.writeFile(folder + name, bytes); },
      memory, [&](const std::string& name) { return disk.fileStamp(folder + name); },
      [&](const std::string& name, const std::string& digest) {
        // Only a FileError counts as "not held"; other exceptions pass through.
        try {
          return pictureDigest(disk.readFile(folder + name)) == digest;
        } catch (const platform::FileError&) {
          return false;  // not there (yet): it is written
        }
      });
}

}  // namespace tarsel::graph
