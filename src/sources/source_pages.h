// Source pages as the export's add-on: a page of each script that has a file page, in the folder
// source/ of the site, its lines numbered and each an anchor (#L12), coloured by the CodeLexer,
// every name that a declaration of the project has linked to that declaration and every #include
// line to the included script's source page; on the file pages, each declaration's heading links
// to its line and a list says where its name is used. All of it is made in one pass over the code
// before the first page is written.
//
// The links land on the ids the search gives the declarations, so the search's add-on always
// runs inside this one (doing nothing more than giving ids unless search or cross links are on):
// the export takes one add-on, and this one passes on to it whatever it does not do itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/export_site.h"
#include "model/declaration_kind.h"
#include "platform/disk.h"
#include "search/site_search.h"
#include "sources/code_lexer.h"
#include "sources/name_table.h"
#include "sources/where_used.h"

namespace tarsel::sources {

// The folder of the source pages, below the export folder.
inline constexpr std::string_view kSourceFolder = "source/";
// The folder of the full where-used lists, below the export folder.
inline constexpr std::string_view kUsesFolder = "source/used/";
// How many places a declaration's where-used list shows on its file page.
inline constexpr std::size_t kUsesShown = 20;
// The stylesheet of the source pages and of what the file pages gain, a template of its own.
inline constexpr std::string_view kStyleFile = "source.css";

class SourcePages : public site::SiteAddOn {
 public:
  // `inner` gives the ids and adds the rest; both it and the disk outlive this object.
  SourcePages(platform::Disk& disk, site::SiteAddOn& inner) : disk_(disk), inner_(inner) {}

  void expect(std::size_t declarations) override;
  void file(std::string_view file, std::string_view path, std::string_view page) override;
  void declare(const site::SiteDeclaration& declaration) override;
  std::string_view anchor(std::size_t index) override { return inner_.anchor(index); }
  std::string headLines(std::string_view toRoot) override;
  std::string afterHeaderLines(std::string_view toRoot) override {
    return inner_.afterHeaderLines(toRoot);
  }
  std::string navigationLines(std::string_view toRoot) override {
    return inner_.navigationLines(toRoot);
  }
  bool linkComment(std::string_view text, std::string_view toRoot, std::string& out) override {
    return inner_.linkComment(text, toRoot, out);
  }
  void beforePages(site::SiteOutput& output) override;
  std::string_view headingLinks(std::size_t index) override;
  std::string_view declarationLines(std::size_t index) override;
  void finish(site::SiteOutput& output) override { inner_.finish(output); }

  // The line (from 1) of the n-th declaration told, once the pages are made; 0 when not found.
  std::uint32_t lineOf(std::size_t index) const { return told_[index].line; }

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  struct File {
    std::string_view text;     // as the tree names it
    std::string path, page;    // "" when it has no page
    std::uint32_t begin, end;  // its declarations among told_
    std::uint32_t shownAs;     // the file whose source page shows it: itself, or the first
                               // with the same page
  };
  struct Told {
    model::DeclarationKind kind;
    std::uint32_t file, name;
    std::uint32_t line = 0;
  };
  struct Name {
    std::string_view text;
    model::DeclarationKind kind;   // of its first declaration
    std::uint32_t target = kNone;  // its first declaration with a page
    std::uint32_t count = 0;       // declarations with the name
    std::uint32_t title = kNone;   // its hover text among titles_, with several
  };

  std::uint32_t nameOf(std::string_view text, model::DeclarationKind kind);
  // Reads a script, finds its declarations' lines and, when `write`, writes its page and records
  // its names' uses.
  void passOver(std::uint32_t file, bool write, site::SiteOutput& output);
  void addLine(std::uint32_t file, std::uint32_t number, std::string_view text,
               std::span<const std::uint32_t> declaredHere);
  void addName(std::uint32_t file, std::uint32_t number, std::string_view word,
               std::span<const std::uint32_t> declaredHere);
  void addDirective(std::uint32_t file, std::string_view text);
  // The page of the script an #include of `name` in `file` reads, as the scan found it; "" when
  // that script has no page.
  std::string_view includedPage(std::uint32_t file, std::string_view name);
  // The hover texts of the names that several declarations have.
  void makeTitles();
  void writeUsesPages(site::SiteOutput& output);
  void appendPlace(std::string& out, std::string_view toSource, Use use);

  platform::Disk& disk_;
  site::SiteAddOn& inner_;
  std::vector<File> files_;
  std::vector<Told> told_;
  std::vector<Name> names_;
  NameTable nameIds_;
  // Kept apart from the names, which most of them lack: the hover texts of names that several
  // declarations have, and the full lists of those used in more places than shown.
  std::vector<std::string> titles_;
  std::unordered_map<std::uint32_t, std::string> usesPages_;
  WhereUsed used_;
  std::vector<std::uint64_t> lastPlace_;  // of each name, the file and line it was used on last
  bool made_ = false;
  // Scripts by their identity on the disk, to find an include's page by; made when first needed.
  std::optional<std::unordered_map<std::string, std::uint32_t>> filesByIdentity_;
  std::unordered_map<std::string, std::string_view> includes_;  // folder + name: its page
  CodeLexer lexer_;
  std::vector<Token> tokens_;
  std::string content_;  // the page being made
  std::string out_;      // what headingLinks and declarationLines answer
};

// Makes the add-ons in the holders and hands the export the one it takes: with the export's
// settings turning the source pages on, the source pages around the search (which then at least
// gives ids); otherwise the search alone when search or cross links are on, else none.
void addToExport(site::ExportContext& ctx, std::optional<search::SiteSearch>& search,
                 std::optional<SourcePages>& sources);

}  // namespace tarsel::sources
