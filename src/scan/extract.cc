#include "scan/extract.h"

#include <array>

#include "platform/path.h"
#include "platform/text.h"

namespace tarsel::scan {

using model::DeclarationKind;
using platform::between;
using platform::pos;
using NameEnd = ExtractionRule::NameEnd;
using Value = ExtractionRule::Value;

namespace {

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
  for (auto& entry : table) entry = -1;
  for (std::size_t i = 0; i < kRules.size(); ++i)
    table[static_cast<unsigned char>(kRules[i].keyword[0])] = static_cast<signed char>(i);
  return table;
}
constexpr auto kRuleByFirstByte = makeFirstByteTable();

Declaration cut(const ExtractionRule& rule, std::string_view line) {
  Declaration d;
  const auto nameStart = static_cast<std::ptrdiff_t>(rule.keyword.size()) + 1;
  const auto equals = static_cast<std::ptrdiff_t>(pos("=", line));
  const auto semicolon = static_cast<std::ptrdiff_t>(pos(";", line));

  std::ptrdiff_t nameEnd;
  if (rule.nameEnd == NameEnd::FirstParenthesis)
    nameEnd = static_cast<std::ptrdiff_t>(pos("(", line));
  else
    nameEnd = equals > 0 ? equals : semicolon;
  d.name = between(line, nameStart, nameEnd);
  if (rule.trimName) d.name = cleanstring(d.name);

  if (equals > 0) {
    if (rule.value == Value::EqualsToSemicolon) {
      d.value = between(line, equals + 1, semicolon);
    } else if (rule.value == Value::QuoteToSemicolon) {
      const auto quote = static_cast<std::ptrdiff_t>(pos("\"", line));
      // Without a quote the cut starts at the line's first character and keeps the ";".
      d.value = quote > 0 ? between(line, quote, semicolon) : between(line, 1, semicolon + 1);
      if (rule.trimValue) d.value = cleanstring(d.value);
    }
  }

  if (const std::size_t comment = pos("//", line)) d.comment = line.substr(comment - 1);
  return d;
}

void add(ScanContext& ctx, const ExtractionRule& rule, model::ProjectNode category,
         const Declaration& d) {
  const model::ProjectNode node = ctx.tree.addChild(category, d.name);
  if (!d.value.empty()) ctx.tree.addChild(node, d.value);
  if (!d.comment.empty()) ctx.tree.addChild(node, d.comment);
  if (rule.counter) raise(ctx.state.statistics.*rule.counter);
}

bool takesFunctions(const ScanContext& ctx, std::string_view path) {
  return !ctx.settings.ignoreHeaderFunctions || platform::extension(path) == ".c";
}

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

std::string_view cleanstring(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

const ExtractionRule& ruleFor(DeclarationKind kind) { return kRules[model::indexOf(kind)]; }

std::optional<Declaration> cutDeclaration(DeclarationKind kind, std::string_view line) {
  const ExtractionRule& rule = ruleFor(kind);
  if (!platform::startsWith(line, rule.keyword)) return std::nullopt;
  return cut(rule, line);
}

void extractDeclarations(ScanContext& ctx, std::string_view path, const platform::LineList& lines,
                         model::ProjectNode fileNode) {
  // Each kind appends only below its own category node, so one pass over the lines leaves the
  // same tree and counts as eight passes one kind after another.
  std::array<model::ProjectNode, model::kDeclarationKindCount> categories;
  for (DeclarationKind kind : model::kAllDeclarationKinds)
    categories[model::indexOf(kind)] = ctx.tree.categoryNode(fileNode, kind);
  const bool functions = takesFunctions(ctx, path);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    const int r = kRuleByFirstByte[static_cast<unsigned char>(line[0])];
    if (r < 0) continue;
    const ExtractionRule& rule = kRules[static_cast<std::size_t>(r)];
    if (!platform::startsWith(line, rule.keyword)) continue;
    if (rule.kind == DeclarationKind::Functions && !functions) continue;
    add(ctx, rule, categories[static_cast<std::size_t>(r)], cut(rule, line));
  }
}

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
