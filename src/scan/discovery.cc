#include "scan/discovery.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/path.h"
#include "platform/text.h"
#include "scan/extract.h"

namespace tarsel::scan {

bool fileinlist(const ScanState& state, std::string_view path) {
  return state.knownFiles.contains(path);
}

std::optional<IncludeDirective> nextInclude(std::string_view text, std::size_t from) {
  const std::size_t directive = platform::findText(text, "#include", from);
  if (directive == std::string_view::npos) return std::nullopt;
  const std::size_t open = text.find_first_of("<\"", directive);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = text.find_first_of(">\"", open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return IncludeDirective{text.substr(open + 1, close - open - 1), close + 1};
}

namespace {

// The node, the count and the declarations of an included file, placed once everything it brings
// in has been placed. `lines` is null when the file was not found.
void placeIncludedFile(ScanContext& ctx, std::string_view path, const platform::LineList* lines) {
  const std::string_view ext = platform::extension(path);
  model::ProjectNode section;
  if (ext == ".c") {
    section = ctx.tree.codeSection();
    raise(ctx.state.statistics.codeFiles);
  } else if (ext == ".h") {
    section = ctx.tree.headerSection();
    raise(ctx.state.statistics.headerFiles);
  } else {
    return;  // followed and counted in lines, but no node
  }
  const model::ProjectNode node = ctx.tree.addFileNode(section, platform::fileNamePart(path));
  if (lines) extractDeclarations(ctx, path, *lines, node);
}

// One file whose directives are being followed. The recursion of "follow a new file's directives
// at once, then place it" becomes a stack of these.
struct Frame {
  std::string path;
  platform::LineList lines;
  std::size_t at = 0;
  bool childPending = false;  // the file on the frame above is placed when it is done
};

// Different names of one file are different files to discovery, so a file that includes itself
// under two growing names (.\self.h and ./self.h) would be met under ever more new paths,
// twice as many at each step. One file is read at most this often; that is more than the
// longest single chain of grown names that a path on this system can hold.
constexpr int kMaxReadsOfOneFile = 4096;

}  // namespace

void extractIncludes(ScanContext& ctx, std::string_view path) {
  platform::LineList lines = ctx.disk.readLines(path);
  raise(ctx.state.statistics.lines, static_cast<std::int64_t>(lines.size()));
  extractIncludes(ctx, path, std::move(lines));
}

void extractIncludes(ScanContext& ctx, std::string_view path, platform::LineList lines) {
  std::unordered_map<std::string, int> readsOfFile;
  readsOfFile[ctx.disk.fileIdentity(path).value_or(std::string(path))] = 1;
  std::vector<Frame> stack;
  stack.push_back(Frame{std::string(path), std::move(lines), 0, false});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const auto directive = nextInclude(frame.lines.text(), frame.at);
    if (!directive) {
      Frame done = std::move(stack.back());
      stack.pop_back();
      if (!stack.empty() && stack.back().childPending) {
        stack.back().childPending = false;
        placeIncludedFile(ctx, done.path, &done.lines);
      }
      continue;
    }
    frame.at = directive->resume;
    std::string fullPath(platform::folderPart(frame.path));
    fullPath += directive->name;
    using Include = ScanObserver::Include;
    if (fileinlist(ctx.state, fullPath)) {
      if (ctx.observer) ctx.observer->includeMet(frame.path, fullPath, Include::AlreadyMet);
      continue;
    }
    ctx.state.knownFiles.append(fullPath);
    if (const std::optional<std::string> identity = ctx.disk.fileIdentity(fullPath)) {
      int& reads = readsOfFile[*identity];
      if (reads >= kMaxReadsOfOneFile) {
        if (reads++ == kMaxReadsOfOneFile)
          ctx.prompts.inform(fullPath + " is not read again: the same file has already been read " +
                             std::to_string(kMaxReadsOfOneFile) +
                             " times under other names. Check its #include directives for a loop.");
        if (ctx.observer) ctx.observer->includeMet(frame.path, fullPath, Include::NotReadAgain);
        continue;
      }
      ++reads;
      if (ctx.observer) ctx.observer->includeMet(frame.path, fullPath, Include::Read);
      platform::LineList childLines = ctx.disk.readLines(fullPath);
      raise(ctx.state.statistics.lines, static_cast<std::int64_t>(childLines.size()));
      frame.childPending = true;
      stack.push_back(Frame{std::move(fullPath), std::move(childLines), 0, false});
    } else {
      if (ctx.observer) ctx.observer->includeMet(frame.path, fullPath, Include::NotFound);
      ctx.prompts.inform(fullPath + " was not found! The file will be added anyway!");
      placeIncludedFile(ctx, fullPath, nullptr);
    }
  }
}

}  // namespace tarsel::scan
