// What the editor asks about a project, gathered while the scan runs: every file with its
// declarations, each file once however many paths lead to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/declaration_kind.h"
#include "platform/disk.h"
#include "scan/scan_observer.h"

namespace tarsel::lsp {

struct IndexedDeclaration {
  model::DeclarationKind kind;
  std::uint32_t line;  // from 0
  std::string name;    // without the blanks around it
  std::string comment;
  std::size_t file;  // in ProjectIndex::files()
};

struct IndexedFile {
  std::string path;      // as the scan spelled it first
  std::string identity;  // the disk's, the same for every spelling
};

class ProjectIndex : public scan::ScanObserver {
 public:
  explicit ProjectIndex(platform::Disk& disk) : disk_(disk) {}

  void fileStarted(std::string_view path, model::ProjectNode fileNode) override;
  void declarationFound(model::DeclarationKind kind, std::size_t line,
                        const scan::Declaration& declaration) override;

  const std::vector<IndexedFile>& files() const { return files_; }
  const std::vector<IndexedDeclaration>& declarations() const { return declarations_; }
  // The declarations of that name, in the order the scan met them.
  std::vector<const IndexedDeclaration*> named(std::string_view name) const;

 private:
  static constexpr std::size_t kSkipped = SIZE_MAX;
  platform::Disk& disk_;
  std::vector<IndexedFile> files_;
  std::unordered_map<std::string, std::size_t> fileByIdentity_;
  std::vector<IndexedDeclaration> declarations_;
  std::unordered_multimap<std::string, std::size_t> byName_;
  std::size_t current_ = kSkipped;  // the file whose declarations come in
};

}  // namespace tarsel::lsp
