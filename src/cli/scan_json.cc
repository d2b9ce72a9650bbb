/*
 * Turns the events of a running scan into one JSON document. The constructor leaves the
 * `declarations` array open; declarationFound adds to it directly, while directiveMet gathers the
 * includes in a second stream and filePlaced keeps a small record of the file. finish closes the
 * array and writes the rest, so it comes last and once. fileStarted, declarationFound and
 * filePlaced share current_, so one file's calls must end before the next file's begin. What
 * fileRead and directiveMet learn of a path waits in read_ until fileStarted takes it.
 */
#include "cli/scan_json.h"

#include <nlohmann/json.hpp>

#include "cli/scan_report.h"
#include "coverage/documented.h"
#include "export/page_frame.h"
#include "platform/path.h"
#include "scan/extract.h"
#include "scan/scan_project.h"

#ifdef TARSEL_HAVE_GRAPH
#include "graph/cycles.h"
#endif

namespace tarsel::cli {

namespace {

using Include = scan::ScanObserver::Include;

std::string_view resultName(Include what) {
  switch (what) {
    case Include::Read:
      return "read";
    case Include::AlreadyMet:
      return "already_met";
    case Include::NotFound:
      return "not_found";
    case Include::NotReadAgain:
      return "not_read_again";
  }
  return "read";
}

// A list of kind names, as the coverage report and the project file write them.
void writeKinds(JsonStream& json, const std::array<bool, model::kDeclarationKindCount>& kinds) {
  // The names follow kAllDeclarationKinds; an empty set gives `[]`.
  json.raw("[");
  bool first = true;
  for (model::DeclarationKind kind : model::kAllDeclarationKinds) {
    if (!kinds[model::indexOf(kind)]) continue;
    json.raw(first ? "" : ", ").string(model::kindName(kind));
    first = false;
  }
  json.raw("]");
}

}  // namespace

// What is kept of a file after filePlaced drops its node. A file not found keeps zero lines, no
// title and no declarations.
struct ScanJson::File {
  std::string path;  // as the scan built it
  std::string name;  // the tree's text
  bool header = false;
  bool found = false;
  std::size_t lines = 0;
  std::vector<std::string> title;
  bool page = false;
  bool listed = false;
  std::uint64_t declarations = 0;
  std::string sameAs;  // the first path of the same file, when it is another
};

// mainFolder_ and coverage_ read settings_, not the parameter, which has been moved from by then;
// settings_ must stay declared before them.
ScanJson::ScanJson(std::ostream& out, model::ProjectTree& tree, platform::Disk& disk,
                   ScanModelSettings settings)
    : json_(out),
      tree_(tree),
      disk_(disk),
      settings_(std::move(settings)),
      mainFolder_(platform::folderPart(settings_.mainFile)),
      coverage_(tree, disk, settings_.coverageKinds) {
  // fileStarted and filePlaced add to these two sections, so they must exist before the first file
  // comes.
  const model::ProjectNode project = shadowTree_.addRoot("");
  shadowTree_.setSkeleton(project, shadowTree_.addChild(project, "Header"),
                          shadowTree_.addChild(project, "Code"));
#ifdef TARSEL_HAVE_GRAPH
  graph_ = std::make_unique<graph::GraphBuilder>(disk, settings_.mainFile);
#endif
  json_.raw("{\n  ").key("schema").number(kScanModelSchema);
  json_.raw(",\n  ").key("program").raw("{").key("name").string("tarseldoc");
  json_.raw(", ").key("version").string(TARSEL_VERSION).raw("}");
  json_.raw(",\n  ").key("declarations").raw("[");
}

// Defined here because destroying the vectors of File needs the complete type.
ScanJson::~ScanJson() = default;

void ScanJson::fileRead(std::string_view path, std::size_t lines) {
  read_[std::string(path)].lines = lines;
  // When wdlPathFor gives back the main file's own path, reading it does not count as reading a
  // .wdl file.
  if (path == scan::wdlPathFor(settings_.mainFile) && path != settings_.mainFile) wdlRead_ = true;
}

void ScanJson::fileStarted(std::string_view path, model::ProjectNode fileNode) {
  coverage_.fileStarted(path, fileNode);
  current_ = Current{};
  current_.path = path;
  JsonStream::appendString(current_.pathJson, path);
  current_.started = true;
  current_.listed = coverage_.counting();
  current_.page = site::hasFilePage(mainFolder_, tree_.text(fileNode), disk_, room_);
  if (const auto known = read_.find(current_.path); known != read_.end()) {
    // Moved out before the erase, which ends the entry. A path with no record leaves an empty
    // identity, filled in below.
    current_.read = std::move(known->second);
    read_.erase(known);
  }
  // The main file and the .wdl file come without a directive that asked for their identity.
  if (current_.read.identity.empty())
    current_.read.identity = disk_.fileIdentity(path).value_or(std::string(path));
  // try_emplace leaves an existing entry alone, so the earliest path keeps the identity.
  firstPathOf_.try_emplace(current_.read.identity, path);
  const bool header = tree_.parent(fileNode) == tree_.headerSection();
  const model::ProjectNode shadow = shadowTree_.addChild(
      header ? shadowTree_.headerSection() : shadowTree_.codeSection(), tree_.text(fileNode));
#ifdef TARSEL_HAVE_GRAPH
  // The graph gets the shadow node, because filePlaced drops fileNode long before the graph is
  // finished.
  graph_->fileStarted(path, shadow);
#endif
  anchors_.clear();
}

void ScanJson::declarationFound(model::DeclarationKind kind, std::size_t line,
                                const scan::Declaration& d) {
  // Coverage hears of the declaration even when the file is not listed; the return below only
  // keeps it out of the array and the file's count.
  coverage_.declarationFound(kind, line, d);
  if (!current_.listed) return;
  ++current_.declarations;
  // Hundreds of thousands of these: the fixed parts are written as whole pieces.
  json_.raw(firstDeclaration_ ? "\n    {\"kind\": \"" : ",\n    {\"kind\": \"");
  firstDeclaration_ = false;
  json_.raw(model::kindName(kind)).raw("\", \"name\": ").string(d.name);
  // Already quoted and escaped by fileStarted, hence raw.
  json_.raw(", \"file\": ").raw(current_.pathJson);
  // `line` counts from zero, the document from one: 0 is written as 1.
  json_.raw(", \"line\": ").number(line + 1);
  json_.raw(", \"comment\": ").stringOrNull(!d.comment.empty(), d.comment);
  json_.raw(", \"value\": ").stringOrNull(!d.value.empty(), d.value);
  json_.raw(", \"documented\": ").boolean(coverage::isDocumented(kind, d));
  // The id the file's page gives it: ids of one kind depend only on those of that kind before
  // them on the page, which come in the same order here as there.
  json_.raw(", \"anchor\": ");
  if (current_.page && settings_.pages[model::indexOf(kind)]) {
    // One buffer serves all declarations, so the last id is cleared first.
    anchor_.clear();
    anchors_.append(kind, d.name, anchor_);
    json_.string(anchor_);
  } else {
    json_.raw("null");
  }
  json_.raw("}");
}

void ScanJson::directiveMet(std::string_view includer, std::string_view included, Include what,
                            std::size_t line) {
  coverage_.includeMet(includer, included, what);
#ifdef TARSEL_HAVE_GRAPH
  graph_->includeMet(includer, included, what);
#endif
  if (what == Include::Read) {
    std::string identity = disk_.fileIdentity(included).value_or(std::string(included));
    // Must come before identity is moved from on the next line. Claiming it at the directive makes
    // the first path the one met first, not the one placed first.
    firstPathOf_.try_emplace(identity, included);
    read_[std::string(included)].identity = std::move(identity);
  }
  // filePlaced gets a node and no path, so a file not found must be placed before the next such
  // directive overwrites this.
  if (what == Include::NotFound) lastNotFound_ = included;
  // The included path is the includer's folder followed by the name as written.
  const std::string_view written = included.substr(platform::folderPart(includer).size());
  // json_ is still inside the `declarations` array, so the include waits in includes_ until
  // finish.
  includes_.raw(firstInclude_ ? "\n    {" : ",\n    {");
  firstInclude_ = false;
  includes_.key("from").string(includer);
  includes_.raw(", ").key("line").number(line + 1);
  includes_.raw(", ").key("written").string(written);
  includes_.raw(", ").key("path").string(included);
  includes_.raw(", ").key("result").string(resultName(what)).raw("}");
}

// The file must be the last child of its section, since dropLastChild takes it out at the end; its
// name is copied before that.
void ScanJson::filePlaced(model::ProjectNode fileNode) {
  const model::ProjectNode section = tree_.parent(fileNode);
  const bool header = section == tree_.headerSection();
  File file;
  file.name = tree_.text(fileNode);
  file.header = header;
  if (current_.started) {
    file.path = current_.path;
    file.found = true;
    file.listed = current_.listed;
    file.declarations = current_.declarations;
    file.page = current_.page;
    file.lines = current_.read.lines;
    const platform::LineList title = site::titleLines(disk_, file.path);
    // Drops the two leading characters; substr throws on a shorter line, so titleLines must give
    // at least two.
    for (std::size_t i = 0; i < title.size(); ++i) file.title.emplace_back(title[i].substr(2));
    const auto first = firstPathOf_.find(current_.read.identity);
    // If `a/x.h` and `b/x.h` share an identity and `a/x.h` was met first, `b/x.h` gets `a/x.h`
    // here, while `a/x.h` itself stays empty and is written as null.
    if (first != firstPathOf_.end() && first->second != file.path) file.sameAs = first->second;
  } else {
    // Only an include that was not found is placed without being read.
    file.path = lastNotFound_;
    file.page = site::hasFilePage(mainFolder_, file.name, disk_, room_);
    // fileStarted did not run for this file, so its shadow node is added here.
    shadowTree_.addChild(header ? shadowTree_.headerSection() : shadowTree_.codeSection(),
                         file.name);
  }
  (header ? headers_ : code_).push_back(std::move(file));
  // Without this reset, an include not found next would still see `started` set and take this
  // file's path and counts.
  current_ = Current{};
  // Its lines are out: the scan's tree lets the file go, as the text report does.
  tree_.dropLastChild(section);
}

void ScanJson::writeFile(JsonStream& json, const File& file) {
  json.raw("{").key("path").string(file.path);
  // The argument is worked out even when null is written, so the condition is repeated to avoid
  // asking the disk about a file not found.
  json.raw(", ")
      .key("disk_path")
      .stringOrNull(file.found, file.found ? disk_.foundPath(file.path) : std::string());
  json.raw(", ").key("name").string(file.name);
  json.raw(", ").key("section").string(file.header ? "header" : "code");
  json.raw(", ").key("found").boolean(file.found);
  json.raw(", ").key("lines").number(file.lines);
  json.raw(", ").key("title").raw("[");
  for (std::size_t i = 0; i < file.title.size(); ++i)
    json.raw(i == 0 ? "" : ", ").string(file.title[i]);
  json.raw("]");
  json.raw(", ").key("page").stringOrNull(file.page, site::filePageName(file.name));
  json.raw(", ").key("declarations").number(file.declarations);
  json.raw(", ").key("same_file_as").stringOrNull(!file.sameAs.empty(), file.sameAs);
  json.raw("}");
}

void ScanJson::writeProject(const scan::ScanState& state, std::string_view projectName) {
  json_.raw(",\n  ").key("project").raw("{\n    ").key("name").string(projectName);
  json_.raw(",\n    ").key("main").string(settings_.mainFile);
  json_.raw(",\n    ").key("folder").string(mainFolder_);
  json_.raw(",\n    ").key("wdl").raw("{").key("path").string(scan::wdlPathFor(settings_.mainFile));
  json_.raw(", ").key("read").boolean(wdlRead_).raw("}");
  json_.raw(",\n    ").key("search_folders").raw("[");
  for (std::size_t i = 0; i < state.searchFolders.size(); ++i)
    json_.raw(i == 0 ? "" : ", ").string(state.searchFolders[i]);
  json_.raw("]");
  json_.raw(",\n    ").key("settings").raw("{").key("wdl").boolean(settings_.wdl);
  json_.raw(", ").key("ignore_header_functions").boolean(settings_.ignoreHeaderFunctions);
  json_.raw(", ").key("pages");
  writeKinds(json_, settings_.pages);
  json_.raw(", ").key("coverage_kinds");
  writeKinds(json_, settings_.coverageKinds);
  json_.raw("}\n  }");
}

void ScanJson::writeCycles() {
  json_.raw(",\n  ").key("cycles");
#ifdef TARSEL_HAVE_GRAPH
  const graph::IncludeGraph graph = graph_->finish(shadowTree_);
  json_.raw("[");
  for (std::size_t c = 0; c < graph.cycles.size(); ++c) {
    json_.raw(c == 0 ? "\n    [" : ",\n    [");
    // A cycle holds indexes into graph.nodes: {0, 2} is written as the names of nodes 0 and 2.
    for (std::size_t i = 0; i < graph.cycles[c].size(); ++i)
      json_.raw(i == 0 ? "" : ", ").string(graph.nodes[graph.cycles[c][i]].name);
    json_.raw("]");
  }
  json_.raw(graph.cycles.empty() ? "]" : "\n  ]");
#else
  // null says that cycles were not looked for; `[]` in the other branch says there are none.
  json_.raw("null");  // the include graph is not built here
#endif
}

void ScanJson::writeCounts(const scan::ScanState& state) {
  json_.raw(",\n  ").key("counts").raw("{");
  // The comma test compares addresses, so the loop must take each entry by reference; a copy would
  // never match the first.
  for (const ScanCount& count : kScanCounts)
    json_.raw(&count == &kScanCounts.front() ? "" : ", ")
        .key(count.key)
        .number(static_cast<std::uint64_t>(state.statistics.*count.field));
  json_.raw("}");
}

void ScanJson::writeCoverage() {
  const coverage::CoverageResult result = coverage_.result();
  // The fields of a tally as the coverage report's JSON names them.
  const auto tally = [&](const coverage::Tally& t) {
    // Writes members without braces, so that the total's figures can stand beside `kinds` in one
    // object.
    json_.key("documented").number(static_cast<std::uint64_t>(t.documented));
    json_.raw(", ").key("total").number(static_cast<std::uint64_t>(t.total));
    // Cut off at hundredths, as the report says it, and written as the library writes numbers.
    json_.raw(", ").key("percent");
    // Two of three documented gives 6666 hundredths and so 66.66, where rounding would give 66.67.
    // A whole figure keeps its decimal, as in 100.0.
    json_.raw(nlohmann::json(static_cast<double>(t.hundredths()) / 100.0).dump());
  };
  json_.raw(",\n  ").key("coverage").raw("{");
  tally(result.total);
  json_.raw(", ").key("kinds").raw("{");
  bool first = true;
  for (model::DeclarationKind kind : model::kAllDeclarationKinds) {
    // A kind not counted is left out, not written with zeros.
    if (!result.counted[model::indexOf(kind)]) continue;
    json_.raw(first ? "" : ", ").key(model::kindName(kind)).raw("{");
    tally(result.kinds[model::indexOf(kind)]);
    json_.raw("}");
    first = false;
  }
  json_.raw("}}");
}

void ScanJson::finish(const scan::ScanState& state, std::string_view projectName) {
  // An empty array closes right after its bracket, a filled one on a line of its own.
  json_.raw(firstDeclaration_ ? "]" : "\n  ]");
  writeProject(state, projectName);
  json_.raw(",\n  ").key("files").raw("[");
  bool first = true;
  // Both lists go into one array with one `first`, so the comma is right even when there are no
  // header files.
  for (const std::vector<File>* section : {&headers_, &code_})
    for (const File& file : *section) {
      json_.raw(first ? "\n    " : ",\n    ");
      writeFile(json_, file);
      first = false;
    }
  json_.raw(first ? "]" : "\n  ]");
  // The entries carry their own separators, so the text goes in raw.
  json_.raw(",\n  ").key("includes").raw("[").raw(includes_.text());
  json_.raw(firstInclude_ ? "]" : "\n  ]");
  writeCycles();
  writeCounts(state);
  writeCoverage();
  json_.raw("\n}\n");
  json_.flush();
}

}  // namespace tarsel::cli
