/*
 * Works out the include warnings, cycle notes and documentation hints of the open buffers, and
 * sends the lists that changed. publish makes two passes: the first takes an include graph only if
 * one is there already, the second lets a scan make it and adds the cycles. kept_ holds by URI the
 * parts last worked out and the list last sent; send compares with that list, and closed drops the
 * entry, so a reopened buffer starts afresh.
 */
#include "lsp/diagnostics.h"

#include <algorithm>
#include <optional>

#include "lsp/declaration_text.h"
#include "lsp/line_declarations.h"
#include "platform/path.h"

namespace tarsel::lsp {

using protocol::Severity;

std::vector<protocol::Diagnostic> Diagnostics::Parts::all() const {
  std::vector<protocol::Diagnostic> out = missing;
  out.insert(out.end(), cycle.begin(), cycle.end());
  out.insert(out.end(), undocumented.begin(), undocumented.end());
  return out;
}

void Diagnostics::publish() {
  // Read once, before any scan: if a scan below moves the generation, the next publish works these
  // buffers out again.
  const std::uint64_t generation = c_.projects.includesGeneration();
  std::vector<std::string> graphMissing;
  for (const auto& [uri, buffer] : c_.documents.buffers()) {
    Kept& kept = kept_[uri];
    // A count still at kNoGraph means the cycles were never looked for, so the buffer is tried
    // again even when nothing changed.
    if (kept.revision == buffer.revision && kept.includesGeneration == generation &&
        kept.parts.cycles != kNoGraph)
      continue;  // neither its text nor the include graph changed since
    kept.revision = buffer.revision;
    kept.includesGeneration = generation;
    kept.parts = partsOf(buffer, false);
    send(uri, kept);
    if (kept.parts.cycles == kNoGraph) graphMissing.push_back(uri);
  }
  // Runs after every buffer has had its quick results, so that a slow scan holds none of them
  // back.
  for (const std::string& uri : graphMissing) {
    const Buffer* buffer = c_.documents.buffer(uri);
    const TextSnapshot text = buffer ? c_.documents.text(buffer->path) : nullptr;
    if (!text) continue;
    Kept& kept = kept_[uri];
    // addCycles appends, so the part is emptied first.
    kept.parts.cycle.clear();
    kept.parts.cycles = addCycles(*buffer, *text, true, kept.parts.cycle);
    send(uri, kept);
  }
}

void Diagnostics::closed(const std::string& uri) {
  kept_.erase(uri);
  protocol::publishDiagnostics(server_, uri, {});
}

void Diagnostics::send(const std::string& uri, Kept& kept) {
  std::vector<protocol::Diagnostic> all = kept.parts.all();
  // The first list goes out even when empty; without the published flag it would equal the empty
  // sent list.
  if (kept.published && all == kept.sent) return;  // the editor has them
  kept.published = true;
  kept.sent = std::move(all);
  protocol::publishDiagnostics(server_, uri, kept.sent);
}

Diagnostics::Parts Diagnostics::partsOf(const Buffer& buffer, bool scan) {
  Parts out;
  const TextSnapshot text = c_.documents.text(buffer.path);
  if (!text) {
    // Zero, not kNoGraph: without text there is nothing to look for, and publish must not ask for
    // a scan.
    out.cycles = 0;
    return out;
  }
  for (const IncludeAt& include : includesOf(text->lines)) {
    if (c_.exists(Projects::includedPath(buffer.path, include))) continue;
    out.missing.push_back(
        {c_.range(buffer.path, include.start, include.end), Severity::Warning,
         clientText("\"" + include.name + "\" was not found; looked in " +
                    c_.projects.spelling(std::string(platform::folderPart(buffer.path))))});
  }
  out.cycles = addCycles(buffer, *text, scan, out.cycle);
  const ProjectSetup& setup = c_.projects.setupOf(buffer.path);
  if (!setup.undocumented) return out;
  model::ProjectTree store;
  for (const LineDeclaration& d : declarationsIn(store, buffer.path, text->lines, setup)) {
    if (d.missing == coverage::Missing::Nothing) continue;
    out.undocumented.push_back(
        {c_.range(buffer.path, {d.line, d.start}, {d.line, d.start + d.name.size()}),
         Severity::Hint, clientText(undocumentedMessage(d.kind, d.shown, d.missing))});
  }
  return out;
}

std::size_t Diagnostics::addCycles(const Buffer& buffer, const FileText& text, bool scan,
                                   std::vector<protocol::Diagnostic>& out) {
  ScannedProject* graph = c_.projects.includeGraphOf(buffer.path, scan);
  if (!graph) return kNoGraph;
  ScannedProject& project = *graph;
  OverlayDisk& disk = c_.documents.disk();
  const std::vector<IncludeCycle>& cycles = project.index.cycles(project.setup.main);
  // Files are compared by identity rather than by path, so that different spellings of one file
  // still match.
  const std::optional<std::string> self = disk.fileIdentity(buffer.path);
  // Zero says that the graph was searched and this file closes no cycle; the directives need not
  // be resolved.
  if (!self ||
      std::ranges::none_of(cycles, [&](const IncludeCycle& c) { return c.includer == *self; }))
    return 0;
  std::size_t added = 0;
  for (const IncludeAt& include : includesOf(text.lines)) {
    const std::optional<std::string> target =
        disk.fileIdentity(Projects::includedPath(buffer.path, include));
    if (!target) continue;
    // No break after a match: a directive that closes two cycles gets two diagnostics, each with
    // its own chain.
    for (const IncludeCycle& cycle : cycles) {
      if (cycle.includer != *self || cycle.included != *target) continue;
      std::string chain;
      for (const std::string& path : cycle.chain)
        chain += (chain.empty() ? "" : " → ") + c_.projects.shownPath(path, project.setup);
      out.push_back({c_.range(buffer.path, include.start, include.end), Severity::Information,
                     "this #include closes a cycle: " + chain});
      ++added;
    }
  }
  return added;
}

}  // namespace tarsel::lsp
