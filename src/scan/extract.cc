/*
 * Cuts script lines into declarations and hangs them in the project tree. A table of rules drives
 * the work: a line's first byte picks the one rule that could match, the keyword confirms it, and
 * cut takes the texts from positions that markLine finds in one sweep. extractDeclarations cuts
 * and places in a single pass, while cutDeclarations and placeDeclarations split that work so that
 * one cut can serve several paths. Freshly cut texts are views into their line, so the lines must
 * outlive them.
 */
#include "scan/extract.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/path.h"
#include "platform/text.h"

namespace tarsel::scan {

using model::DeclarationKind;
using platform::between;
using platform::pos;
using NameEnd = ExtractionRule::NameEnd;
using Value = ExtractionRule::Value;

namespace {

// A row's place must equal indexOf of its kind: ruleFor looks rows up by kind, and
// extractDeclarations picks the category node by row number, so a misplaced row would cut and file
// wrongly. A new keyword also needs a first byte that no other row uses; "var " and "VIEW* " can
// stand together because 'v' and 'V' are different bytes.
constexpr std::array<ExtractionRule, model::kDeclarationKindCount> kRules = {{
    {DeclarationKind::Functions, "function ", NameEnd::FirstParenthesis, false, Value::None, false,
     &ScanStatistics::functions},
    {DeclarationKind::Actions, "action ", NameEnd::FirstParenthesis, false, Value::None, false,
     &ScanStatistics::actions},
    {DeclarationKind::Panels, "PANEL* ", NameEnd::FirstEqualsElseSemicolon, true, Value::None,
     false, &ScanStatistics::panels},
    {DeclarationKind::Variables, "var ", NameEnd::FirstEqualsElseSemicolon, true,
     Value::EqualsToSemicolon, false, &ScanStatistics::variables},
    {DeclarationKind::Texts, "TEXT* ", NameEnd::FirstEqualsElseSemicolon, true, Value::None, false,
     &ScanStatistics::texts},
    {DeclarationKind::Views, "VIEW* ", NameEnd::FirstEqualsElseSemicolon, true, Value::None, false,
     &ScanStatistics::views},
    {DeclarationKind::Bitmaps, "BMAP* ", NameEnd::FirstEqualsElseSemicolon, true,
     Value::QuoteToSemicolon, false, nullptr},
    {DeclarationKind::Strings, "STRING* ", NameEnd::FirstEqualsElseSemicolon, true,
     Value::QuoteToSemicolon, true, &ScanStatistics::strings},
}};

// The keywords begin with eight different letters, so a line's first byte names the only rule
// that can match it.
constexpr std::array<signed char, 256> makeFirstByteTable() {
  std::array<signed char, 256> table{};
  // Zero is a real rule index (functions), so "no rule" has to be -1 and the zero-filled table
  // must be overwritten.
  for (auto& entry : table) entry = -1;
  for (std::size_t i = 0; i < kRules.size(); ++i)
    table[static_cast<unsigned char>(kRules[i].keyword[0])] = static_cast<signed char>(i);
  return table;
}
constexpr auto kRuleByFirstByte = makeFirstByteTable();

// The line must already begin with the rule's keyword, which is not checked here. For "var speed =
// 5; // fast" the marks are equals 11, semicolon 14 and comment 16. The name is cut from 5 up to
// 11 and trimmed to "speed"; the value, from 12 up to 14, is " 5" and keeps its blank because
// trimValue is off; the comment is "// fast", slashes included.
Declaration cut(const ExtractionRule& rule, std::string_view line) {
  Declaration d;
  const LineMarks marks = markLine(line);
  const auto nameStart = static_cast<std::ptrdiff_t>(rule.keyword.size()) + 1;
  const auto equals = static_cast<std::ptrdiff_t>(marks.equals);
  const auto semicolon = static_cast<std::ptrdiff_t>(marks.semicolon);

  // Without an equals sign the name ends at the semicolon: "var x;" has it at 6, so the name is
  // cut from 5 up to 6.
  std::ptrdiff_t nameEnd;
  if (rule.nameEnd == NameEnd::FirstParenthesis)
    nameEnd = static_cast<std::ptrdiff_t>(marks.parenthesis);
  else
    nameEnd = equals > 0 ? equals : semicolon;
  d.name = between(line, nameStart, nameEnd);
  if (rule.trimName) d.name = cleanstring(d.name);

  if (equals > 0) {
    if (rule.value == Value::EqualsToSemicolon) {
      d.value = between(line, equals + 1, semicolon);
    } else if (rule.value == Value::QuoteToSemicolon) {
      const auto quote = static_cast<std::ptrdiff_t>(marks.quote);
      // Without a quote the cut starts at the line's first character and keeps the ";".
      d.value = quote > 0 ? between(line, quote, semicolon) : between(line, 1, semicolon + 1);
      if (rule.trimValue) d.value = cleanstring(d.value);
    }
  }

  if (marks.comment) d.comment = line.substr(marks.comment - 1);
  return d;
}

// Value and comment become children of the name's node in that order, with nothing to mark which
// is which, so a lone child may be either. placeDeclarations repeats these steps for stored texts
// and has to change along with this.
void add(ScanContext& ctx, const ExtractionRule& rule, model::ProjectNode category,
         const Declaration& d) {
  const model::ProjectNode node = ctx.tree.addChild(category, d.name);
  if (!d.value.empty()) ctx.tree.addChild(node, d.value);
  if (!d.comment.empty()) ctx.tree.addChild(node, d.comment);
  if (rule.counter) raise(ctx.state.statistics.*rule.counter);
}

// With ignoreHeaderFunctions on, only the extension ".c" passes, so a .wdl file loses its
// functions just as a header does.
bool takesFunctions(const ScanContext& ctx, std::string_view path) {
  return !ctx.settings.ignoreHeaderFunctions || platform::extension(path) == ".c";
}

// Unlike extractDeclarations, this neither tells the observer nor adds to readScripts.
void extractOne(ScanContext& ctx, DeclarationKind kind, std::string_view path,
                model::ProjectNode category) {
  const platform::LineList lines = ctx.disk.readLines(path);
  if (kind == DeclarationKind::Functions && !takesFunctions(ctx, path)) return;
  const ExtractionRule& rule = ruleFor(kind);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (platform::startsWith(line, rule.keyword)) add(ctx, rule, category, cut(rule, line));
  }
}

}  // namespace

// Each SSE2 step turns up to sixteen bytes into bit masks with the leftmost byte in bit 0, so the
// lowest set bit is the earliest match.
LineMarks markLine(std::string_view line) {
  LineMarks marks;
  const char* const begin = line.data();
  std::size_t at = 0;
  // The first of each, and the first "/" followed by "/", looked for among sixteen bytes at a
  // time; declaration lines are short, so most take one or two steps.
  auto note = [&](std::size_t& mark, unsigned bits) {
    // A mark that is no longer 0 is left alone, which keeps the first hit. With at = 16 and bits =
    // 0b1000 the mark becomes 16 + 3 + 1 = 20.
    if (mark == 0 && bits != 0) mark = at + static_cast<std::size_t>(std::countr_zero(bits)) + 1;
  };
#if defined(__SSE2__)
  unsigned slashBefore = 0;  // a "/" in the last byte of the previous step
  for (; at < line.size(); at += 16) {
    const std::size_t count = std::min<std::size_t>(16, line.size() - at);
    __m128i v;
    if (count == 16) {
      v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + at));
    } else {
      char chunk[16];
      std::memcpy(chunk, begin + at, count);  // no read past the line's end
      v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
    }
    // The tail of a short chunk is never filled and could match by chance, so its bits are masked
    // off: five bytes left give 0b11111.
    const unsigned valid = count == 16 ? 0xFFFFu : (1u << count) - 1;
    const auto bitsOf = [&](char c) {
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c)))) & valid;
    };
    note(marks.equals, bitsOf('='));
    note(marks.semicolon, bitsOf(';'));
    note(marks.parenthesis, bitsOf('('));
    note(marks.quote, bitsOf('"'));
    const unsigned slashes = bitsOf('/');
    // The direct assignment below bypasses note, so this test is what protects a pair found
    // earlier.
    if (marks.comment == 0) {
      // A pair across the border starts before any pair inside this step, so it is tried first.
      // With slashes at offsets 15 and 16, at is 16, already the first slash's position counted
      // from 1.
      if (slashBefore && (slashes & 1u)) {
        marks.comment = at;  // the pair began in the previous step's last byte
      } else {
        // A bit survives only where the next byte is a slash too: "a//b" gives 0b0110 & 0b0011 =
        // 0b0010, so the mark is 2.
        note(marks.comment, slashes & (slashes >> 1));
      }
    }
    slashBefore = (slashes >> 15) & 1u;
  }
#else
  // The values fill the fields by position, so their order must follow the members of LineMarks.
  marks = {pos("=", line), pos(";", line), pos("(", line), pos("\"", line), pos("//", line)};
#endif
  return marks;
}

std::string_view cleanstring(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

const ExtractionRule& ruleFor(DeclarationKind kind) {
  return kRules[model::indexOf(kind)];
}

std::optional<Declaration> cutDeclaration(DeclarationKind kind, std::string_view line) {
  const ExtractionRule& rule = ruleFor(kind);
  if (!platform::startsWith(line, rule.keyword)) return std::nullopt;
  return cut(rule, line);
}

namespace {

// Calls found(rule index, line index, line) for every line that begins a declaration.
template <typename Found>
void forEachDeclarationLine(const platform::LineList& lines, Found&& found) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Most lines begin no declaration: their first byte tells, and an empty line's is a CR.
    const int r = kRuleByFirstByte[static_cast<unsigned char>(lines.firstByte(i))];
    if (r < 0) continue;
    const std::string_view line = lines[i];
    const auto index = static_cast<std::size_t>(r);
    // The first byte only nominates a rule: "void main()" is offered the rule for "var " and
    // turned down here.
    if (platform::startsWith(line, kRules[index].keyword)) found(index, i, line);
  }
}

std::array<model::ProjectNode, model::kDeclarationKindCount> categoriesOf(
    const model::ProjectTree& tree, model::ProjectNode fileNode) {
  std::array<model::ProjectNode, model::kDeclarationKindCount> categories;
  for (DeclarationKind kind : model::kAllDeclarationKinds)
    categories[model::indexOf(kind)] = tree.categoryNode(fileNode, kind);
  return categories;
}

}  // namespace

void extractDeclarations(ScanContext& ctx, std::string_view path, const platform::LineList& lines,
                         model::ProjectNode fileNode) {
  // Each kind appends only below its own category node, so one pass over the lines leaves the
  // same tree and counts as eight passes one kind after another.
  const auto categories = categoriesOf(ctx.tree, fileNode);
  const bool functions = takesFunctions(ctx, path);
  // Recorded before any line is looked at, so a file without declarations is listed too.
  if (ctx.settings.allFiles) ctx.state.readScripts.push_back({fileNode, std::string(path)});
  if (ctx.observer) ctx.observer->fileStarted(path, fileNode);
  forEachDeclarationLine(lines, [&](std::size_t r, std::size_t i, std::string_view line) {
    const ExtractionRule& rule = kRules[r];
    // A refused function leaves no node, no count and no call to the observer.
    if (rule.kind == DeclarationKind::Functions && !functions) return;
    const Declaration d = cut(rule, line);
    add(ctx, rule, categories[r], d);
    if (ctx.observer) ctx.observer->declarationFound(rule.kind, i, d);
  });
}

// No path is known here, so functions are kept and placeDeclarations decides about them path by
// path. The texts go into the tree's store because the cut ones point into lines, which need not
// live until the placing.
std::vector<CutDeclaration> cutDeclarations(model::ProjectTree& tree,
                                            const platform::LineList& lines) {
  std::vector<CutDeclaration> out;
  forEachDeclarationLine(lines, [&](std::size_t r, std::size_t i, std::string_view line) {
    const Declaration d = cut(kRules[r], line);
    out.push_back({kRules[r].kind, static_cast<std::uint32_t>(i), tree.storeText(d.name),
                   tree.storeText(d.value), tree.storeText(d.comment)});
  });
  return out;
}

// Follows extractDeclarations and add step for step, with stored texts in place of lines; a change
// to either side alone would make a reused file differ from one that was read.
void placeDeclarations(ScanContext& ctx, std::string_view path,
                       std::span<const CutDeclaration> declarations, model::ProjectNode fileNode) {
  model::ProjectTree& tree = ctx.tree;
  const auto categories = categoriesOf(tree, fileNode);
  const bool functions = takesFunctions(ctx, path);
  if (ctx.settings.allFiles) ctx.state.readScripts.push_back({fileNode, std::string(path)});
  if (ctx.observer) ctx.observer->fileStarted(path, fileNode);
  for (const CutDeclaration& c : declarations) {
    if (c.kind == DeclarationKind::Functions && !functions) continue;
    const std::size_t r = model::indexOf(c.kind);
    const model::ProjectNode node = tree.addChild(categories[r], c.name);
    if (!c.value.empty()) tree.addChild(node, c.value);
    if (!c.comment.empty()) tree.addChild(node, c.comment);
    if (kRules[r].counter) raise(ctx.state.statistics.*kRules[r].counter);
    if (ctx.observer)
      ctx.observer->declarationFound(
          c.kind, c.line, Declaration{tree.text(c.name), tree.text(c.value), tree.text(c.comment)});
  }
}

// This and the wrappers below differ only in the kind they pass. The caller must supply the
// category node of that same kind, as nothing compares the two.
void extractFunctions(ScanContext& ctx, std::string_view path, model::ProjectNode category) {
  extractOne(ctx, DeclarationKind::Functions, path, category);
}
void extractActions(ScanContext& ctx, std::string_view path, model::ProjectNode category) {
  extractOne(ctx, DeclarationKind::Actions, path, category);
}
void extractPanels(ScanContext& ctx, std::string_view path, model::ProjectNode category) {
  extractOne(ctx, DeclarationKind::Panels, path, category);
}
void extractVariables(ScanContext& ctx, std::string_view path, model::ProjectNode category) {
  extractOne(ctx, DeclarationKind::Variables, path, category);
}
void extractTexts(ScanContext& ctx, std::string_view path, model::ProjectNode category) {
  extractOne(ctx, DeclarationKind::Texts, path, category);
}
void extractViews(ScanContext& ctx, std::string_view path, model::ProjectNode category) {
  extractOne(ctx, DeclarationKind::Views, path, category);
}
void extractBitmaps(ScanContext& ctx, std::string_view path, model::ProjectNode category) {
  extractOne(ctx, DeclarationKind::Bitmaps, path, category);
}
void extractStrings(ScanContext& ctx, std::string_view path, model::ProjectNode category) {
  extractOne(ctx, DeclarationKind::Strings, path, category);
}

}  // namespace tarsel::scan
