// What a scan can tell a listener besides the tree: every file it takes declarations from, each
// declaration with its line, and every #include directive with what became of it. Coverage and
// the include graph are built from these during the one pass of the scan; the tree and the
// counts never depend on whether anyone listens.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "model/declaration_kind.h"
#include "model/project_tree.h"

namespace tarsel::scan {

struct Declaration;

class ScanObserver {
 public:
  virtual ~ScanObserver() = default;

  // A file whose declarations come next: the main file, the .wdl file, or an included ".c" or
  // ".h" file that was read. `path` is spelled as the scan built it; `fileNode` is its tree node.
  virtual void fileStarted(std::string_view path, model::ProjectNode fileNode) {
    (void)path;
    (void)fileNode;
  }
  // A declaration of the file last started; `line` counts from 0.
  virtual void declarationFound(model::DeclarationKind kind, std::size_t line,
                                const Declaration& declaration) {
    (void)kind;
    (void)line;
    (void)declaration;
  }

  // What became of one #include directive.
  enum class Include {
    Read,          // the named file was met for the first time under this path, and read
    AlreadyMet,    // this path was met before in the scan: nothing more was done
    NotFound,      // no file answers to the path; a node is added all the same
    NotReadAgain,  // the file was read too often under other names already
  };
  // A directive of the file at `includer` that names `included` (the includer's folder followed
  // by the name as written). Called in the order discovery meets the directives.
  virtual void includeMet(std::string_view includer, std::string_view included, Include what) {
    (void)includer;
    (void)included;
    (void)what;
  }
  // The same with the line of the directive's "#include" in the includer (from 0). Discovery
  // tells this one; a listener that has no use for the line hears includeMet through it.
  virtual void directiveMet(std::string_view includer, std::string_view included, Include what,
                            std::size_t line) {
    (void)line;
    includeMet(includer, included, what);
  }
  // A file read for the scan (the main file, the .wdl file, each included file read or taken
  // again under a new path), with the number of its lines: called when it is read, which for an
  // included file is before the files it includes are placed.
  virtual void fileRead(std::string_view path, std::size_t lines) {
    (void)path;
    (void)lines;
  }
};

// Passes every call on to each listener in turn: a scan that feeds more than one (the window's
// coverage marks and its graph preview) takes this as its one listener.
class ScanObservers : public ScanObserver {
 public:
  void add(ScanObserver* observer) {
    if (observer) list_.push_back(observer);
  }
  void fileStarted(std::string_view path, model::ProjectNode fileNode) override {
    for (ScanObserver* o : list_) o->fileStarted(path, fileNode);
  }
  void declarationFound(model::DeclarationKind kind, std::size_t line,
                        const Declaration& declaration) override {
    for (ScanObserver* o : list_) o->declarationFound(kind, line, declaration);
  }
  void includeMet(std::string_view includer, std::string_view included, Include what) override {
    for (ScanObserver* o : list_) o->includeMet(includer, included, what);
  }
  void directiveMet(std::string_view includer, std::string_view included, Include what,
                    std::size_t line) override {
    for (ScanObserver* o : list_) o->directiveMet(includer, included, what, line);
  }
  void fileRead(std::string_view path, std::size_t lines) override {
    for (ScanObserver* o : list_) o->fileRead(path, lines);
  }

 private:
  std::vector<ScanObserver*> list_;
};

}  // namespace tarsel::scan
