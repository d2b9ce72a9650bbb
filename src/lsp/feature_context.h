// What every feature answers from: the texts, the projects and the position encoding agreed
// with the editor, with the conversions between the files' bytes and the editor's places.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "lsp/documents.h"
#include "lsp/project_index.h"
#include "lsp/projects.h"
#include "lsp/protocol.h"
#include "lsp/script_text.h"

namespace tarsel::lsp {

// A place the editor asks about, in the file's bytes; the text is held for the request.
struct Asked {
  std::string path;
  TextSnapshot text;
  std::size_t line = 0, byte = 0;
  std::string_view lineText() const { return text->lines[line]; }
};

class FeatureContext {
 public:
  FeatureContext(Documents& documents, Projects& projects, const Server& server)
      : documents(documents), projects(projects), server_(server) {}

  Documents& documents;
  Projects& projects;

  // The place asked about, when its file has text and the line is in it; a position before the
  // start is refused with -32602.
  std::optional<Asked> asked(const protocol::PositionParams& params);
  bool exists(const std::string& path) { return documents.disk().isFile(path); }
  // Between two places of the file's bytes, in the editor's columns.
  protocol::Range range(const std::string& path, BytePlace start, BytePlace end);
  protocol::Location location(const std::string& path, BytePlace start, BytePlace end);
  // Where the declaration's name stands.
  protocol::Location nameLocation(const IndexedDeclaration& d, const ScannedProject& project);
  // The declaration as hover and completion show it: its kind and name, its line, its comment,
  // and where it is.
  std::string declarationText(const IndexedDeclaration& d, ScannedProject& project);

 private:
  const Server& server_;
};

}  // namespace tarsel::lsp
