// The settings a project file holds, as written in it (paths relative to the file's folder), with
// the keys that name them and where each value came from.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/declaration_kind.h"

namespace tarsel::project {

// The layout this program reads and writes; a file with a higher number is refused.
inline constexpr int kSchema = 1;
// The file's name when none is given.
inline constexpr std::string_view kDefaultFileName = "tarseldoc.toml";

// A text of several lines, given inline (one item per line) or named by a file that holds it.
struct TextSetting {
  std::vector<std::string> lines;
  std::optional<std::string> file;  // when set, the text is this file's lines, not `lines`
  bool operator==(const TextSetting&) const = default;
};

struct ProjectSettings {
  ProjectSettings();  // the defaults: those of the window and the command line

  int schema = kSchema;
  std::string main;
  std::optional<std::string> output;  // the export folder; none by default
  // [scan]
  bool wdl = true;
  bool ignoreHeaderFunctions = true;
  // [site]
  std::optional<std::string> projectName;  // none: the main script's name less its extension
  std::string headline;
  std::string footline;
  TextSetting description;
  TextSetting team;
  std::optional<std::string> templates;  // none: the usual template lookup
  bool search = false;
  bool crossLinks = false;
  bool sources = false;
  bool allFiles = false;
  // [uml]
  bool umlEnabled = true;
  std::optional<std::string> umlImage;
  TextSetting umlDescription;
  bool includeGraph = false;
  // [pages]
  std::array<bool, model::kDeclarationKindCount> pages{};  // in DeclarationKind order
  bool pageTitles = true;
  bool showBitmaps = false;
  // [coverage]
  double failUnder = 0;                               // 0 to 100
  std::vector<model::DeclarationKind> coverageKinds;  // all eight by default
  // [graph]
  bool graphCache = true;         // keep the include graph's layouts in the user's cache folder
  bool graphQuickLayout = false;  // lay the include graph out with the quick settings
  // [lsp]
  bool lspUndocumented = true;

  bool operator==(const ProjectSettings&) const = default;
};

// Every key of the file, in the order the written file and `config show` list them.
enum class Key {
  Schema,
  Main,
  Output,
  ScanWdl,
  ScanIgnoreHeaderFunctions,
  SiteProjectName,
  SiteHeadline,
  SiteFootline,
  SiteDescription,
  SiteDescriptionFile,
  SiteTeam,
  SiteTeamFile,
  SiteTemplates,
  SiteSearch,
  SiteCrossLinks,
  SiteSources,
  SiteAllFiles,
  UmlEnabled,
  UmlImage,
  UmlDescription,
  UmlDescriptionFile,
  UmlIncludeGraph,
  PagesFunctions,
  PagesActions,
  PagesPanels,
  PagesVariables,
  PagesTexts,
  PagesViews,
  PagesBitmaps,
  PagesStrings,
  PagesPageTitles,
  PagesShowBitmaps,
  CoverageFailUnder,
  CoverageKinds,
  GraphCache,
  GraphQuickLayout,
  LspUndocumented,
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::LspUndocumented) + 1;

struct KeyName {
  std::string_view table;  // empty for the keys at the top
  std::string_view name;
};
KeyName keyName(Key key);
// "site.headline", or "main" for a key at the top.
std::string dottedName(Key key);
// The key of a page flag.
Key pageKey(model::DeclarationKind kind);
using model::kindName;
using model::kindNamed;

// Where a value in effect came from.
struct Origin {
  enum class From { Default, File, CommandLine };
  From from = From::Default;
  std::string file;  // for From::File
  int line = 0;
  // "default", "tarseldoc.toml:7" or "command line".
  std::string describe() const;
};
using Origins = std::array<Origin, kKeyCount>;
inline Origin& originOf(Origins& origins, Key key) {
  return origins[static_cast<std::size_t>(key)];
}
inline const Origin& originOf(const Origins& origins, Key key) {
  return origins[static_cast<std::size_t>(key)];
}

}  // namespace tarsel::project
