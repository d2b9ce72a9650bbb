// Small projects written into a temporary folder, scanned with the graph listening.
#pragma once

#include <expat.h>

#include <string>
#include <utility>
#include <vector>

#include "graph/include_graph.h"
#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/scan_project.h"
#include "support/recording_prompts.h"
#include "support/temp_folder.h"

namespace tarsel::graph {

using Files = std::vector<std::pair<std::string, std::string>>;

// Writes the files (the first is the main file) and scans them into a graph.
inline IncludeGraph scanGraph(const testing::TempFolder& folder, const Files& files) {
  for (const auto& [name, bytes] : files) folder.write(name, bytes);
  platform::RealDisk disk;
  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  settings.mainFile = folder / files.front().first;
  testing::RecordingPrompts prompts(false);
  GraphBuilder builder(disk, settings.mainFile);
  scan::ScanContext ctx{tree, state, settings, prompts, disk, &builder};
  scan::scanProject(ctx);
  return builder.finish(tree);
}

// Whether the text is well-formed XML; `problem` says where it is not.
inline bool parsesAsXml(const std::string& text, std::string& problem) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  if (!ok)
    problem = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
              std::to_string(XML_GetCurrentLineNumber(parser));
  XML_ParserFree(parser);
  return ok;
}

}  // namespace tarsel::graph
