#include "graph/graphviz.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

// On Windows, Graphviz's headers declare its symbols as imported from its DLLs, or, for those
// built into the library itself, as exported, which C++ takes for definitions. Its libraries are
// static ones here (scripts/build-windows): read as on other systems, the headers declare them
// plainly. The C library's headers, which do need _WIN32, are read above.
#ifdef _WIN32
#define TARSEL_GRAPHVIZ_STATIC
#pragma push_macro("_WIN32")
#undef _WIN32
#endif
#include <gvc.h>
#include <gvcext.h>
#ifdef TARSEL_GRAPHVIZ_STATIC
#pragma pop_macro("_WIN32")
#endif

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graph/graph_text.h"

// The two plugins the program needs, linked in, so that no plugin configuration file and no
// `dot` program is ever looked for.
extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_core_LTX_library;
}

namespace tarsel::graph {

namespace {

lt_symlist_t kBuiltinPlugins[] = {
    {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
    {"gvplugin_core_LTX_library", &gvplugin_core_LTX_library},
    {nullptr, nullptr}};

// cgraph takes its texts as char*, though it copies them.
char* c(const std::string& text) {
  return const_cast<char*>(text.c_str());
}
char* c(const char* text) {
  return const_cast<char*>(text);
}

void set(void* object, const char* name, const std::string& value) {
  agsafeset(object, c(name), c(value), c(""));
}

// A text for a label or a tooltip: UTF-8, with Graphviz's escapes ("\N", "\l" ...) kept from
// acting and control characters, which XML does not allow, shown as "?".
std::string labelText(std::string_view bytes) {
  std::string out;
  for (char ch : toUtf8(bytes)) {
    if (ch == '\\')
      out += "\\\\";
    else if (ch == '\n')
      out += "\\n";
    else if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
      out += '?';
    else
      out += ch;
  }
  return out;
}

// Names of graphs, clusters, nodes and edges as ids given out in the order they are made. The
// library's own ids are the addresses of its copies of the names, and it keeps clusters in the
// order of their ids: that order, and with it the layout, would hang on what the process
// allocated before. These ids make a drawing's picture the same in any process.
class NameIds {
 public:
  // `toText`: agwrite appends to the std::string it is handed instead of writing to a FILE.
  static Agdisc_t* discipline(bool toText) {
    static Agiddisc_t ids{open, map, alloc, release, print, close, enlist};
    static Agdisc_t disc{&AgMemDisc, &ids, &AgIoDisc};
    static Agiodisc_t textIo{nullptr, appendText, flushText};
    static Agdisc_t textDisc{&AgMemDisc, &ids, &textIo};
    return toText ? &textDisc : &disc;
  }

 private:
  explicit NameIds(Agraph_t* graph) : graph_(graph) {}
  static int appendText(void* text, const char* piece) {
    static_cast<std::string*>(text)->append(piece);
    return 0;
  }
  static int flushText(void*) { return 0; }
  static void* open(Agraph_t* graph, Agdisc_t*) { return new NameIds(graph); }
  static long map(void* state, int, char* name, IDTYPE* id, int create) {
    NameIds& self = *static_cast<NameIds*>(state);
    if (!name) {  // an object without a name: odd ids, which no name gets
      *id = self.unnamed_ += 2;
      return 1;
    }
    if (auto found = self.ids_.find(name); found != self.ids_.end()) {
      *id = found->second;
      return 1;
    }
    if (!create) return 0;
    // The library's own copy, which it asks about (whether it is an HTML label) when writing.
    char* kept = agstrdup(self.graph_, name);
    self.names_.push_back(kept);
    *id = 2 * self.names_.size();
    self.ids_.emplace(kept, *id);
    return 1;
  }
  static long alloc(void*, int, IDTYPE) { return 0; }
  static void release(void* state, int, IDTYPE id) {
    NameIds& self = *static_cast<NameIds*>(state);
    if (char* name = self.name(id)) {
      self.ids_.erase(name);
      agstrfree(self.graph_, name);
      self.names_[id / 2 - 1] = nullptr;
    }
  }
  static char* print(void* state, int, IDTYPE id) { return static_cast<NameIds*>(state)->name(id); }
  static void close(void* state) { delete static_cast<NameIds*>(state); }
  static void enlist(void*, int, void*) {}

  char* name(IDTYPE id) const {
    if (id % 2 != 0 || id == 0 || id / 2 > names_.size()) return nullptr;
    return names_[id / 2 - 1];
  }

  Agraph_t* graph_;
  std::vector<char*> names_;
  std::unordered_map<std::string_view, IDTYPE> ids_;
  IDTYPE unnamed_ = 1;
};

struct GraphCloser {
  void operator()(Agraph_t* g) const { agclose(g); }
};
using GraphHandle = std::unique_ptr<Agraph_t, GraphCloser>;

// The graph's own attributes, the layout settings among them, in the order they are set.
std::vector<std::pair<const char*, std::string>> graphAttributes(Effort effort) {
  std::vector<std::pair<const char*, std::string>> attributes{{"id", "include_graph"},
                                                              {"fontname", "Helvetica"},
                                                              {"fontsize", "10"},
                                                              {"ranksep", "0.4"},
                                                              {"nodesep", "0.2"}};
  // Of the layout of a small graph, routing the edges as splines around the boxes costs most;
  // polylines go around them too. The searches for fewer crossings and better ranks end early
  // on such graphs by themselves, so cutting them short saves nothing.
  if (effort == Effort::Quick) attributes.emplace_back("splines", "polyline");
  if (effort == Effort::Fast)
    attributes.insert(attributes.end(), {{"splines", "false"},
                                         {"nslimit", "2"},
                                         {"nslimit1", "2"},
                                         {"mclimit", "0.1"},
                                         {"searchsize", "10"}});
  return attributes;
}

GVC_t* context() {
  // The library's state outlives a layout; in the layout process it is thrown away with it.
  static GVC_t* gvc = gvContextPlugins(kBuiltinPlugins, 0);
  return gvc;
}

GraphHandle build(const Drawing& drawing, Effort effort, bool toText = false) {
  GraphHandle g(agopen(c("include_graph"), Agdirected, NameIds::discipline(toText)));
  Agraph_t* root = g.get();
  for (const auto& [name, value] : graphAttributes(effort)) set(root, name, value);
  agattr(root, AGNODE, c("shape"), c("box"));
  agattr(root, AGNODE, c("fontname"), c("Helvetica"));
  agattr(root, AGNODE, c("fontsize"), c("10"));
  agattr(root, AGNODE, c("height"), c("0.3"));
  agattr(root, AGEDGE, c("arrowsize"), c("0.6"));

  std::vector<Agraph_t*> clusters;
  for (const Cluster& cluster : drawing.clusters) {
    Agraph_t* parent =
        cluster.parent < 0 ? root : clusters[static_cast<std::size_t>(cluster.parent)];
    Agraph_t* sub = agsubg(parent, c(cluster.id), 1);
    set(sub, "id", cluster.id);
    set(sub, "label", labelText(cluster.label));
    set(sub, "class", "folder");
    set(sub, "style", "rounded");
    clusters.push_back(sub);
  }
  std::vector<Agnode_t*> nodes;
  for (const DrawNode& node : drawing.nodes) {
    Agnode_t* n = agnode(root, c(node.id), 1);
    set(n, "id", node.id);
    set(n, "label", labelText(node.label));
    set(n, "tooltip", labelText(node.tooltip));
    set(n, "class", node.root ? node.cls + " root" : node.cls);
    if (!node.page.empty()) {
      set(n, "URL", percentEncodePath(node.page));
      set(n, "target", "_parent");
    }
    std::string style = node.cls == "missing" ? "dashed" : node.cls == "more" ? "dotted" : "";
    if (node.root) style += style.empty() ? "bold" : ",bold";
    if (!style.empty()) set(n, "style", style);
    if (node.cls == "folder") set(n, "shape", "folder");
    if (node.cluster >= 0) agsubnode(clusters[static_cast<std::size_t>(node.cluster)], n, 1);
    nodes.push_back(n);
  }
  for (std::size_t k = 0; k < drawing.edges.size(); ++k) {
    const DrawEdge& edge = drawing.edges[k];
    const std::string name = "e" + std::to_string(k);
    Agedge_t* e = agedge(root, nodes[edge.from], nodes[edge.to], c(name), 1);
    set(e, "id", name);
    set(e, "class", edge.cycle ? "cycle" : "include");
    if (edge.cycle) set(e, "color", "#c0392b");
    if (drawing.nodes[edge.to].cls == "more") set(e, "style", "dotted");
    if (edge.count > 0) {
      set(e, "label", std::to_string(edge.count));
      set(e, "penwidth",
          std::to_string(edge.count > 1 ? 1.0 + std::min<std::uint32_t>(edge.count, 40) / 10.0
                                        : 1.0));
    }
  }
  return g;
}

// Graphviz's messages, kept to say what went wrong instead of being printed.
std::string& messages() {
  static std::string text;
  return text;
}
int keepMessage(char* text) {
  messages() += text;
  return 0;
}

// Graphviz's SVG less its comments (one of which names the library's version) and the lines
// before the <svg> element, which say nothing a browser needs.
std::string cleanSvg(std::string_view svg) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  const std::size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return out;
  svg.remove_prefix(start);
  for (;;) {
    const std::size_t comment = svg.find("<!--");
    if (comment == std::string_view::npos) break;
    out += svg.substr(0, comment);
    const std::size_t end = svg.find("-->", comment + 4);
    if (end == std::string_view::npos) return out;
    svg.remove_prefix(end + 3);
    // The line the comment stood on goes with it.
    if (!svg.empty() && svg[0] == '\n') svg.remove_prefix(1);
  }
  out += svg;
  return out;
}

}  // namespace

std::string dotText(const Drawing& drawing) {
  GraphHandle g = build(drawing, Effort::Normal, true);
  std::string dot;
  agwrite(g.get(), &dot);
  return dot;
}

std::string layoutSettings(Effort effort) {
  // Bump the first line when what this file makes of a drawing changes.
  std::string text = "tarsel layout 1\ngraphviz ";
  text += gvcVersion(context());
  text += '\n';
  for (const auto& [name, value] : graphAttributes(effort))
    text += std::string(name) + '=' + value + '\n';
  return text;
}

bool renderSvg(const Drawing& drawing, Effort effort, std::string& svg, std::string& problem) {
  messages().clear();
  agseterrf(keepMessage);
  agreseterrors();
  GVC_t* gvc = context();
  GraphHandle g = build(drawing, effort);
  if (gvLayout(gvc, g.get(), "dot") != 0 || agerrors() > 0) {
    problem = messages().empty() ? "the layout failed" : messages();
    return false;
  }
  char* data = nullptr;
  unsigned int length = 0;
  const int rendered = gvRenderData(gvc, g.get(), "svg", &data, &length);
  gvFreeLayout(gvc, g.get());
  if (rendered != 0 || agerrors() > 0 || !data) {
    if (data) gvFreeRenderData(data);
    problem = messages().empty() ? "the rendering failed" : messages();
    return false;
  }
  svg = cleanSvg(std::string_view(data, length));
  gvFreeRenderData(data);
  return true;
}

}  // namespace tarsel::graph
