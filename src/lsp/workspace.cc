#include "lsp/workspace.h"

#include <stdexcept>

#include "lsp/features.h"
#include "lsp/text_edit.h"
#include "platform/path.h"

namespace tarsel::lsp {

namespace {

// The files whose change may move the include graph whatever their text: the project file and
// the .wdl file, which name the main script and the search folders.
bool isProjectFile(std::string_view path) {
  const std::string_view extension = platform::extension(path);
  return extension == ".toml" || extension == ".wdl" || extension == ".WDL";
}

}  // namespace

Workspace::Workspace(Server& server, platform::Disk& disk, WatchMaker makeWatch)
    : server_(server),
      makeWatch_(std::move(makeWatch)),
      documents_(disk),
      projects_(documents_,
                [&server](bool error, const std::string& message) {
                  protocol::showMessage(
                      server, error ? protocol::MessageType::Error : protocol::MessageType::Info,
                      message);
                }),
      context_(documents_, projects_, server),
      diagnostics_(context_, server) {
  server.beforeEachMessage([this] {
    documents_.trimTexts();
    if (projects_.takeWatchedChange()) filesChanged();
  });
  protocol::onInitialize(server, [this](const protocol::InitializeParams& p) { initialize(p); });
  protocol::onOpened(server, [this](const protocol::DidOpenParams& p) { opened(p); });
  protocol::onChanged(server, [this](const protocol::DidChangeParams& p) { changed(p); });
  protocol::onClosed(server, [this](const protocol::DidCloseParams& p) { closed(p); });
  protocol::onNotice(server, "textDocument/didSave", [this] { filesChanged(); });
  protocol::onNotice(server, "workspace/didChangeWatchedFiles", [this] { filesChanged(); });
  FeatureContext& c = context_;
  protocol::onHover(server, [&c](const protocol::PositionParams& p) { return hover(c, p); });
  protocol::onDefinition(server,
                         [&c](const protocol::PositionParams& p) { return definition(c, p); });
  protocol::onReferences(server,
                         [&c](const protocol::ReferenceParams& p) { return references(c, p); });
  protocol::onCompletion(server,
                         [&c](const protocol::PositionParams& p) { return completion(c, p); });
  protocol::onDocumentSymbols(
      server, [&c](const protocol::DocumentParams& p) { return documentSymbols(c, p); });
  protocol::onWorkspaceSymbols(
      server, [&c](const protocol::WorkspaceSymbolParams& p) { return workspaceSymbols(c, p); });
}

void Workspace::initialize(const protocol::InitializeParams& params) {
  projects_.setWorkspaceFolders(params.workspaceFolders);
  // Files changed on the disk: the editor's watch when it offers one, else the server's own.
  if (params.editorWatchesFiles)
    // Asked once the editor has the answer to initialize, as the protocol wants.
    protocol::onNotice(server_, "initialized", [this] { protocol::askForFileChanges(server_); });
  else if (makeWatch_)
    projects_.watchWith(makeWatch_());
}

void Workspace::opened(const protocol::DidOpenParams& params) {
  documents_.open(params.uri, params.path, params.text);
  projects_.changed();
  projects_.tellAboutProjectFile(projects_.setupOf(params.path));
  diagnostics_.publish();
}

void Workspace::changed(const protocol::DidChangeParams& params) {
  const Buffer* buffer = documents_.buffer(params.uri);
  if (!buffer) return;  // a change of a buffer never opened
  // Each change applies to the text the one before left; a change without a range is the
  // whole text. All are checked before any is kept.
  std::string text = buffer->text;
  for (const protocol::ContentChange& change : params.changes) {
    if (!change.range) {
      text = change.text;
      continue;
    }
    try {
      applyEdit(text, change.range->start, change.range->end, change.text,
                server_.positionEncoding());
    } catch (const std::invalid_argument& e) {
      throw RequestError(error::kInvalidParams, e.what());
    }
  }
  // A keystroke that leaves the directives as they were leaves the include graph as it was: the
  // diagnostics need no new scan for it, and the other buffers' stay as they are.
  const auto namesOf = [](const std::string& bytes) {
    std::vector<std::string> names;
    for (IncludeAt& include : includesOf(platform::LineList::fromBytes(std::string_view(bytes))))
      names.push_back(std::move(include.name));
    return names;
  };
  const bool sameIncludes = !isProjectFile(buffer->path) && namesOf(buffer->text) == namesOf(text);
  documents_.change(params.uri, std::move(text));
  projects_.changed(!sameIncludes);
  diagnostics_.publish();
}

void Workspace::closed(const protocol::DidCloseParams& params) {
  if (!documents_.buffer(params.uri)) return;
  documents_.close(params.uri);
  projects_.changed();
  diagnostics_.closed(params.uri);
  diagnostics_.publish();
}

void Workspace::filesChanged() {
  documents_.disk().refresh();
  projects_.changed();
  diagnostics_.publish();
}

}  // namespace tarsel::lsp
