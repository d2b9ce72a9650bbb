// `tarseldoc graph MAIN | --config FILE -o FILE`: scans as `scan` does and writes the include graph
// as SVG or DOT.
#ifdef TARSEL_HAVE_GRAPH

#include <ostream>

#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/scan_command.h"
#include "graph/drawing.h"
#include "graph/graph_site.h"
#include "graph/include_graph.h"
#include "platform/path.h"

namespace tarsel::cli {

namespace {

const OwnOption kOwn[] = {
    {"-o,--output", "FILE", "the picture to write, FILE.svg or FILE.dot", "Graph options"},
    {"--no-reduce", "", "keep the includes that a longer way already implies", "Graph options"},
};

}  // namespace

const std::span<const OwnOption> kGraphOptions = kOwn;

// Options and output name are checked before the scan, so a wrong call ends without reading the
// project's scripts. The scan then feeds the builder, the finished graph becomes a drawing, and
// the cycles are printed last, once the file is written.
int runGraph(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             platform::Disk& disk) {
  CommandParser parser("graph");
  ProjectOptions& project = parser.project();
  std::string output;
  bool noReduce = false;
  // The parser fills these variables during parse(), so they are read only after it.
  parser.own("-o,--output", output);
  parser.own("--no-reduce", noReduce);
  if (auto code = parser.parse(args, out, err)) return *code;
  if (auto code = project.settle(err, disk)) return *code;
  if (output.empty()) {
    printUsageError(err, "graph needs the output file: -o FILE");
    return kUsage;
  }
  // The extension alone picks the format; there is no separate option for it.
  const bool dot = hasExtension(output, ".dot");
  if (!dot && !hasExtension(output, ".svg")) {
    printUsageError(err, "graph writes .svg or .dot files, not '" + output + "'");
    return kUsage;
  }

  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  // The texts of the pages are not needed: a file of them that is missing stops nothing here.
  if (auto code = project.documentation(settings, err, disk, ProjectOptions::kSkipTexts))
    return *code;
  // Handed to the scan as its observer, so finish() may only be called once the scan has
  // succeeded.
  graph::GraphBuilder builder(disk, settings.mainFile);
  if (int code =
          scanForCommand(project.settings().values.wdl, tree, state, settings, err, disk, &builder))
    return code;
  const graph::IncludeGraph graph = builder.finish(tree);
  // The switch is negative and the parameter positive: without --no-reduce the overview is
  // reduced.
  const graph::Drawing drawing = graph::overview(graph, !noReduce);
  try {
    if (dot) {
      disk.writeFile(output, graph::dotText(drawing));
    } else {
      const project::ProjectSettings& values = project.settings().values;
      // One drawing goes in, so the picture wanted is pictures[0].
      const std::vector<graph::Picture> pictures = graph::drawPictures(
          {drawing}, graph::chosenLayout(values.graphCache, values.graphQuickLayout));
      disk.writeFile(output, pictures[0].svg);
      // A note does not fail the command: the picture is already written and the exit code stays
      // kOk.
      if (const std::string note = graph::layoutNote(pictures[0], "The include graph");
          !note.empty())
        err << "tarseldoc: " << note << '\n';
    }
  } catch (const platform::FileError& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  // Taken from the graph, not the drawing, so reducing the picture hides no cycle here. The first
  // node is repeated to close the loop: nodes a and b print as "Cycle: a -> b -> a". front()
  // relies on a cycle never being empty.
  for (const std::vector<std::uint32_t>& cycle : graph.cycles) {
    out << "Cycle:";
    for (std::uint32_t node : cycle) out << ' ' << graph.nodes[node].name << " ->";
    out << ' ' << graph.nodes[cycle.front()].name << '\n';
  }
  return kOk;
}

}  // namespace tarsel::cli

#endif
