// Small projects written into a temporary folder, scanned with the graph listening.
#pragma once

#ifdef TARSEL_HAVE_EXPAT
#include <expat.h>
#endif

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

// Whether the text is well-formed XML; `problem` says where it is not. The Windows build has no
// XML parser (Debian has expat for Linux only) and takes every text: the Linux suite reads the
// same pictures, which the Windows suite compares with the Linux program's byte for byte.
inline bool parsesAsXml([[maybe_unused]] const std::string& text,
                        [[maybe_unused]] std::string& problem) {
#ifndef TARSEL_HAVE_EXPAT
  return true;
#else
  XML_Parser parser = XML_ParserCreate(nullptr);
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  if (!ok)
    problem = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
              std::to_string(XML_GetCurrentLineNumber(parser));
  XML_ParserFree(parser);
  return ok;
#endif
}

}  // namespace tarsel::graph
