/*
 * Stands between the server's JSON and the features' typed handlers. Each binding wraps its
 * handler in a lambda given to Server, which reads the params into a struct, calls the handler
 * and, for a request, writes the result back as JSON. Input that cannot be read ends the lambda by
 * an exception before the handler runs: a RequestError from pathOf or readPosition, or one of
 * nlohmann::json's own from at() and get(). The write overloads build on each other, from a
 * position up to whole symbols.
 */
#include "lsp/protocol.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "lsp/positions.h"
#include "lsp/uri.h"

namespace tarsel::lsp::protocol {

using nlohmann::json;

namespace {

// The protocol's SymbolKind and CompletionItemKind for each kind of declaration, in
// DeclarationKind order.
constexpr std::array<int, model::kDeclarationKindCount> kSymbolKinds = {
    12,  // functions: Function
    24,  // actions: Event
    19,  // panels: Object
    13,  // variables: Variable
    15,  // texts: String
    19,  // views: Object
    1,   // bitmaps: File
    15,  // strings: String
};
// The array's size does not check the number of entries: with one too few it still compiles, and
// the last kind reads as 0, which is no kind in the protocol.
constexpr std::array<int, model::kDeclarationKindCount> kCompletionKinds = {
    3,   // functions: Function
    23,  // actions: Event
    22,  // panels: Struct
    6,   // variables: Variable
    1,   // texts: Text
    22,  // views: Struct
    17,  // bitmaps: File
    21,  // strings: Constant
};

// --- Reading.

std::string pathOf(const std::string& uri) {
  std::optional<std::string> path = pathFromUri(uri);
  // Thrown before the handler is called, so a handler that gets a path can rely on the URI having
  // named a file.
  if (!path) throw RequestError(error::kInvalidParams, "not a file: URI: " + uri);
  return std::move(*path);
}

DocumentParams readDocument(const json& params) {
  // A reference into params, not a copy; get_ref throws a type error when the value is not a
  // string.
  const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
  return {uri, pathOf(uri)};
}

// The numbers are read as signed so that -1 is seen as negative here, before the cast to
// std::size_t would make it a huge value. A didChange range passes fromZero false and skips the
// check.
ClientPosition readPosition(const json& position, bool fromZero) {
  const auto line = position.at("line").get<std::int64_t>();
  const auto character = position.at("character").get<std::int64_t>();
  if (fromZero && (line < 0 || character < 0))
    throw RequestError(error::kInvalidParams, "a position counts from 0");
  return {static_cast<std::size_t>(line), static_cast<std::size_t>(character)};
}

PositionParams readPositionParams(const json& params) {
  PositionParams p;
  // Assigning through the base fills uri and path and leaves the position for the next line.
  static_cast<DocumentParams&>(p) = readDocument(params);
  p.position = readPosition(params.at("position"), true);
  return p;
}

// --- Writing.

json write(ClientPosition p) {
  return {{"line", p.line}, {"character", p.character}};
}

json write(const Range& r) {
  return {{"start", write(r.start)}, {"end", write(r.end)}};
}

json write(const Location& l) {
  return {{"uri", l.uri}, {"range", write(l.range)}};
}

json markdown(const std::string& value) {
  return {{"kind", "markdown"}, {"value", value}};
}

json write(const DocumentSymbol& s) {
  json out = {{"name", s.name},
              {"kind", s.kind},
              {"range", write(s.range)},
              {"selectionRange", write(s.selectionRange)}};
  // Optional fields are left out when unset, not written as null.
  if (s.detail) out["detail"] = *s.detail;
  if (!s.children.empty()) {
    json children = json::array();
    // Calls itself for each child, so the JSON nests as deep as the symbols do.
    for (const DocumentSymbol& child : s.children) children.push_back(write(child));
    out["children"] = std::move(children);
  }
  return out;
}

json write(const CompletionItem& item) {
  json out = {{"label", item.label}, {"kind", item.kind}};
  // The double braces make an object with the single key "detail", the shape the protocol gives
  // labelDetails.
  if (item.labelDetail) out["labelDetails"] = {{"detail", *item.labelDetail}};
  if (item.detail) out["detail"] = *item.detail;
  if (item.documentation) out["documentation"] = markdown(*item.documentation);
  if (item.filterText) out["filterText"] = *item.filterText;
  if (item.insertText) out["insertText"] = *item.insertText;
  return out;
}

template <typename T>
json writeAll(const std::vector<T>& list) {
  // A json without a value is null; starting from an array makes an empty list come out as [].
  json out = json::array();
  for (const T& item : list) out.push_back(write(item));
  return out;
}

}  // namespace

int symbolKind(model::DeclarationKind kind) {
  return kSymbolKinds[model::indexOf(kind)];
}

int completionKind(model::DeclarationKind kind) {
  return kCompletionKinds[model::indexOf(kind)];
}

void onInitialize(Server& server, std::function<void(const InitializeParams&)> handler) {
  server.onInitialize([handler = std::move(handler)](const json& params, json& capabilities) {
    InitializeParams p;
    // Unlike pathOf, this skips a URI that is no string or names no file, so one odd folder does
    // not fail the whole start.
    const auto addFolder = [&](const json& uri) {
      if (!uri.is_string()) return;
      if (std::optional<std::string> path = pathFromUri(uri.get<std::string>()))
        p.workspaceFolders.push_back(std::move(*path));
    };
    if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array())
      for (const json& folder : params["workspaceFolders"])
        if (folder.is_object() && folder.contains("uri")) addFolder(folder["uri"]);
    // Also reached when folders were sent but none gave a path. A null rootUri is dropped by
    // addFolder's string check.
    if (p.workspaceFolders.empty() && params.contains("rootUri")) addFolder(params["rootUri"]);
    try {
      // value() gives the default when the path is missing, but throws when the value found is no
      // boolean; the catch then leaves the flag false.
      p.editorWatchesFiles = params.value(
          "/capabilities/workspace/didChangeWatchedFiles/dynamicRegistration"_json_pointer, false);
    } catch (const json::exception&) {  // a capability of another shape is none
    }
    // Change kind 2 is incremental: the editor sends edits with ranges, which onChanged reads.
    capabilities["textDocumentSync"] = {
        {"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}};
    capabilities["hoverProvider"] = true;
    capabilities["definitionProvider"] = true;
    capabilities["documentSymbolProvider"] = true;
    capabilities["workspaceSymbolProvider"] = true;
    // A quote or < opens an include's name, and a slash of either kind steps into a folder, so the
    // editor asks again at each.
    capabilities["completionProvider"] = {{"triggerCharacters", {"\"", "\\", "/", "<"}}};
    capabilities["referencesProvider"] = true;
    handler(p);
  });
}

void onDocument(Server& server, std::string method,
                std::function<void(const DocumentParams&)> handler) {
  server.onNotification(std::move(method), [handler = std::move(handler)](const json& params) {
    handler(readDocument(params));
  });
}

void onOpened(Server& server, std::function<void(const DidOpenParams&)> handler) {
  server.onNotification("textDocument/didOpen", [handler = std::move(handler)](const json& p) {
    const json& document = p.at("textDocument");
    DidOpenParams params;
    params.uri = document.at("uri").get<std::string>();
    params.path = pathOf(params.uri);
    params.text = document.at("text").get<std::string>();
    handler(params);
  });
}

// The URI is passed on as sent, with no path, so the handler has to find the document by the URI
// that didOpen gave. The changes keep the message's order, since each one's range counts in the
// text the earlier ones left.
void onChanged(Server& server, std::function<void(const DidChangeParams&)> handler) {
  server.onNotification("textDocument/didChange", [handler = std::move(handler)](const json& p) {
    DidChangeParams params;
    params.uri = p.at("textDocument").at("uri").get<std::string>();
    for (const json& change : p.at("contentChanges")) {
      ContentChange c;
      if (change.contains("range")) {
        const json& range = change.at("range");
        c.range =
            Range{readPosition(range.at("start"), false), readPosition(range.at("end"), false)};
      }
      c.text = change.at("text").get<std::string>();
      params.changes.push_back(std::move(c));
    }
    handler(params);
  });
}

void onClosed(Server& server, std::function<void(const DidCloseParams&)> handler) {
  server.onNotification("textDocument/didClose", [handler = std::move(handler)](const json& p) {
    handler({p.at("textDocument").at("uri").get<std::string>()});
  });
}

void onNotice(Server& server, std::string method, std::function<void()> handler) {
  server.onNotification(std::move(method),
                        [handler = std::move(handler)](const json&) { handler(); });
}

void onHover(Server& server, std::function<std::optional<Hover>(const PositionParams&)> handler) {
  server.onRequest("textDocument/hover", [handler = std::move(handler)](const json& p) {
    const std::optional<Hover> hover = handler(readPositionParams(p));
    // Both returns spell out json because a lambda without a declared return type must deduce the
    // same type from each.
    if (!hover) return json(nullptr);
    return json{{"contents", markdown(hover->markdown)}, {"range", write(hover->range)}};
  });
}

void onDefinition(Server& server, std::function<Definition(const PositionParams&)> handler) {
  server.onRequest("textDocument/definition", [handler = std::move(handler)](const json& p) {
    const Definition found = handler(readPositionParams(p));
    // One place is written as an object and several as an array; what remains is std::monostate,
    // answered with null. An empty vector would give [] instead.
    if (const auto* one = std::get_if<Location>(&found)) return write(*one);
    if (const auto* list = std::get_if<std::vector<Location>>(&found)) return writeAll(*list);
    return json(nullptr);
  });
}

void onReferences(
    Server& server,
    std::function<std::optional<std::vector<Location>>(const ReferenceParams&)> handler) {
  server.onRequest("textDocument/references", [handler = std::move(handler)](const json& p) {
    ReferenceParams params;
    static_cast<PositionParams&>(params) = readPositionParams(p);
    // A missing context counts as true, the struct's own default; a value that is no boolean
    // throws.
    params.includeDeclaration = p.value("/context/includeDeclaration"_json_pointer, true);
    const std::optional<std::vector<Location>> found = handler(params);
    // Null says there was no name to look for. An empty array says the name is known but no place
    // is left, as when it stands just on its declaration's line and declarations are not wanted.
    return found ? writeAll(*found) : json(nullptr);
  });
}

void onDocumentSymbols(Server& server,
                       std::function<std::vector<DocumentSymbol>(const DocumentParams&)> handler) {
  server.onRequest("textDocument/documentSymbol", [handler = std::move(handler)](const json& p) {
    return writeAll(handler(readDocument(p)));
  });
}

void onWorkspaceSymbols(
    Server& server,
    std::function<std::vector<SymbolInformation>(const WorkspaceSymbolParams&)> handler) {
  server.onRequest("workspace/symbol", [handler = std::move(handler)](const json& p) {
    json out = json::array();
    for (const SymbolInformation& s : handler({p.at("query").get<std::string>()}))
      out.push_back({{"name", s.name},
                     {"kind", s.kind},
                     {"location", write(s.location)},
                     {"containerName", s.containerName}});
    return out;
  });
}

void onCompletion(Server& server, std::function<Completion(const PositionParams&)> handler) {
  server.onRequest("textDocument/completion", [handler = std::move(handler)](const json& p) {
    const Completion found = handler(readPositionParams(p));
    if (const auto* items = std::get_if<std::vector<CompletionItem>>(&found))
      return writeAll(*items);
    // The variant holds two alternatives and the first has returned above. A third one added to
    // Completion would make this std::get throw.
    const auto& list = std::get<CompletionList>(found);
    return json{{"isIncomplete", list.isIncomplete}, {"items", writeAll(list.items)}};
  });
}

// The list replaces what the editor showed for the URI before, so an empty one clears the file's
// marks. Severity goes out as its enum value, which must therefore stay the protocol's number.
void publishDiagnostics(Server& server, const std::string& uri,
                        const std::vector<Diagnostic>& diagnostics) {
  json list = json::array();
  for (const Diagnostic& d : diagnostics)
    list.push_back({{"range", write(d.range)},
                    {"severity", static_cast<int>(d.severity)},
                    {"source", "tarseldoc"},
                    {"message", d.message}});
  server.notify("textDocument/publishDiagnostics",
                {{"uri", uri}, {"diagnostics", std::move(list)}});
}

void showMessage(Server& server, MessageType type, const std::string& message) {
  server.notify("window/showMessage", {{"type", static_cast<int>(type)}, {"message", message}});
}

// The innermost braces around id, method and registerOptions make one object and the pair around
// them an array of one; with a pair fewer, registrations would become an object. The pattern lists
// lower and upper case separately because the editor may match case exactly.
void askForFileChanges(Server& server) {
  server.ask("tarseldoc-watch", "client/registerCapability",
             {{"registrations",
               {{{"id", "tarseldoc-watch"},
                 {"method", "workspace/didChangeWatchedFiles"},
                 {"registerOptions",
                  {{"watchers", {{{"globPattern", "**/*.{c,h,wdl,C,H,WDL,toml}"}}}}}}}}}});
}

}  // namespace tarsel::lsp::protocol
