// Declaration extraction: the declarations of one script file, each with its name, its value and
// its comment, all cut from the one line on which the declaration begins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/declaration_kind.h"
#include "model/project_tree.h"
#include "platform/line_list.h"
#include "scan/scan_context.h"

namespace tarsel::scan {

// The text without the blanks (character 32 alone) at both ends.
std::string_view cleanstring(std::string_view text);

// How one kind of declaration is recognised and cut. One row per kind, in DeclarationKind order.
struct ExtractionRule {
  enum class NameEnd { FirstParenthesis, FirstEqualsElseSemicolon };
  enum class Value { None, EqualsToSemicolon, QuoteToSemicolon };

  model::DeclarationKind kind;
  std::string_view keyword;  // at position 1, its closing blank included
  NameEnd nameEnd;
  bool trimName;
  Value value;
  bool trimValue;
  std::int32_t ScanStatistics::*counter;  // none for bitmaps, which are not counted
};

const ExtractionRule& ruleFor(model::DeclarationKind kind);

// What one declaration line yields. Empty texts make no detail node.
struct Declaration {
  std::string_view name;
  std::string_view value;
  std::string_view comment;
  friend bool operator==(const Declaration&, const Declaration&) = default;
};

// Where a declaration line holds the characters it is cut at: positions counted from 1, as pos()
// gives them (0 for none), all found in one look at the line.
struct LineMarks {
  std::size_t equals = 0, semicolon = 0, parenthesis = 0, quote = 0, comment = 0;  // comment: "//"
  friend bool operator==(const LineMarks&, const LineMarks&) = default;
};
LineMarks markLine(std::string_view line);

// The declaration of this kind that the line begins, if it begins one.
std::optional<Declaration> cutDeclaration(model::DeclarationKind kind, std::string_view line);

// Runs the eight extractors over one reading of a file: every declaration goes under its category
// node of `fileNode`, in line order, and is counted. `path` decides, by its extension, whether
// functions are taken while ignoreHeaderFunctions is on.
void extractDeclarations(ScanContext& ctx, std::string_view path, const platform::LineList& lines,
                         model::ProjectNode fileNode);

// One declaration of a file, cut once: its kind, its line (from 0) and its texts, kept in the
// tree's store so that the file can be placed under every path it is met by without being read
// or cut again.
struct CutDeclaration {
  model::DeclarationKind kind;
  std::uint32_t line;
  model::TreeText name, value, comment;
};
// Every declaration of the lines, functions included, in line order.
std::vector<CutDeclaration> cutDeclarations(model::ProjectTree& tree,
                                            const platform::LineList& lines);
// Places declarations cut before under the category nodes of `fileNode` and counts them, exactly
// as extractDeclarations does with the lines they were cut from (the listener hears the same).
void placeDeclarations(ScanContext& ctx, std::string_view path,
                       std::span<const CutDeclaration> declarations, model::ProjectNode fileNode);

// The eight extractors one by one, each reading the file itself; a scan uses the shared form.
void extractFunctions(ScanContext& ctx, std::string_view path, model::ProjectNode category);
void extractActions(ScanContext& ctx, std::string_view path, model::ProjectNode category);
void extractPanels(ScanContext& ctx, std::string_view path, model::ProjectNode category);
void extractVariables(ScanContext& ctx, std::string_view path, model::ProjectNode category);
void extractTexts(ScanContext& ctx, std::string_view path, model::ProjectNode category);
void extractViews(ScanContext& ctx, std::string_view path, model::ProjectNode category);
void extractBitmaps(ScanContext& ctx, std::string_view path, model::ProjectNode category);
void extractStrings(ScanContext& ctx, std::string_view path, model::ProjectNode category);

}  // namespace tarsel::scan
