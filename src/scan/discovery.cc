#include "scan/discovery.h"

#include <algorithm>
#include <memory>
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

bool fileinlist(const ScanState& state, const KnownFiles::Key& path) {
  return state.knownFiles.contains(path);
}

std::optional<IncludeDirective> nextInclude(std::string_view text, std::size_t from) {
  const std::size_t directive = platform::findText(text, "#include", from);
  if (directive == std::string_view::npos) return std::nullopt;
  const std::size_t open = text.find_first_of("<\"", directive);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = text.find_first_of(">\"", open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return IncludeDirective{text.substr(open + 1, close - open - 1), close + 1, directive};
}

namespace {

// What one reading of a file gave discovery: its directives, and its declarations cut into the
// tree's store. With reuse on it is kept, so that the file met again under another path, and
// unchanged since, is neither read nor cut again.
struct FileTake {
  std::optional<platform::FileStamp> stamp;  // as it was just before the reading
  std::size_t lines = 0;
  std::vector<std::string> directives;        // the included names, as written, in order
  std::vector<std::uint32_t> directiveLines;  // the line of each, from 0
  std::vector<CutDeclaration> declarations;
  bool cut = false;  // declarations are only cut from files that get a node
};

bool getsNode(std::string_view path) {
  const std::string_view ext = platform::extension(path);
  return ext == ".c" || ext == ".h";
}

// The line breaks of `text` from `from` up to `to`: the joined lines end each in CR LF.
std::size_t breaksBetween(std::string_view text, std::size_t from, std::size_t to) {
  return static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                             text.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
}

FileTake takeFrom(ScanContext& ctx, std::string_view path, const platform::LineList& lines) {
  FileTake take;
  take.lines = lines.size();
  const std::string_view text = lines.text();
  std::size_t counted = 0, line = 0;
  for (auto d = nextInclude(text, 0); d; d = nextInclude(text, d->resume)) {
    take.directives.emplace_back(d->name);
    line += breaksBetween(text, counted, d->at);
    counted = d->at;
    take.directiveLines.push_back(static_cast<std::uint32_t>(line));
  }
  if (getsNode(path)) {
    take.declarations = cutDeclarations(ctx.tree, lines);
    take.cut = true;
  }
  return take;
}

// One file whose directives are being followed. The recursion of "follow a new file's directives
// at once, then place it" becomes a stack of these. A file read for the first time is followed
// in its lines; one met again is followed in a take, which a later meeting may reuse.
struct Frame {
  // Its path is the folder part of the path of the frame below, this long, and then its file
  // name: only the path of the frame on top is held whole.
  std::size_t folderLength;
  std::string fileName;
  KnownFiles::Id known;                  // its entry among the known files, if it has one
  platform::LineList lines;              // without a take
  std::shared_ptr<const FileTake> take;  // or with it
  std::size_t at = 0;                    // where the next directive is looked for, or its index
  bool childPending = false;             // the file on the frame above is placed when it is done
  // The line of the directive returned last (from 0), and how far the text's line breaks have
  // been counted for it; counted only for a listener, which alone is told the lines.
  std::size_t line = 0;
  std::size_t counted = 0;

  std::optional<std::string_view> nextDirective(bool countLines) {
    if (take) {
      if (at == take->directives.size()) return std::nullopt;
      line = take->directiveLines[at];
      return take->directives[at++];
    }
    const auto directive = nextInclude(lines.text(), at);
    if (!directive) return std::nullopt;
    if (countLines) {
      line += breaksBetween(lines.text(), counted, directive->at);
      counted = directive->at;
    }
    at = directive->resume;
    return directive->name;
  }
};

// The node, the count and the declarations of an included file, placed once everything it brings
// in has been placed. `frame` is null when the file was not found.
void placeIncludedFile(ScanContext& ctx, std::string_view path, const Frame* frame) {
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
  if (frame) {
    if (frame->take)
      placeDeclarations(ctx, path, frame->take->declarations, node);
    else
      extractDeclarations(ctx, path, frame->lines, node);
  }
  if (ctx.placedFiles) ctx.placedFiles->filePlaced(node);
}

// What discovery knows of one file (one identity) during a scan.
struct FileRecord {
  int reads = 0;                         // under how many paths it was taken in
  std::shared_ptr<const FileTake> take;  // from its second reading on, when reuse is on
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
  if (ctx.observer) ctx.observer->fileRead(path, lines.size());
  extractIncludes(ctx, path, std::move(lines));
}

void extractIncludes(ScanContext& ctx, std::string_view path, platform::LineList lines) {
  std::unordered_map<std::string, FileRecord> files;
  files[ctx.disk.fileIdentity(path).value_or(std::string(path))].reads = 1;
  std::vector<Frame> stack;
  // The path of the file on top of the stack. Paths grow long: holding only one spares the room
  // of all the others, and with it the system's first touches of fresh memory.
  std::string top(path);
  const auto newFrame = [](std::string_view path, KnownFiles::Id known) {
    const std::size_t folderLength = platform::folderPart(path).size();
    return Frame{
        folderLength, std::string(path.substr(folderLength)), known, {}, nullptr, 0, false, 0, 0};
  };
  stack.push_back(newFrame(path, KnownFiles::kNoIncluder));
  stack.back().lines = std::move(lines);
  std::string fullPath;     // its room is used again for every directive: paths grow long
  bool folderTold = false;  // whether the disk knows the folder of the file on top
  while (!stack.empty()) {
    stopIfCancelled(ctx.progress);
    Frame& frame = stack.back();
    const std::optional<std::string_view> name = frame.nextDirective(ctx.observer != nullptr);
    if (!name) {
      Frame done = std::move(stack.back());
      stack.pop_back();
      folderTold = false;
      if (!stack.empty() && stack.back().childPending) {
        stack.back().childPending = false;
        placeIncludedFile(ctx, top, &done);
      }
      if (!stack.empty()) {  // the path below begins with its folder
        top.resize(stack.back().folderLength);
        top += stack.back().fileName;
      }
      continue;
    }
    const std::string_view framePath = top;
    fullPath.assign(framePath.substr(0, frame.folderLength));
    fullPath += *name;
    using Include = ScanObserver::Include;
    const KnownFiles::Key key = KnownFiles::keyOf(fullPath);
    if (fileinlist(ctx.state, key)) {
      if (ctx.observer)
        ctx.observer->directiveMet(framePath, fullPath, Include::AlreadyMet, frame.line);
      continue;
    }
    const KnownFiles::Id known = ctx.state.knownFiles.append(frame.known, *name, key);
    if (!folderTold) ctx.disk.willAskIn(platform::folderPart(framePath));
    folderTold = true;
    if (std::optional<platform::FileStamp> stamp = ctx.disk.fileStamp(fullPath)) {
      FileRecord& file = files[stamp->identity];
      if (file.reads >= kMaxReadsOfOneFile) {
        if (file.reads++ == kMaxReadsOfOneFile)
          ctx.prompts.inform(fullPath + " is not read again: the same file has already been read " +
                             std::to_string(kMaxReadsOfOneFile) +
                             " times under other names. Check its #include directives for a loop.");
        if (ctx.observer)
          ctx.observer->directiveMet(framePath, fullPath, Include::NotReadAgain, frame.line);
        continue;
      }
      const bool metBefore = file.reads++ > 0;
      if (ctx.observer) ctx.observer->directiveMet(framePath, fullPath, Include::Read, frame.line);
      Frame child = newFrame(fullPath, known);
      if (ctx.reuseFiles && file.take && file.take->stamp &&
          stamp->sameUnchanged(*file.take->stamp) && (file.take->cut || !getsNode(fullPath))) {
        child.take = file.take;  // met before under another path, and unchanged since
      } else {
        child.lines = ctx.disk.readLines(fullPath);
        // Most files are met once: only one met again is worth keeping a take of.
        if (ctx.reuseFiles && metBefore) {
          FileTake take = takeFrom(ctx, fullPath, child.lines);
          take.stamp = std::move(stamp);
          child.take = file.take = std::make_shared<const FileTake>(std::move(take));
          child.lines = {};
        }
      }
      const auto lineCount =
          static_cast<std::int64_t>(child.take ? child.take->lines : child.lines.size());
      raise(ctx.state.statistics.lines, lineCount);
      if (ctx.observer) ctx.observer->fileRead(fullPath, static_cast<std::size_t>(lineCount));
      if (ctx.progress) ctx.progress->step(fullPath, lineCount);
      frame.childPending = true;
      top = fullPath;  // from here on, framePath may have moved
      stack.push_back(std::move(child));
      folderTold = false;
    } else {
      if (ctx.observer)
        ctx.observer->directiveMet(framePath, fullPath, Include::NotFound, frame.line);
      ctx.prompts.inform(fullPath + " was not found! The file will be added anyway!");
      placeIncludedFile(ctx, fullPath, nullptr);
    }
  }
}

}  // namespace tarsel::scan
