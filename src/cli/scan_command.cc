#include "cli/scan_command.h"

#include <cstring>
#include <ostream>
#include <sstream>

#include "cli/cli.h"
#include "cli/project_options.h"
#include "scan/scan_project.h"

namespace tarsel::cli {

int scanForCommand(bool takeWdl, model::ProjectTree& tree, scan::ScanState& state,
                   model::DocumentationSettings& settings, std::ostream& err, platform::Disk& disk,
                   scan::ScanObserver* observer) {
  StreamPrompts prompts(err, takeWdl);
  scan::ScanContext ctx{tree, state, settings, prompts, disk, observer};
  try {
    if (scan::scanProject(ctx) == scan::ScanOutcome::Refused) {
      // The window's message names no file; on the command line say which and why.
      err << "tarseldoc: the main file \"" << settings.mainFile << "\" "
          << (disk.isFolder(settings.mainFile) ? "is a folder" : "does not exist") << '\n';
      return kFailed;
    }
  } catch (const platform::FileError& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  return kOk;
}

std::string formatScan(const model::ProjectTree& tree, const scan::ScanState& state) {
  std::ostringstream out;
  writeScan(out, tree, state);
  return std::move(out).str();
}

namespace {

// Collects the report in a fixed buffer and hands it to the stream a piece at a time: the tree of
// a large project makes a report of many megabytes, which need never be held whole.
class PieceWriter {
 public:
  explicit PieceWriter(std::ostream& stream) : stream_(stream) { buffer_.resize(kPiece); }
  ~PieceWriter() { flush(); }
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  void put(std::string_view text) {
    if (used_ + text.size() > kPiece) {
      flush();
      if (text.size() > kPiece) {
        stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
      }
    }
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }
  // One line of the tree: the indent of its level, its text and a line break.
  void putLine(std::size_t indent, std::string_view text) {
    if (used_ + indent + text.size() + 1 > kPiece) {
      flush();
      if (indent + text.size() + 1 > kPiece) {
        put(std::string(indent, ' '));
        put(text);
        put("\n");
        return;
      }
    }
    char* out = buffer_.data() + used_;
    std::memset(out, ' ', indent);
    std::memcpy(out + indent, text.data(), text.size());
    out[indent + text.size()] = '\n';
    used_ += indent + text.size() + 1;
  }
  void flush() {
    if (used_ > 0) stream_.write(buffer_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  std::ostream& stream_;
  std::string buffer_;
  std::size_t used_ = 0;
};

}  // namespace

void writeScan(std::ostream& stream, const model::ProjectTree& tree, const scan::ScanState& state) {
  PieceWriter writer(stream);
  tree.forEachInFlatOrder([&](int level, std::string_view text) {
    writer.putLine(static_cast<std::size_t>(level) * 2, text);
  });
  std::string out;
  out += '\n';
  const scan::ScanStatistics& s = state.statistics;
  const std::pair<const char*, std::int32_t> counts[] = {{"Header files", s.headerFiles},
                                                         {"Code files", s.codeFiles},
                                                         {"Functions", s.functions},
                                                         {"Actions", s.actions},
                                                         {"Panels", s.panels},
                                                         {"Variables", s.variables},
                                                         {"Strings", s.strings},
                                                         {"Texts", s.texts},
                                                         {"Views", s.views},
                                                         {"Lines", s.lines}};
  for (const auto& [caption, value] : counts) {
    out += caption;
    out += ": ";
    out += std::to_string(value);
    out += '\n';
  }
  for (const std::string& folder : state.searchFolders) {
    out += "Search folder: ";
    out += folder;
    out += '\n';
  }
  writer.put(out);
}

int runScan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            platform::Disk& disk) {
  CLI::App app;
  ProjectOptions project(app, ProjectOptions::kScan);
  if (auto code = parseCommandLine(app, args, out, err)) return *code;
  if (auto code = project.settle("scan", err, disk)) return *code;
  const project::ProjectSettings& values = project.settings().values;
  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  settings.mainFile = values.main;
  settings.ignoreHeaderFunctions = values.ignoreHeaderFunctions;
  if (int code = scanForCommand(values.wdl, tree, state, settings, err, disk)) return code;
  writeScan(out, tree, state);
  out << std::flush;
  return kOk;
}

}  // namespace tarsel::cli
