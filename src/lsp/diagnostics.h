// The diagnostics of the open buffers: includes that are not found, the directive that closes a
// cycle of includes, and hints on declarations that coverage counts as undocumented. Each
// buffer's are worked out again only when its text or the include graph changed since, and sent
// only when they differ from what the editor has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lsp/feature_context.h"
#include "lsp/protocol.h"

namespace tarsel::lsp {

class Diagnostics {
 public:
  Diagnostics(FeatureContext& context, Server& server) : c_(context), server_(server) {}

  // Sends what changed for every open buffer. The include graph comes from a scan: when there is
  // none yet, the rest is sent at once, and the cycles once the scan has found them.
  void publish();
  // The buffer was closed: the editor's list of its diagnostics is emptied.
  void closed(const std::string& uri);

 private:
  static constexpr std::size_t kNoGraph = SIZE_MAX;
  // A buffer's diagnostics in their three parts, kept apart so that the cycles found by a later
  // scan join the rest without working it out again.
  struct Parts {
    std::vector<protocol::Diagnostic> missing, cycle, undocumented;
    std::size_t cycles = kNoGraph;  // how many cycles were found; kNoGraph: none looked for yet
    std::vector<protocol::Diagnostic> all() const;
  };
  struct Kept {
    std::uint64_t revision = 0;            // of the buffer's text they were worked out from
    std::uint64_t includesGeneration = 0;  // of the include graph and the files that exist
    Parts parts;
    std::vector<protocol::Diagnostic> sent;
    bool published = false;
  };

  Parts partsOf(const Buffer& buffer, bool scan);
  // kNoGraph when there was no include graph without a scan and `scan` is false.
  std::size_t addCycles(const Buffer& buffer, const FileText& text, bool scan,
                        std::vector<protocol::Diagnostic>& out);
  void send(const std::string& uri, Kept& kept);

  FeatureContext& c_;
  Server& server_;
  std::map<std::string, Kept> kept_;  // by URI
};

}  // namespace tarsel::lsp
