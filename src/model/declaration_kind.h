// The eight kinds of declaration, in the one order that the category nodes of a file, the
// extractors, the export flags and the sections of a file page all follow.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tarsel::model {

enum class DeclarationKind {
  Functions,
  Actions,
  Panels,
  Variables,
  Texts,
  Views,
  Bitmaps,
  Strings
};

inline constexpr std::size_t kDeclarationKindCount = 8;

inline constexpr std::array<DeclarationKind, kDeclarationKindCount> kAllDeclarationKinds = {
    DeclarationKind::Functions, DeclarationKind::Actions, DeclarationKind::Panels,
    DeclarationKind::Variables, DeclarationKind::Texts,   DeclarationKind::Views,
    DeclarationKind::Bitmaps,   DeclarationKind::Strings};

// The text of a file's category node of that kind: "Functions" … "Strings".
inline constexpr std::array<std::string_view, kDeclarationKindCount> kCategoryNames = {
    "Functions", "Actions", "Panels", "Variables", "Texts", "Views", "Bitmaps", "Strings"};

constexpr std::size_t indexOf(DeclarationKind kind) {
  return static_cast<std::size_t>(kind);
}

constexpr std::string_view categoryName(DeclarationKind kind) {
  return kCategoryNames[indexOf(kind)];
}

// The kind as people write it, in the project file's keys and in coverage reports: its category
// name in lower case, "functions" … "strings".
inline constexpr std::array<std::string_view, kDeclarationKindCount> kKindNames = {
    "functions", "actions", "panels", "variables", "texts", "views", "bitmaps", "strings"};

constexpr std::string_view kindName(DeclarationKind kind) {
  return kKindNames[indexOf(kind)];
}

// The kind of that name, if it is one.
constexpr std::optional<DeclarationKind> kindNamed(std::string_view name) {
  for (DeclarationKind kind : kAllDeclarationKinds)
    if (kindName(kind) == name) return kind;
  return std::nullopt;
}

}  // namespace tarsel::model
