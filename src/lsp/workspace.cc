#include "lsp/workspace.h"

#include <algorithm>
#include <array>

#include "lsp/uri.h"
#include "model/project_tree.h"
#include "platform/path.h"
#include "scan/extract.h"

namespace tarsel::lsp {

using nlohmann::json;

namespace {

// The protocol's SymbolKind for each kind of declaration, in DeclarationKind order, and for the
// groups they are listed under.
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
constexpr int kGroupSymbolKind = 3;  // Namespace

constexpr int kWarning = 2;
constexpr int kError = 1;
constexpr int kInfo = 3;

// "function" for functions: the kind as one declaration of it is called.
std::string singular(model::DeclarationKind kind) {
  const std::string_view plural = model::kindName(kind);
  return std::string(plural.substr(0, plural.size() - 1));
}

// A comment shown as Markdown reads as it was written.
std::string markdownEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\`*_{}[]<>#|").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// Where a declaration's name stands in its line: after the keyword, else (a name the keyword
// holds) at the start.
std::size_t nameStart(model::DeclarationKind kind, std::string_view line, std::string_view name) {
  const std::size_t at = line.find(name, scan::ruleFor(kind).keyword.size());
  return at == std::string_view::npos ? 0 : at;
}

// A comment as it reads: without its "//" and the blanks around it.
std::string_view commentText(std::string_view comment) {
  if (comment.starts_with("//")) comment.remove_prefix(2);
  return scan::cleanstring(comment);
}

json markdown(const std::string& value) {
  return {{"kind", "markdown"}, {"value", value}};
}

}  // namespace

Workspace::Workspace(Server& server, platform::Disk& disk) : server_(server), overlay_(disk) {
  server.onInitialize([this](const json& p, json& c) { initialize(p, c); });
  server.onNotification("textDocument/didOpen", [this](const json& p) { opened(p); });
  server.onNotification("textDocument/didChange", [this](const json& p) { changed(p); });
  server.onNotification("textDocument/didClose", [this](const json& p) { closed(p); });
  server.onNotification("textDocument/didSave", [this](const json&) { filesChanged(); });
  server.onNotification("workspace/didChangeWatchedFiles", [this](const json&) { filesChanged(); });
  server.onRequest("textDocument/hover", [this](const json& p) { return hover(p); });
  server.onRequest("textDocument/definition", [this](const json& p) { return definition(p); });
  server.onRequest("textDocument/documentSymbol",
                   [this](const json& p) { return documentSymbols(p); });
}

void Workspace::initialize(const json& params, json& capabilities) {
  const auto addFolder = [&](const json& uri) {
    if (!uri.is_string()) return;
    if (std::optional<std::string> path = pathFromUri(uri.get<std::string>()))
      workspaceFolders_.push_back(std::move(*path));
  };
  if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array())
    for (const json& folder : params["workspaceFolders"])
      if (folder.is_object() && folder.contains("uri")) addFolder(folder["uri"]);
  if (workspaceFolders_.empty() && params.contains("rootUri")) addFolder(params["rootUri"]);
  capabilities["textDocumentSync"] = {
      {"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}};
  capabilities["hoverProvider"] = true;
  capabilities["definitionProvider"] = true;
  capabilities["documentSymbolProvider"] = true;
}

std::string Workspace::pathOf(const json& textDocument) const {
  const std::string& uri = textDocument.at("uri").get_ref<const std::string&>();
  std::optional<std::string> path = pathFromUri(uri);
  if (!path) throw RequestError(error::kInvalidParams, "not a file: URI: " + uri);
  return std::move(*path);
}

void Workspace::changedAll() {
  ++generation_;
  texts_.clear();
}

void Workspace::opened(const json& params) {
  const json& document = params.at("textDocument");
  const std::string path = pathOf(document);
  std::string text = document.at("text").get<std::string>();
  overlay_.put(path, text);
  documents_[document.at("uri").get<std::string>()] = {path, std::move(text)};
  changedAll();
  tellAboutProjectFile(findProject(overlay_, path, workspaceFolders_));
  publishDiagnostics();
}

void Workspace::changed(const json& params) {
  const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
  const auto document = documents_.find(uri);
  if (document == documents_.end()) return;  // a change of a buffer never opened
  for (const json& change : params.at("contentChanges")) {
    if (change.contains("range"))
      throw RequestError(error::kInvalidParams, "the server takes whole texts, not ranges");
    document->second.text = change.at("text").get<std::string>();
  }
  overlay_.put(document->second.path, document->second.text);
  changedAll();
  publishDiagnostics();
}

void Workspace::closed(const json& params) {
  const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
  const auto document = documents_.find(uri);
  if (document == documents_.end()) return;
  overlay_.remove(document->second.path);
  documents_.erase(document);
  changedAll();
  server_.notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}});
  publishDiagnostics();
}

void Workspace::filesChanged() {
  overlay_.refresh();
  changedAll();
  publishDiagnostics();
}

const Workspace::FileText* Workspace::textOf(const std::string& path) {
  if (const auto known = texts_.find(path); known != texts_.end()) return &known->second;
  std::string bytes;
  try {
    if (!overlay_.isFile(path)) return nullptr;
    bytes = overlay_.readFile(path);
  } catch (const platform::FileError&) {
    return nullptr;
  }
  const ByteEncoding encoding = encodingOf(bytes);
  return &texts_.emplace(path, FileText{platform::LineList::fromBytes(std::move(bytes)), encoding})
              .first->second;
}

std::optional<Workspace::Asked> Workspace::asked(const json& params) {
  Asked a{pathOf(params.at("textDocument")), nullptr, 0, 0};
  const json& position = params.at("position");
  const auto line = position.at("line").get<std::int64_t>();
  const auto character = position.at("character").get<std::int64_t>();
  if (line < 0 || character < 0)
    throw RequestError(error::kInvalidParams, "a position counts from 0");
  a.text = textOf(a.path);
  if (!a.text || static_cast<std::uint64_t>(line) >= a.text->lines.size()) return std::nullopt;
  a.line = static_cast<std::size_t>(line);
  a.byte = byteOffset(a.text->lines[a.line], static_cast<std::size_t>(character), a.text->encoding,
                      server_.positionEncoding());
  return a;
}

ScannedProject& Workspace::projectOf(const std::string& path) {
  ProjectSetup setup = findProject(overlay_, path, workspaceFolders_);
  tellAboutProjectFile(setup);
  Scanned& scanned =
      projects_[setup.projectFile.empty() ? "main:" + setup.main : setup.projectFile];
  if (!scanned.project || scanned.generation != generation_) {
    scanned.project = scanScripts(overlay_, setup);
    scanned.generation = generation_;
  }
  return *scanned.project;
}

void Workspace::tellAboutProjectFile(const ProjectSetup& setup) {
  if (!setup.projectFile.empty()) return;
  const bool broken = !setup.problem.empty();
  const std::string message =
      broken ? setup.problem + "; " + setup.main + " is scanned as its own main script"
             : "No tarseldoc.toml was found beside " + setup.main +
                   " or above it, so each file is scanned as its own main script. `tarseldoc "
                   "init MAIN` writes one for the project's main script MAIN.";
  // Said once: the missing file for the first file without one, a broken one per message.
  if (!told_.insert(broken ? message : std::string("no project file")).second) return;
  server_.notify("window/showMessage",
                 {{"type", broken ? kError : kInfo}, {"message", clientText(message)}});
}

std::string Workspace::includedPath(const std::string& path, const IncludeAt& include) const {
  return std::string(platform::folderPart(path)) + include.name;
}

std::string Workspace::diskSpelling(const std::string& path) {
#ifndef _WIN32
  if (auto* real = dynamic_cast<platform::RealDisk*>(&overlay_.below()))
    if (real->isFile(path)) return real->resolve(path);
#endif
  return platform::toDiskPath(path);
}

std::string Workspace::shownPath(const std::string& path, const ProjectSetup& setup) {
  std::string spelled = diskSpelling(path);
  const std::string folder = platform::toDiskPath(setup.folder());
  if (!folder.empty() && spelled.starts_with(folder)) spelled.erase(0, folder.size());
  return clientText(spelled);
}

json Workspace::range(const std::string& path, BytePlace start, BytePlace end) {
  const FileText* text = textOf(path);
  const auto position = [&](BytePlace place) {
    std::size_t column = place.byte;
    if (text && place.line < text->lines.size())
      column = clientColumn(text->lines[place.line], place.byte, text->encoding,
                            server_.positionEncoding());
    return json{{"line", place.line}, {"character", column}};
  };
  return {{"start", position(start)}, {"end", position(end)}};
}

json Workspace::nameLocation(const IndexedDeclaration& d, const ScannedProject& project) {
  const std::string& path = project.index.files()[d.file].path;
  std::size_t start = 0;
  if (const FileText* text = textOf(path); text && d.line < text->lines.size())
    start = nameStart(d.kind, text->lines[d.line], d.name);
  return {{"uri", uriFromPath(diskSpelling(path))},
          {"range", range(path, {d.line, start}, {d.line, start + d.name.size()})}};
}

std::string Workspace::declarationText(const IndexedDeclaration& d, ScannedProject& project) {
  const std::string& path = project.index.files()[d.file].path;
  std::string_view line;
  if (const FileText* text = textOf(path); text && d.line < text->lines.size())
    line = text->lines[d.line];
  std::string out = "**" + singular(d.kind) + "** `" + clientText(d.name) + "`\n\n```\n" +
                    clientText(line) + "\n```\n";
  if (const std::string_view comment = commentText(d.comment); !comment.empty())
    out += "\n" + markdownEscaped(clientText(comment)) + "\n";
  out += "\n" + markdownEscaped(shownPath(path, project.setup)) + ":" + std::to_string(d.line + 1);
  return out;
}

std::string Workspace::includeText(const std::string& path, const IncludeAt& include,
                                   const ProjectSetup& setup) {
  const std::string target = includedPath(path, include);
  const std::string directive = "`#include \"" + clientText(include.name) + "\"`";
  if (exists(target)) return directive + " → " + markdownEscaped(shownPath(target, setup));
  return directive + ": **not found**, looked in " +
         markdownEscaped(clientText(diskSpelling(std::string(platform::folderPart(path)))));
}

json Workspace::hover(const json& params) {
  const std::optional<Asked> a = asked(params);
  if (!a) return nullptr;
  for (const IncludeAt& include : includesOf(a->text->lines)) {
    if (!include.covers(a->line)) continue;
    const ProjectSetup setup = findProject(overlay_, a->path, workspaceFolders_);
    return {{"contents", markdown(includeText(a->path, include, setup))},
            {"range", range(a->path, include.start, include.end)}};
  }
  std::size_t start = 0;
  const std::string_view word = wordAt(a->text->lines[a->line], a->byte, start);
  if (word.empty()) return nullptr;
  const std::string name(word);
  ScannedProject& project = projectOf(a->path);
  const std::vector<const IndexedDeclaration*> found = project.index.named(name);
  if (found.empty()) return nullptr;
  std::string value;
  for (const IndexedDeclaration* d : found) {
    if (!value.empty()) value += "\n\n---\n\n";
    value += declarationText(*d, project);
  }
  return {{"contents", markdown(value)},
          {"range", range(a->path, {a->line, start}, {a->line, start + name.size()})}};
}

json Workspace::definition(const json& params) {
  const std::optional<Asked> a = asked(params);
  if (!a) return nullptr;
  for (const IncludeAt& include : includesOf(a->text->lines)) {
    if (!include.covers(a->line)) continue;
    const std::string target = includedPath(a->path, include);
    if (!exists(target)) return nullptr;
    return {{"uri", uriFromPath(diskSpelling(target))}, {"range", range(target, {}, {})}};
  }
  std::size_t start = 0;
  const std::string name(wordAt(a->text->lines[a->line], a->byte, start));
  if (name.empty()) return nullptr;
  ScannedProject& project = projectOf(a->path);
  json locations = json::array();
  for (const IndexedDeclaration* d : project.index.named(name))
    locations.push_back(nameLocation(*d, project));
  return locations.empty() ? json(nullptr) : locations;
}

json Workspace::documentSymbols(const json& params) {
  const std::string path = pathOf(params.at("textDocument"));
  const FileText* text = textOf(path);
  if (!text) return json::array();
  const ProjectSetup setup = findProject(overlay_, path, workspaceFolders_);
  // The scan's rule: functions of a file that is no ".c" are left out unless asked for.
  const bool functions = !setup.ignoreHeaderFunctions || platform::extension(path) == ".c";
  model::ProjectTree store;
  std::array<json, model::kDeclarationKindCount> groups;
  for (const scan::CutDeclaration& c : scan::cutDeclarations(store, text->lines)) {
    if (c.kind == model::DeclarationKind::Functions && !functions) continue;
    const std::string_view name = scan::cleanstring(store.text(c.name));
    if (name.empty()) continue;
    const std::string_view line = text->lines[c.line];
    const std::size_t start = nameStart(c.kind, line, name);
    json symbol = {{"name", clientText(name)},
                   {"kind", kSymbolKinds[model::indexOf(c.kind)]},
                   {"range", range(path, {c.line, 0}, {c.line, line.size()})},
                   {"selectionRange", range(path, {c.line, start}, {c.line, start + name.size()})}};
    if (const std::string_view comment = commentText(store.text(c.comment)); !comment.empty())
      symbol["detail"] = clientText(comment);
    groups[model::indexOf(c.kind)].push_back(std::move(symbol));
  }
  json symbols = json::array();
  for (model::DeclarationKind kind : model::kAllDeclarationKinds) {
    json& children = groups[model::indexOf(kind)];
    if (children.empty()) continue;
    symbols.push_back({{"name", model::categoryName(kind)},
                       {"kind", kGroupSymbolKind},
                       {"range",
                        {{"start", children.front()["range"]["start"]},
                         {"end", children.back()["range"]["end"]}}},
                       {"selectionRange", children.front()["selectionRange"]},
                       {"children", std::move(children)}});
  }
  return symbols;
}

void Workspace::publishDiagnostics() {
  for (const auto& [uri, document] : documents_) {
    json diagnostics = json::array();
    if (const FileText* text = textOf(document.path))
      for (const IncludeAt& include : includesOf(text->lines)) {
        if (exists(includedPath(document.path, include))) continue;
        diagnostics.push_back(
            {{"range", range(document.path, include.start, include.end)},
             {"severity", kWarning},
             {"source", "tarseldoc"},
             {"message",
              clientText("\"" + include.name + "\" was not found; looked in " +
                         diskSpelling(std::string(platform::folderPart(document.path))))}});
      }
    server_.notify("textDocument/publishDiagnostics",
                   {{"uri", uri}, {"diagnostics", std::move(diagnostics)}});
  }
}

}  // namespace tarsel::lsp
