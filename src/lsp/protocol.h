// The protocol's messages as the features see them: typed, read from and written to JSON here
// and nowhere else. Positions are the editor's (lines and columns in the agreed encoding); paths
// are read from the URIs the editor names files by.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lsp/server.h"
#include "lsp/text_edit.h"
#include "model/declaration_kind.h"

namespace tarsel::lsp::protocol {

struct Range {
  ClientPosition start, end;
  friend bool operator==(const Range&, const Range&) = default;
};

struct Location {
  std::string uri;
  Range range;
  friend bool operator==(const Location&, const Location&) = default;
};

// --- What the editor sends.

struct InitializeParams {
  std::vector<std::string> workspaceFolders;  // paths; rootUri's when there is no folder
  bool editorWatchesFiles = false;            // it registers didChangeWatchedFiles itself
};

struct DocumentParams {
  std::string uri;
  std::string path;  // a URI that names no file is refused with -32602
};

struct PositionParams : DocumentParams {
  ClientPosition position;
};

struct ReferenceParams : PositionParams {
  bool includeDeclaration = true;
};

struct DidOpenParams : DocumentParams {
  std::string text;
};

struct ContentChange {
  std::optional<Range> range;  // none: the whole text
  std::string text;
};

struct DidChangeParams {
  std::string uri;
  std::vector<ContentChange> changes;
};

struct DidCloseParams {
  std::string uri;
};

struct WorkspaceSymbolParams {
  std::string query;
};

// --- What the server answers.

// The protocol's numbers for the kinds of declarations, and for the groups they are listed under.
int symbolKind(model::DeclarationKind kind);
inline constexpr int kGroupSymbolKind = 3;  // Namespace
int completionKind(model::DeclarationKind kind);
inline constexpr int kFileItem = 17;
inline constexpr int kFolderItem = 19;

struct Hover {
  std::string markdown;
  Range range;
};

struct DocumentSymbol {
  std::string name;
  std::optional<std::string> detail;
  int kind = 0;
  Range range, selectionRange;
  std::vector<DocumentSymbol> children;
};

struct SymbolInformation {
  std::string name;
  int kind = 0;
  Location location;
  std::string containerName;
};

struct CompletionItem {
  std::string label;
  int kind = 0;
  std::optional<std::string> labelDetail;  // shown after the label, not inserted
  std::optional<std::string> detail;
  std::optional<std::string> documentation;  // Markdown
  std::optional<std::string> filterText;
  std::optional<std::string> insertText;
};

struct CompletionList {
  bool isIncomplete = false;
  std::vector<CompletionItem> items;
};

// A list of items alone (file names in an #include), or a list that may be cut.
using Completion = std::variant<std::vector<CompletionItem>, CompletionList>;

// None, the one place an #include leads to, or the declarations of a name.
using Definition = std::variant<std::monostate, Location, std::vector<Location>>;

enum class Severity { Error = 1, Warning = 2, Information = 3, Hint = 4 };

struct Diagnostic {
  Range range;
  Severity severity = Severity::Hint;
  std::string message;
  friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

enum class MessageType { Error = 1, Info = 3 };

// --- The methods, bound to typed handlers. A field of the wrong type answers -32602 (the
// server's rule for nlohmann::json's type errors).

void onInitialize(Server& server, std::function<void(const InitializeParams&)> handler);
void onDocument(Server& server, std::string method,
                std::function<void(const DocumentParams&)> handler);
void onOpened(Server& server, std::function<void(const DidOpenParams&)> handler);
void onChanged(Server& server, std::function<void(const DidChangeParams&)> handler);
void onClosed(Server& server, std::function<void(const DidCloseParams&)> handler);
// A notification whose params the server does not read.
void onNotice(Server& server, std::string method, std::function<void()> handler);
void onHover(Server& server, std::function<std::optional<Hover>(const PositionParams&)> handler);
void onDefinition(Server& server, std::function<Definition(const PositionParams&)> handler);
void onReferences(
    Server& server,
    std::function<std::optional<std::vector<Location>>(const ReferenceParams&)> handler);
void onDocumentSymbols(Server& server,
                       std::function<std::vector<DocumentSymbol>(const DocumentParams&)> handler);
void onWorkspaceSymbols(
    Server& server,
    std::function<std::vector<SymbolInformation>(const WorkspaceSymbolParams&)> handler);
void onCompletion(Server& server, std::function<Completion(const PositionParams&)> handler);

// --- What the server tells the editor unasked.

void publishDiagnostics(Server& server, const std::string& uri,
                        const std::vector<Diagnostic>& diagnostics);
void showMessage(Server& server, MessageType type, const std::string& message);
// Asks the editor to tell of changed scripts and project files.
void askForFileChanges(Server& server);

}  // namespace tarsel::lsp::protocol
