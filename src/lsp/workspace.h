// What the server knows of the scripts, wired to the protocol: the editor's buffers
// (documents.h), the projects they belong to and their scans (projects.h), and the features that
// answer from them, one file each (features.h, diagnostics.h). The scans go through an overlay
// of the disk, so unsaved buffers count; a change marks every project for a new scan at the next
// question.
#pragma once

#include <functional>
#include <memory>

#include "lsp/diagnostics.h"
#include "lsp/documents.h"
#include "lsp/feature_context.h"
#include "lsp/projects.h"
#include "lsp/protocol.h"
#include "lsp/server.h"
#include "platform/folder_watch.h"

namespace tarsel::lsp {

class Workspace {
 public:
  // Registers its handlers with the server; reads through `disk`, and writes nothing. When the
  // editor cannot tell of changed files, `makeWatch` gives the watch the server keeps itself.
  using WatchMaker = std::function<std::unique_ptr<platform::FolderWatch>()>;
  Workspace(Server& server, platform::Disk& disk, WatchMaker makeWatch = {});

 private:
  void initialize(const protocol::InitializeParams& params);
  void opened(const protocol::DidOpenParams& params);
  void changed(const protocol::DidChangeParams& params);
  void closed(const protocol::DidCloseParams& params);
  void filesChanged();

  Server& server_;
  WatchMaker makeWatch_;
  Documents documents_;
  Projects projects_;
  FeatureContext context_;
  Diagnostics diagnostics_;
};

}  // namespace tarsel::lsp
