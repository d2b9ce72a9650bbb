// `tarseldoc scan --format json`: the project as data for other tools, schema 1
// (docs/json.md, docs/scan-model.schema.json). Written while the scan runs: each declaration as
// soon as it is found, each file taken out of the tree once placed, so that a project of
// hundreds of thousands of declarations is never held whole; the files, includes, cycles, counts
// and coverage, which are small, follow when the scan is done.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli/json_stream.h"
#include "coverage/coverage_collector.h"
#include "model/project_tree.h"
#include "platform/disk.h"
#include "scan/placed_files.h"
#include "scan/scan_observer.h"
#include "scan/scan_state.h"
#include "search/anchors.h"

#ifdef TARSEL_HAVE_GRAPH
#include "graph/include_graph.h"
#endif

namespace tarsel::cli {

// The version of the layout: fields are added within it, never renamed or removed.
inline constexpr int kScanModelSchema = 1;

// The settings the model reports and follows.
struct ScanModelSettings {
  std::string mainFile;
  bool wdl = true;
  bool ignoreHeaderFunctions = true;
  std::array<bool, model::kDeclarationKindCount> pages{};  // the kinds the file pages show
  coverage::KindSet coverageKinds = coverage::kEveryKind;
};

class ScanJson : public scan::ScanObserver, public scan::PlacedFiles {
 public:
  // Writes the opening of the document to `out` at once. `tree` is the tree the scan fills,
  // `disk` the one it reads through.
  ScanJson(std::ostream& out, model::ProjectTree& tree, platform::Disk& disk,
           ScanModelSettings settings);
  ~ScanJson() override;

  void fileRead(std::string_view path, std::size_t lines) override;
  void fileStarted(std::string_view path, model::ProjectNode fileNode) override;
  void declarationFound(model::DeclarationKind kind, std::size_t line,
                        const scan::Declaration& declaration) override;
  void directiveMet(std::string_view includer, std::string_view included, Include what,
                    std::size_t line) override;
  void filePlaced(model::ProjectNode fileNode) override;

  // Writes the rest of the document once the scan is done.
  void finish(const scan::ScanState& state, std::string_view projectName);

 private:
  struct File;
  void writeFile(JsonStream& json, const File& file);
  void writeProject(const scan::ScanState& state, std::string_view projectName);
  void writeCycles();
  void writeCounts(const scan::ScanState& state);
  void writeCoverage();

  JsonStream json_;
  model::ProjectTree& tree_;
  platform::Disk& disk_;
  ScanModelSettings settings_;
  std::string mainFolder_;
  coverage::CoverageCollector coverage_;

  // What is known of each file read and not yet placed, by path: its lines and its identity on
  // the disk, asked once.
  struct Read {
    std::size_t lines = 0;
    std::string identity;
  };
  // The file whose declarations come now.
  struct Current {
    std::string path;
    std::string pathJson;  // the path as a JSON value, written with each of its declarations
    bool started = false;  // fileStarted was told for the file being placed
    bool listed = false;   // its declarations are listed (coverage counts them here)
    bool page = false;
    std::uint64_t declarations = 0;
    Read read;
  } current_;
  bool firstDeclaration_ = true;
  search::PageAnchors anchors_;
  std::string anchor_, room_;

  std::unordered_map<std::string, Read> read_;
  // The first path of each real file, for the files met again under another one.
  std::unordered_map<std::string, std::string> firstPathOf_;
  std::string lastNotFound_;  // the path of the include not found last
  bool wdlRead_ = false;

  // The files placed, kept small: the headers and the code files apart, each in the order placed.
  std::vector<File> headers_, code_;
  // The includes, as their JSON lines, in the order met.
  JsonStream includes_;
  bool firstInclude_ = true;

  // The files alone, in the tree's shape, for what needs the tree after the scan (the include
  // graph orders its files by it) once the scan's own tree has let them go.
  model::ProjectTree shadowTree_;
#ifdef TARSEL_HAVE_GRAPH
  std::unique_ptr<graph::GraphBuilder> graph_;
#endif
};

}  // namespace tarsel::cli
