// A project written into a temp folder and scanned with recording prompts.
#pragma once

#include <string>
#include <vector>

#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/scan_project.h"
#include "support/recording_prompts.h"
#include "support/temp_folder.h"

namespace tarsel::scan {

// Keeps everything one scan needs alive together: a test writes files, calls scan and then reads
// the tree, state and prompts. ctx is built from the members above it and sees later changes to
// settings, so it must stay declared after them.
struct ScanFixture {
  tarsel::testing::TempFolder folder;
  model::ProjectTree tree;
  ScanState state;
  model::DocumentationSettings settings;
  tarsel::testing::RecordingPrompts prompts;
  platform::RealDisk disk;
  ScanContext ctx{tree, state, settings, prompts, disk};

  std::string write(const std::string& name, const std::string& text) {
    return folder.write(name, text);
  }
  ScanOutcome scan(const std::string& mainRelative) {
    settings.mainFile = folder / mainRelative;
    return scanProject(ctx);
  }
  // The file nodes of a section, in order.
  std::vector<std::string> files(model::ProjectNode section) const {
    std::vector<std::string> out;
    // Only direct children are listed, and their texts are copied so that the result can be kept
    // across another scan.
    for (std::size_t i = 0; i < tree.childCount(section); ++i)
      out.emplace_back(tree.text(tree.child(section, i)));
    return out;
  }
  std::vector<std::string> headers() const { return files(tree.headerSection()); }
  std::vector<std::string> code() const { return files(tree.codeSection()); }
};

}  // namespace tarsel::scan
