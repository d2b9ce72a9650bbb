// What the editor asks about a project, gathered while the scan runs: every file with its
// declarations, each file once however many paths lead to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "coverage/documented.h"
#include "model/declaration_kind.h"
#include "platform/disk.h"
#include "platform/text_store.h"
#include "scan/scan_observer.h"

namespace tarsel::lsp {

// Its texts live in the index's store, as long as the index.
struct IndexedDeclaration {
  model::DeclarationKind kind;
  coverage::Missing missing;  // why coverage counts it as undocumented, if it does
  std::uint32_t line;         // from 0
  std::uint32_t file;         // in ProjectIndex::files()
  std::string_view name;      // as code writes it: an array's without its brackets
  std::string_view shown;     // as the pages show it, without the blanks around it
  std::string_view comment;
};

// An #include that closes a cycle: the includer's directive leads back to a file that the
// chain from the main script to the includer passes through.
struct IncludeCycle {
  std::string includer;  // identities, as the disk gives them
  std::string included;
  std::vector<std::string> chain;  // the paths from `included` to `includer`, and `included` again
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
  void includeMet(std::string_view includer, std::string_view included, Include what) override;

  const std::vector<IndexedFile>& files() const { return files_; }
  const std::deque<IndexedDeclaration>& declarations() const { return declarations_; }
  // The declarations of that name, in the order the scan met them.
  std::vector<const IndexedDeclaration*> named(std::string_view name) const;
  // Puts the names in order once the scan has ended, so that the first question does not wait
  // for it; named() does it itself when it was not done.
  void sortNames() const;
  // The cycles of includes, each found once, at the directive the scan's order meets last;
  // looked for on the first call. `main` is the main script's path.
  const std::vector<IncludeCycle>& cycles(std::string_view main);

 private:
  static constexpr std::size_t kSkipped = SIZE_MAX;
  platform::Disk& disk_;
  std::vector<IndexedFile> files_;
  std::unordered_map<std::string, std::size_t> fileByIdentity_;
  // A big project declares hundreds of thousands of names: each costs its bytes in the store and
  // a few words here, not an allocation of its own. A deque grows without copying what it holds.
  std::deque<IndexedDeclaration> declarations_;
  // The declarations by the hash of their names, sorted on the first question: a scan that
  // looked each name up as it came would pay a few misses of the cache for every declaration.
  struct Hashed {
    std::size_t hash;
    std::uint32_t declaration;
    friend auto operator<=>(const Hashed&, const Hashed&) = default;
  };
  mutable std::vector<Hashed> byName_;
  mutable std::size_t sortedNames_ = 0;  // how many of byName_ are in order
  platform::TextStore texts_;            // the declarations' names and comments
  std::size_t current_ = kSkipped;       // the file whose declarations come in
  // Every directive that led to a file, by path as the scan spelled it, in the scan's order.
  std::vector<std::pair<std::string, std::string>> includes_;
  std::optional<std::vector<IncludeCycle>> cycles_;
};

}  // namespace tarsel::lsp
