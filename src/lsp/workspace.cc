#include "lsp/workspace.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_set>

#include "lsp/text_edit.h"
#include "lsp/uri.h"
#include "model/project_tree.h"
#include "platform/path.h"
#include "scan/extract.h"
#include "search/ranking.h"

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

// The protocol's CompletionItemKind for each kind of declaration, in DeclarationKind order.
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
constexpr int kFileItem = 17;
constexpr int kFolderItem = 19;

// Long lists are cut: an editor shows a few dozen, and a big project declares tens of thousands.
constexpr std::size_t kMostSymbols = 500;
constexpr std::size_t kMostCompletions = 1000;

constexpr int kWarning = 2;
constexpr int kError = 1;
constexpr int kInfo = 3;
constexpr int kHint = 4;

bool startsWithFolded(std::string_view text, std::string_view prefix) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return text.size() >= prefix.size() &&
         std::ranges::equal(text.substr(0, prefix.size()), prefix,
                            [&](char a, char b) { return fold(a) == fold(b); });
}

// "function" for functions: the kind as one declaration of it is called.
std::string singular(model::DeclarationKind kind) {
  const std::string_view plural = model::kindName(kind);
  return std::string(plural.substr(0, plural.size() - 1));
}

// The hint on a declaration that coverage counts as undocumented, by coverage's reason.
std::string undocumentedMessage(model::DeclarationKind kind, std::string_view name,
                                coverage::Missing missing) {
  const std::string what = singular(kind) + " " + std::string(name);
  switch (missing) {
    case coverage::Missing::Value:
      return what + " has no value, and the site shows a " + singular(kind) +
             "'s comment only beside its value";
    case coverage::Missing::Text:
      return what + "'s comment is empty";
    default:
      return what + " has no comment";
  }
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

// A declaration of one file's text, as the outline and the hints show it.
struct LineDeclaration {
  model::DeclarationKind kind;
  std::size_t line;
  std::string_view name;     // as code writes it
  std::string_view shown;    // as the pages show it
  std::string_view comment;  // without its "//"
  std::size_t start;         // of the name in its line
  coverage::Missing missing;
};

// The file's declarations by the scan's rules; their texts live in `store`.
std::vector<LineDeclaration> declarationsIn(model::ProjectTree& store, const std::string& path,
                                            const platform::LineList& lines,
                                            const ProjectSetup& setup) {
  // The scan's rule: functions of a file that is no ".c" are left out unless asked for.
  const bool functions = !setup.ignoreHeaderFunctions || platform::extension(path) == ".c";
  std::vector<LineDeclaration> found;
  for (const scan::CutDeclaration& c : scan::cutDeclarations(store, lines)) {
    if (c.kind == model::DeclarationKind::Functions && !functions) continue;
    const std::string_view shown = scan::cleanstring(store.text(c.name));
    const std::string_view name = identifierOf(shown);
    if (name.empty()) continue;
    const std::string_view comment = store.text(c.comment);
    found.push_back({c.kind, c.line, name, shown, commentText(comment),
                     nameStart(c.kind, lines[c.line], name),
                     coverage::whatIsMissing(c.kind, {shown, store.text(c.value), comment})});
  }
  return found;
}

}  // namespace

Workspace::Workspace(Server& server, platform::Disk& disk, WatchMaker makeWatch)
    : server_(server), overlay_(disk), makeWatch_(std::move(makeWatch)) {
  server.beforeEachMessage([this] {
    forgetTextsOverBudget();
    if (watch_ && watch_->takeChanged()) filesChanged();
  });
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
  server.onRequest("workspace/symbol", [this](const json& p) { return workspaceSymbols(p); });
  server.onRequest("textDocument/completion", [this](const json& p) { return completion(p); });
  server.onRequest("textDocument/references", [this](const json& p) { return references(p); });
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
      {"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}};
  capabilities["hoverProvider"] = true;
  capabilities["definitionProvider"] = true;
  capabilities["documentSymbolProvider"] = true;
  capabilities["workspaceSymbolProvider"] = true;
  capabilities["completionProvider"] = {{"triggerCharacters", {"\"", "\\", "/", "<"}}};
  capabilities["referencesProvider"] = true;
  // Files changed on the disk: the editor's watch when it offers one, else the server's own.
  bool editorWatches = false;
  try {
    editorWatches = params.value(
        "/capabilities/workspace/didChangeWatchedFiles/dynamicRegistration"_json_pointer, false);
  } catch (const json::exception&) {  // a capability of another shape is none
  }
  if (editorWatches) {
    // Asked once the editor has the answer to initialize, as the protocol wants.
    server_.onNotification("initialized", [this](const json&) {
      server_.ask("tarseldoc-watch", "client/registerCapability",
                  {{"registrations",
                    {{{"id", "tarseldoc-watch"},
                      {"method", "workspace/didChangeWatchedFiles"},
                      {"registerOptions",
                       {{"watchers", {{{"globPattern", "**/*.{c,h,wdl,C,H,WDL,toml}"}}}}}}}}}});
    });
  } else if (makeWatch_) {
    watch_ = std::make_unique<ProjectWatch>(makeWatch_());
  }
}

void Workspace::watchScannedFolders() {
  if (!watch_) return;
  std::set<std::string> folders(workspaceFolders_.begin(), workspaceFolders_.end());
  for (const auto& [key, scanned] : projects_) {
    if (!scanned.project) continue;
    if (!scanned.project->setup.projectFile.empty())
      folders.insert(platform::toDiskPath(scanned.project->setup.folder()));
    // Files in one folder as the scan spelled it are in one folder on the disk: one look each.
    std::set<std::string_view> spelled;
    for (const IndexedFile& file : scanned.project->index.files())
      if (spelled.insert(platform::folderPart(file.path)).second)
        folders.insert(
            platform::toDiskPath(std::string(platform::folderPart(diskSpelling(file.path)))));
  }
  watch_->watch(std::vector<std::string>(folders.begin(), folders.end()));
}

std::string Workspace::pathOf(const json& textDocument) const {
  const std::string& uri = textDocument.at("uri").get_ref<const std::string&>();
  std::optional<std::string> path = pathFromUri(uri);
  if (!path) throw RequestError(error::kInvalidParams, "not a file: URI: " + uri);
  return std::move(*path);
}

void Workspace::changedAll(bool includesMayChange) {
  ++generation_;
  if (includesMayChange) ++includesGeneration_;
  forgetTexts();
  setups_.clear();
}

void Workspace::opened(const json& params) {
  const json& document = params.at("textDocument");
  const std::string path = pathOf(document);
  std::string text = document.at("text").get<std::string>();
  overlay_.put(path, text);
  documents_[document.at("uri").get<std::string>()] = {path, std::move(text)};
  changedAll();
  tellAboutProjectFile(setupOf(path));
  publishDiagnostics();
}

void Workspace::changed(const json& params) {
  const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
  const auto document = documents_.find(uri);
  if (document == documents_.end()) return;  // a change of a buffer never opened
  // Each change applies to the text the one before left; a change without a range is the
  // whole text. All are checked before any is kept.
  std::string text = document->second.text;
  for (const json& change : params.at("contentChanges")) {
    if (!change.contains("range")) {
      text = change.at("text").get<std::string>();
      continue;
    }
    const json& range = change.at("range");
    const auto position = [](const json& p) {
      return ClientPosition{p.at("line").get<std::size_t>(), p.at("character").get<std::size_t>()};
    };
    try {
      applyEdit(text, position(range.at("start")), position(range.at("end")),
                change.at("text").get_ref<const std::string&>(), server_.positionEncoding());
    } catch (const std::invalid_argument& e) {
      throw RequestError(error::kInvalidParams, e.what());
    }
  }
  // A keystroke that leaves the directives as they were leaves the include graph as it was: the
  // diagnostics need no new scan for it.
  const auto namesOf = [](const std::string& bytes) {
    std::vector<std::string> names;
    for (IncludeAt& include : includesOf(platform::LineList::fromBytes(std::string_view(bytes))))
      names.push_back(std::move(include.name));
    return names;
  };
  const bool sameIncludes = platform::extension(document->second.path) != ".toml" &&
                            namesOf(document->second.text) == namesOf(text);
  document->second.text = std::move(text);
  overlay_.put(document->second.path, document->second.text);
  changedAll(!sameIncludes);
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

const ProjectSetup& Workspace::setupOf(const std::string& path) {
  const auto [at, isNew] = setups_.try_emplace(path);
  if (isNew) at->second = findProject(overlay_, path, workspaceFolders_);
  return at->second;
}

void Workspace::forgetTexts() {
  texts_.clear();
  textBytes_ = 0;
}

void Workspace::forgetTextsOverBudget() {
  if (textBytes_ > kMostTextBytes) forgetTexts();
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
  textBytes_ += bytes.size();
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
  const ProjectSetup& setup = setupOf(path);
  tellAboutProjectFile(setup);
  Scanned& scanned =
      projects_[setup.projectFile.empty() ? "main:" + setup.main : setup.projectFile];
  if (!scanned.project || scanned.generation != generation_) {
    scanned.project.reset();  // the old scan's index is let go before the new one is built
    scanned.project = scanScripts(overlay_, setup);
    scanned.generation = generation_;
    scanned.includesGeneration = includesGeneration_;
    watchScannedFolders();
  }
  return *scanned.project;
}

ScannedProject* Workspace::includeGraphOf(const std::string& path, bool scan) {
  const ProjectSetup& setup = setupOf(path);
  const auto known =
      projects_.find(setup.projectFile.empty() ? "main:" + setup.main : setup.projectFile);
  if (known != projects_.end() && known->second.project &&
      known->second.includesGeneration == includesGeneration_)
    return known->second.project.get();
  return scan ? &projectOf(path) : nullptr;
}

std::vector<ScannedProject*> Workspace::openProjects() {
  std::vector<std::string> paths;
  for (const auto& [uri, document] : documents_) paths.push_back(document.path);
  // With no buffer open, the workspace folder's project file stands for the project.
  if (paths.empty())
    for (const std::string& folder : workspaceFolders_) {
      const std::string inside = folder.ends_with('/') ? folder : folder + "/";
      if (!setupOf(inside).projectFile.empty()) paths.push_back(inside);
    }
  std::vector<ScannedProject*> projects;
  for (const std::string& path : paths) {
    ScannedProject* project = &projectOf(path);
    if (std::ranges::find(projects, project) == projects.end()) projects.push_back(project);
  }
  return projects;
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
  std::string out = "**" + singular(d.kind) + "** `" + clientText(d.shown) + "`\n\n```\n" +
                    clientText(line) + "\n```\n";
  if (const std::string_view comment = commentText(d.comment); !comment.empty()) {
    out += "\n" + markdownEscaped(clientText(comment)) + "\n";
    if (d.missing == coverage::Missing::Value)
      out += "\n*Not shown on the site: a " + singular(d.kind) +
             "'s comment shows only beside its value.*\n";
  }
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
    const ProjectSetup& setup = setupOf(a->path);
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
  const ProjectSetup& setup = setupOf(path);
  std::array<json, model::kDeclarationKindCount> groups;
  model::ProjectTree store;
  for (const LineDeclaration& d : declarationsIn(store, path, text->lines, setup)) {
    json symbol = {
        {"name", clientText(d.shown)},
        {"kind", kSymbolKinds[model::indexOf(d.kind)]},
        {"range", range(path, {d.line, 0}, {d.line, text->lines[d.line].size()})},
        {"selectionRange", range(path, {d.line, d.start}, {d.line, d.start + d.name.size()})}};
    if (!d.comment.empty()) symbol["detail"] = clientText(d.comment);
    groups[model::indexOf(d.kind)].push_back(std::move(symbol));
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
  // The include graph comes from a scan. When there is none yet, the rest is shown at once, and
  // a file's diagnostics are sent again only when the scan finds cycles in it.
  std::vector<Diagnostics> found;
  bool graphMissing = false;
  for (const auto& [uri, document] : documents_) {
    found.push_back(diagnosticsOf(document, false));
    server_.notify("textDocument/publishDiagnostics",
                   {{"uri", uri}, {"diagnostics", found.back().all()}});
    graphMissing = graphMissing || found.back().cycles == kNoGraph;
  }
  if (!graphMissing) return;
  auto kept = found.begin();
  for (const auto& [uri, document] : documents_) {
    Diagnostics& diagnostics = *kept++;
    const FileText* text = textOf(document.path);
    if (!text) continue;
    diagnostics.cycles = addCycleDiagnostics(document, *text, true, diagnostics.cycle);
    if (diagnostics.cycles > 0)
      server_.notify("textDocument/publishDiagnostics",
                     {{"uri", uri}, {"diagnostics", diagnostics.all()}});
  }
}

json Workspace::Diagnostics::all() const {
  json out = missing;
  for (const json* part : {&cycle, &undocumented})
    for (const json& d : *part) out.push_back(d);
  return out;
}

Workspace::Diagnostics Workspace::diagnosticsOf(const Document& document, bool scan) {
  Diagnostics out;
  const FileText* text = textOf(document.path);
  if (!text) return out;
  for (const IncludeAt& include : includesOf(text->lines)) {
    if (exists(includedPath(document.path, include))) continue;
    out.missing.push_back(
        {{"range", range(document.path, include.start, include.end)},
         {"severity", kWarning},
         {"source", "tarseldoc"},
         {"message", clientText("\"" + include.name + "\" was not found; looked in " +
                                diskSpelling(std::string(platform::folderPart(document.path))))}});
  }
  out.cycles = addCycleDiagnostics(document, *text, scan, out.cycle);
  addUndocumentedDiagnostics(document, *text, out.undocumented);
  return out;
}

std::size_t Workspace::addCycleDiagnostics(const Document& document, const FileText& text,
                                           bool scan, json& out) {
  ScannedProject* graph = includeGraphOf(document.path, scan);
  if (!graph) return kNoGraph;
  ScannedProject& project = *graph;
  const std::vector<IncludeCycle>& cycles = project.index.cycles(project.setup.main);
  const std::optional<std::string> self = overlay_.fileIdentity(document.path);
  if (!self ||
      std::ranges::none_of(cycles, [&](const IncludeCycle& c) { return c.includer == *self; }))
    return 0;
  std::size_t added = 0;
  for (const IncludeAt& include : includesOf(text.lines)) {
    const std::optional<std::string> target =
        overlay_.fileIdentity(includedPath(document.path, include));
    if (!target) continue;
    for (const IncludeCycle& cycle : cycles) {
      if (cycle.includer != *self || cycle.included != *target) continue;
      std::string chain;
      for (const std::string& path : cycle.chain)
        chain += (chain.empty() ? "" : " → ") + shownPath(path, project.setup);
      out.push_back({{"range", range(document.path, include.start, include.end)},
                     {"severity", kInfo},
                     {"source", "tarseldoc"},
                     {"message", "this #include closes a cycle: " + chain}});
      ++added;
    }
  }
  return added;
}

void Workspace::addUndocumentedDiagnostics(const Document& document, const FileText& text,
                                           json& out) {
  const ProjectSetup& setup = setupOf(document.path);
  if (!setup.undocumented) return;
  model::ProjectTree store;
  for (const LineDeclaration& d : declarationsIn(store, document.path, text.lines, setup)) {
    if (d.missing == coverage::Missing::Nothing) continue;
    out.push_back(
        {{"range", range(document.path, {d.line, d.start}, {d.line, d.start + d.name.size()})},
         {"severity", kHint},
         {"source", "tarseldoc"},
         {"message", clientText(undocumentedMessage(d.kind, d.shown, d.missing))}});
  }
}

json Workspace::workspaceSymbols(const json& params) {
  const std::string query = params.at("query").get<std::string>();
  struct Found {
    const IndexedDeclaration* declaration;
    ScannedProject* project;
  };
  std::vector<Found> found;
  std::vector<search::Candidate> candidates;
  for (ScannedProject* project : openProjects())
    for (const IndexedDeclaration& d : project->index.declarations()) {
      found.push_back({&d, project});
      candidates.push_back({d.shown, commentText(d.comment), project->index.files()[d.file].path});
    }
  json symbols = json::array();
  for (std::size_t i : search::rank(query, candidates)) {
    if (symbols.size() == kMostSymbols) break;
    const auto& [d, project] = found[i];
    symbols.push_back(
        {{"name", clientText(d->shown)},
         {"kind", kSymbolKinds[model::indexOf(d->kind)]},
         {"location", nameLocation(*d, *project)},
         {"containerName", shownPath(project->index.files()[d->file].path, project->setup)}});
    forgetTextsOverBudget();
  }
  return symbols;
}

json Workspace::completion(const json& params) {
  const std::optional<Asked> a = asked(params);
  if (!a) return json::array();
  const std::string_view line = a->text->lines[a->line];
  if (const std::optional<std::string_view> typed = includeNameBefore(line, a->byte))
    return includeCompletion(a->path, *typed);
  // The part of the name before the cursor.
  std::size_t start = 0;
  const bool inName = !wordAt(line, a->byte, start).empty() && start < a->byte;
  // Copied: the asked file's text may be let go while the answer is built.
  const std::string prefix(inName ? line.substr(start, a->byte - start) : "");
  ScannedProject& project = projectOf(a->path);
  json items = json::array();
  std::set<std::pair<std::string_view, model::DeclarationKind>> offered;
  bool cut = false;
  for (const IndexedDeclaration& d : project.index.declarations()) {
    if (!startsWithFolded(d.name, prefix) || !offered.emplace(d.name, d.kind).second) continue;
    if (items.size() == kMostCompletions) {
      cut = true;
      break;
    }
    // The label is what is inserted: the name as code writes it, an array's brackets beside it.
    json item = {{"label", clientText(d.name)},
                 {"kind", kCompletionKinds[model::indexOf(d.kind)]},
                 {"detail", singular(d.kind)},
                 {"documentation", markdown(declarationText(d, project))}};
    if (d.shown.size() > d.name.size())
      item["labelDetails"] = {{"detail", clientText(d.shown.substr(d.name.size()))}};
    items.push_back(std::move(item));
    forgetTextsOverBudget();  // the items may come from a thousand files
  }
  return {{"isIncomplete", cut}, {"items", std::move(items)}};
}

json Workspace::includeCompletion(const std::string& path, std::string_view typed) {
  // What is typed up to its last folder separator names a folder below the includer's, as the
  // scan reads the name: after the includer's folder, backslashes and letter case as the disk
  // finds them.
  const std::size_t split = typed.find_last_of("\\/");
  const std::string_view typedFolder =
      split == std::string_view::npos ? std::string_view() : typed.substr(0, split + 1);
  const char separator = split == std::string_view::npos ? '\\' : typed[split];
  json items = json::array();
  std::set<std::string> offered;
  const auto offerFolder = [&](const std::string& folder, const std::string& written) {
    for (const auto& [name, isFolder] : overlay_.list(folder)) {
      const std::string extension(platform::extension(name));
      if (!isFolder && extension != ".h" && extension != ".c") continue;
      const std::string label = written + name + (isFolder ? std::string(1, separator) : "");
      if (!offered.insert(label).second) continue;
      json item = {{"label", clientText(label)},
                   {"kind", isFolder ? kFolderItem : kFileItem},
                   {"filterText", clientText(label)},
                   {"insertText", clientText(label.substr(typedFolder.size()))}};
      items.push_back(std::move(item));
    }
  };
  const std::string folder(platform::folderPart(path));
  offerFolder(folder + std::string(typedFolder), std::string(typedFolder));
  // The .wdl file's search folders below the includer's folder, written as the scan would find
  // them from there.
  if (typedFolder.empty()) {
    ScannedProject& project = projectOf(path);
    const std::string real = overlay_.canonicalFolder(folder);
    for (const std::string& search : project.searchFolders) {
      const std::string searchReal = overlay_.canonicalFolder(search);
      if (real.empty() || searchReal.size() <= real.size() || !searchReal.starts_with(real))
        continue;
      std::string written = searchReal.substr(real.size());
      std::ranges::replace(written, '/', separator);
      offerFolder(search, written);
    }
  }
  return items;
}

json Workspace::references(const json& params) {
  const std::optional<Asked> a = asked(params);
  if (!a) return nullptr;
  std::size_t start = 0;
  const std::string name(wordAt(a->text->lines[a->line], a->byte, start));
  if (name.empty()) return nullptr;
  ScannedProject& project = projectOf(a->path);
  const std::vector<const IndexedDeclaration*> declared = project.index.named(name);
  if (declared.empty()) return nullptr;
  const bool withDeclarations = params.value("/context/includeDeclaration"_json_pointer, true);
  // The declarations' own places are left out when the editor asks so.
  std::set<std::pair<std::size_t, std::size_t>> declarationPlaces;  // file, line
  for (const IndexedDeclaration* d : declared) declarationPlaces.emplace(d->file, d->line);
  json locations = json::array();
  for (std::size_t f = 0; f < project.index.files().size(); ++f) {
    const std::string& path = project.index.files()[f].path;
    const FileText* text = textOf(path);
    if (!text) continue;
    for (const BytePlace& place : wordPlaces(text->lines, name)) {
      if (!withDeclarations && declarationPlaces.contains({f, place.line})) continue;
      locations.push_back({{"uri", uriFromPath(diskSpelling(path))},
                           {"range", range(path, place, {place.line, place.byte + name.size()})}});
    }
    forgetTextsOverBudget();  // every file of the project is read
  }
  return locations;
}

}  // namespace tarsel::lsp
