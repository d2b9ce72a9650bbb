/*
 * Gathers the files and declarations the export tells, then turns them into source pages and
 * where-used lists in one go. A file must be told before its declarations, and all of them before
 * beforePages, which reads the scripts, finds the declarations' lines, records uses and writes the
 * pages. Only after that can headingLinks and declarationLines answer from the lines and uses
 * found. Declarations are known by their place in told_, which is also the index the inner add-on
 * is asked for anchors by, so each one is passed on in the same order. Names are known by their id
 * from the name table.
 */
#include "sources/source_pages.h"

#include <algorithm>
#include <charconv>

#include "platform/path.h"
#include "platform/text.h"
#include "scan/discovery.h"
#include "scan/extract.h"
#include "search/anchors.h"

namespace tarsel::sources {

namespace {

using model::DeclarationKind;
using platform::appendEscapedMarkup;

// The class of each token kind's span; plain text and names have none.
std::string_view classOf(TokenKind kind) {
  switch (kind) {
    case TokenKind::Comment:
      return "c";
    case TokenKind::String:
      return "s";
    case TokenKind::Number:
      return "n";
    case TokenKind::Keyword:
      return "k";
    case TokenKind::Directive:
      return "d";
    default:
      return {};
  }
}

// The first bytes a declaration line can begin with: only such lines are cut.
std::array<bool, 256> declarationStarts() {
  std::array<bool, 256> starts{};
  for (DeclarationKind kind : model::kAllDeclarationKinds)
    starts[static_cast<unsigned char>(scan::ruleFor(kind).keyword.front())] = true;
  return starts;
}

// How many declarations a hover text names before it says how many more there are.
constexpr std::size_t kTitleNames = 3;

}  // namespace

void SourcePages::expect(std::size_t declarations) {
  told_.reserve(declarations);
  inner_.expect(declarations);
}

void SourcePages::file(std::string_view file, std::string_view path, std::string_view page) {
  const auto here = static_cast<std::uint32_t>(told_.size());
  const auto index = static_cast<std::uint32_t>(files_.size());
  std::uint32_t shownAs = index;
  if (!page.empty())
    for (const File& f : files_)
      if (f.page == page) {  // a name met under several paths: one page shows them
        shownAs = f.shownAs;
        break;
      }
  // The range of declarations starts empty and declare moves its end on, so a file's declarations
  // must be told before the next file.
  files_.push_back({file, std::string(path), std::string(page), here, here, shownAs});
  inner_.file(file, path, page);
}

std::uint32_t SourcePages::nameOf(std::string_view text, DeclarationKind kind) {
  const auto [id, added] = nameIds_.add(text);
  // Ids are handed out in steps of one, so adding an entry just for new names keeps names_[id] the
  // entry of that id.
  if (added) names_.push_back({text, kind});
  return id;
}

void SourcePages::declare(const site::SiteDeclaration& d) {
  const auto index = static_cast<std::uint32_t>(told_.size());
  const auto file = static_cast<std::uint32_t>(files_.size() - 1);
  const std::uint32_t name = nameOf(d.name, d.kind);
  told_.push_back({d.kind, file, name});
  files_.back().end = index + 1;
  Name& n = names_[name];
  ++n.count;
  // The first declaration with a page becomes the link target for every use of the name; later
  // ones only raise the count.
  if (n.target == kNone && !d.page.empty()) n.target = index;
  inner_.declare(d);
}

std::string SourcePages::headLines(std::string_view toRoot) {
  std::string lines = inner_.headLines(toRoot);
  lines += "<link rel=\"stylesheet\" href=\"";
  lines += toRoot;
  lines += kStyleFile;
  lines += "\" media=\"screen\" />\r\n";
  return lines;
}

void SourcePages::beforePages(site::SiteOutput& output) {
  if (made_) return;
  made_ = true;
  output.copyTemplate(kStyleFile);
  used_ = WhereUsed(names_.size());
  // No file and line pack to this value, so the first use of each name is always recorded.
  lastPlace_.assign(names_.size(), UINT64_MAX);
  // Must come before the pass, as addName copies the hover texts into the links it writes.
  makeTitles();
  // A file shown on another's page is still read, for the lines of its declarations, but writes no
  // page and records no uses.
  for (std::uint32_t f = 0; f < files_.size(); ++f)
    if (!files_[f].page.empty()) passOver(f, files_[f].shownAs == f, output);
  // Runs after the last use is recorded and before the lists are read, here and in
  // declarationLines.
  used_.group();
  writeUsesPages(output);
}

void SourcePages::passOver(std::uint32_t f, bool write, site::SiteOutput& output) {
  static const std::array<bool, 256> kStarts = declarationStarts();
  const File& file = files_[f];
  const platform::LineList lines = disk_.readLines(file.path);
  // The file's declarations come kind after kind: each kind's next one is found in line order.
  std::array<std::uint32_t, model::kDeclarationKindCount> next{}, end{};
  // Going backwards, next ends on the first declaration of a kind, while end is set once, at the
  // last. With 4 and 5 of one kind and 6 of another, the ranges become 4 to 6 and 6 to 7, ends
  // excluded. A kind without declarations keeps 0 and 0 and is skipped below.
  for (std::uint32_t i = file.end; i-- > file.begin;) {
    const std::size_t k = model::indexOf(told_[i].kind);
    next[k] = i;
    if (end[k] == 0) end[k] = i + 1;
  }
  content_.clear();
  if (write) {
    content_ += "<h1><a href=\"../";
    appendEscapedMarkup(content_, file.page);
    content_ += "\">";
    appendEscapedMarkup(content_, file.text);
    content_ += "</a></h1>\r\n<div class=\"source\">\r\n";
  }
  lexer_.reset();
  std::vector<std::uint32_t> declaredHere;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::string_view line = lines[l];
    const auto number = static_cast<std::uint32_t>(l + 1);
    declaredHere.clear();
    if (!line.empty() && kStarts[static_cast<unsigned char>(line.front())])
      for (DeclarationKind kind : model::kAllDeclarationKinds) {
        const std::size_t k = model::indexOf(kind);
        if (next[k] >= end[k]) continue;
        const auto cut = scan::cutDeclaration(kind, line);
        if (!cut || cut->name != names_[told_[next[k]].name].text) continue;
        told_[next[k]].line = number;
        declaredHere.push_back(told_[next[k]].name);
        ++next[k];
      }
    // Comes after the search for declarations, because addName needs declaredHere to tell a
    // declaration from a use.
    if (write) addLine(f, number, line, declaredHere);
  }
  if (!write) return;
  content_ += "</div>\r\n";
  output.writePage(std::string(kSourceFolder) + file.page, file.text, content_);
}

void SourcePages::addLine(std::uint32_t f, std::uint32_t number, std::string_view text,
                          std::span<const std::uint32_t> declaredHere) {
  // A 32-bit number has at most ten digits. to_chars writes no terminator, so the length comes
  // from the pointer it returns.
  char digits[16];
  const std::string_view n(digits,
                           std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
  // A line is a block of its own, without a class, which would cost every line of the project
  // its bytes; the stylesheet numbers the lines.
  content_ += "<div id=\"L";
  content_ += n;
  content_ += "\">";
  lexer_.line(text, tokens_);
  for (const Token& token : tokens_) {
    if (token.kind == TokenKind::Name) {
      addName(f, number, token.text, declaredHere);
    } else if (token.kind == TokenKind::Directive) {
      addDirective(f, token.text);
    } else if (token.kind == TokenKind::Plain) {
      appendEscapedMarkup(content_, token.text);
    } else {
      content_ += "<span class=\"";
      content_ += classOf(token.kind);
      content_ += "\">";
      appendEscapedMarkup(content_, token.text);
      content_ += "</span>";
    }
  }
  content_ += "</div>\r\n";
}

void SourcePages::addName(std::uint32_t f, std::uint32_t number, std::string_view word,
                          std::span<const std::uint32_t> declaredHere) {
  // A word is letters, digits and '_': nothing in it needs escaping.
  const std::uint32_t id = nameIds_.find(word);
  // Names whose declarations all lack a page have nothing to link to, and their uses are not
  // recorded either.
  if (id == NameTable::kNone || names_[id].target == kNone) {
    content_ += word;
    return;
  }
  // A declaration's own line names it without using it; a line is one place however often it
  // names the same.
  const std::uint64_t place = (std::uint64_t{f} << 32) | number;
  if (lastPlace_[id] != place &&
      std::find(declaredHere.begin(), declaredHere.end(), id) == declaredHere.end()) {
    used_.record(id, {f, number});
    lastPlace_[id] = place;
  }
  const Name& name = names_[id];
  const Told& target = told_[name.target];
  // Source pages lie one folder below the file pages they link to, hence the step up.
  content_ += "<a href=\"../";
  appendEscapedMarkup(content_, files_[target.file].page);
  content_ += '#';
  content_ += inner_.anchor(name.target);
  if (name.count > 1) {
    content_ += "\" title=\"";
    appendEscapedMarkup(content_, titles_[name.title]);
  }
  content_ += "\">";
  content_ += word;
  content_ += "</a>";
}

void SourcePages::addDirective(std::uint32_t f, std::string_view text) {
  content_ += "<span class=\"d\">";
  const auto include = scan::nextInclude(text, 0);
  const std::string_view page = include ? includedPage(f, include->name) : std::string_view();
  if (page.empty()) {
    appendEscapedMarkup(content_, text);
  } else {
    // The name is a view into the directive's own text, so the pointers give its offset: for a
    // name starting at byte 10, bytes 0 to 9 go before the link and the rest follows it.
    const std::size_t at = static_cast<std::size_t>(include->name.data() - text.data());
    appendEscapedMarkup(content_, text.substr(0, at));
    // Needs no step up, as both pages lie in the source folder.
    content_ += "<a href=\"";
    appendEscapedMarkup(content_, page);
    content_ += "\">";
    appendEscapedMarkup(content_, include->name);
    content_ += "</a>";
    appendEscapedMarkup(content_, text.substr(at + include->name.size()));
  }
  content_ += "</span>";
}

std::string_view SourcePages::includedPage(std::uint32_t f, std::string_view name) {
  // As discovery does: the includer's folder, then the name as written; the disk finds it
  // whatever its separators and letter case.
  std::string path(platform::folderPart(files_[f].path));
  path += name;
  const auto known = includes_.find(path);
  if (known != includes_.end()) return known->second;
  if (!filesByIdentity_) {
    filesByIdentity_.emplace();
    // Only files that have a source page of their own are entered, and the first one with an
    // identity keeps it.
    for (std::uint32_t i = 0; i < files_.size(); ++i)
      if (!files_[i].page.empty() && files_[i].shownAs == i)
        if (std::optional<std::string> identity = disk_.fileIdentity(files_[i].path))
          filesByIdentity_->try_emplace(std::move(*identity), i);
  }
  std::string_view page;
  if (std::optional<std::string> identity = disk_.fileIdentity(path)) {
    const auto file = filesByIdentity_->find(*identity);
    if (file != filesByIdentity_->end()) page = files_[file->second].page;
  }
  // Empty answers are kept too, so an include without a page asks the disk once per folder and
  // name. The views point into files_, which must not grow from here on.
  includes_.emplace(std::move(path), page);
  return page;
}

void SourcePages::makeTitles() {
  std::vector<std::uint32_t> named(names_.size(), 0);
  for (const Told& t : told_) {
    const Name& name = names_[t.name];
    // For five declarations of a name the text lists the files of the first three, the fourth adds
    // " and 2 more", and the fifth is skipped here.
    if (name.count < 2 || named[t.name] > kTitleNames) continue;
    if (named[t.name] == 0) {
      names_[t.name].title = static_cast<std::uint32_t>(titles_.size());
      titles_.push_back(std::to_string(name.count) + " declarations have this name: ");
    }
    std::string& title = titles_[name.title];
    if (named[t.name] == kTitleNames) {
      title += " and " + std::to_string(name.count - kTitleNames) + " more";
    } else {
      if (named[t.name] > 0) title += ", ";
      title += files_[t.file].text;
    }
    ++named[t.name];
  }
}

// `toSource` leads from the page being written to the source folder. Uses are recorded only while
// a file's own page is written, so its page needs no look at shownAs.
void SourcePages::appendPlace(std::string& out, std::string_view toSource, Use use) {
  const File& file = files_[use.file];
  const std::string line = std::to_string(use.line);
  out += "<a href=\"";
  out += toSource;
  appendEscapedMarkup(out, file.page);
  out += "#L";
  out += line;
  out += "\">";
  appendEscapedMarkup(out, file.text);
  out += ':';
  out += line;
  out += "</a>";
}

void SourcePages::writeUsesPages(site::SiteOutput& output) {
  search::PageAnchors pages;
  for (std::uint32_t id = 0; id < names_.size(); ++id) {
    const Name& name = names_[id];
    const std::span<const Use> uses = used_.of(id);
    // The same limit as in declarationLines, which links to the full list only beyond it: 20 uses
    // get no page, while 21 get one listing them all.
    if (name.target == kNone || uses.size() <= kUsesShown) continue;
    const std::string& usesPage = usesPages_[id] =
        std::string(kUsesFolder) + pages.take(name.kind, name.text) + ".html";
    const Told& target = told_[name.target];
    std::string content = "<h1>Where <a href=\"../../";
    appendEscapedMarkup(content, files_[target.file].page);
    content += '#';
    content += inner_.anchor(name.target);
    content += "\">";
    appendEscapedMarkup(content, name.text);
    content += "</a> is used</h1>\r\n<p>" + std::to_string(uses.size()) +
               " places.</p>\r\n<ul class=\"used\">\r\n";
    for (const Use use : uses) {
      content += "<li>";
      appendPlace(content, "../", use);
      content += "</li>\r\n";
    }
    content += "</ul>\r\n";
    std::string title(name.text);
    title += ": where used";
    output.writePage(usesPage, title, content);
  }
}

// The answer lives in out_, which the next call of this or declarationLines overwrites, so it must
// be used before then.
std::string_view SourcePages::headingLinks(std::size_t index) {
  const Told& t = told_[index];
  const File& file = files_[files_[t.file].shownAs];
  out_ = " <a class=\"source-link\" href=\"";
  out_ += kSourceFolder;
  appendEscapedMarkup(out_, file.page);
  // Without a line found, the link leads to the top of the page.
  if (t.line > 0) out_ += "#L" + std::to_string(t.line);
  out_ += "\" title=\"The code of this declaration\">source</a>";
  return out_;
}

std::string_view SourcePages::declarationLines(std::size_t index) {
  // Uses are kept by name, so declarations that share a name show the same list.
  const std::span<const Use> uses = used_.of(told_[index].name);
  if (uses.empty()) {
    out_ = "<p class=\"used\">Used nowhere.</p>\r\n";
    return out_;
  }
  out_ = "<p class=\"used\">Used in ";
  const std::size_t shown = std::min(uses.size(), kUsesShown);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) out_ += ", ";
    appendPlace(out_, kSourceFolder, uses[i]);
  }
  if (uses.size() > shown) {
    out_ += " and <a href=\"";
    // An entry is there whenever this is reached: uses are recorded only for names with a target,
    // and writeUsesPages made a page for each of those past the limit.
    appendEscapedMarkup(out_, usesPages_[told_[index].name]);
    out_ += "\">" + std::to_string(uses.size() - shown) + " more</a>";
  }
  out_ += ".</p>\r\n";
  return out_;
}

void addToExport(site::ExportContext& ctx, std::optional<search::SiteSearch>& search,
                 std::optional<SourcePages>& sources) {
  if (!ctx.settings.sources) {
    search::addToExport(ctx, search);
    return;
  }
  // The search is made first because the source pages keep a reference to it. The export gets a
  // pointer into the second holder, so both must stay in place while it runs.
  search.emplace(ctx.disk, search::SiteSearchOptions{ctx.settings.search, ctx.settings.crossLinks});
  sources.emplace(ctx.disk, *search);
  ctx.addOn = &*sources;
}

}  // namespace tarsel::sources
