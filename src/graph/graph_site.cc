#include "graph/graph_site.h"

#include "graph/graph_text.h"
#include "platform/text.h"

namespace tarsel::graph {

namespace {

std::string neighbourhoodFile(std::uint32_t node) {
  return "include-graph-f" + std::to_string(node) + ".svg";
}

std::string pictureLine(std::string_view file, std::string_view what) {
  const std::string name = percentEncode(file);
  return "<object class=\"include-graph\" data=\"" + name +
         "\" type=\"image/svg+xml\" style=\"max-width:100%;height:auto\"><a href=\"" + name +
         "\">" + std::string(what) + "</a></object><br>";
}

}  // namespace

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

GraphSite graphForSite(const IncludeGraph& graph, bool reduce, const LayoutOptions& options,
                       const PictureFileSink& write) {
  std::vector<std::uint32_t> around;  // the file of each further drawing
  if (overviewIsFolderLevel(graph))
    for (std::uint32_t i = 0; i < graph.nodes.size(); ++i)
      if (!graph.nodes[i].page.empty()) around.push_back(i);
  auto fileName = [&](std::size_t k) {
    return k == 0 ? std::string(kGraphFileName) : neighbourhoodFile(around[k - 1]);
  };
  const Neighbourhoods neighbourhoodOf(graph);
  // Of each picture only how it was made is kept, and its bytes when nobody takes them.
  std::vector<Picture> pictures(around.size() + 1);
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
        write(fileName(k), std::move(picture.svg));
        // The picture's bytes go here with it (assigning an empty string would keep its room).
        pictures[k] = {picture.how, {}, std::move(picture.problem)};
      },
      options);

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
    if (std::string note = layoutNote(pictures[k], what); !note.empty()) {
      lines.push_back("<p class=\"include-graph-note\">" + platform::escapeMarkup(note) + ".</p>");
      out.notes.push_back(std::move(note));
    }
  }
  if (!graph.cycles.empty()) {
    lines.push_back("<h2>Include cycles</h2>");
    lines.push_back("<ul class=\"include-cycles\">");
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
      const std::string file = neighbourhoodFile(around[k]);
      lines.push_back("<li><a href=\"" + percentEncode(file) + "\">" +
                      platform::escapeMarkup(graph.nodes[around[k]].name) + "</a></li>");
      if (!write) out.extras.files.push_back({file, std::move(pictures[k + 1].svg)});
    }
    lines.push_back("</ul>");
  }
  return out;
}

}  // namespace tarsel::graph
