#include "project/settings_report.h"

#include "project/toml_values.h"

namespace tarsel::project {

namespace {

// The value of a key as TOML, or nothing when it is not set.
std::optional<std::string> valueOf(const ProjectSettings& s, Key key) {
  auto optional = [](const std::optional<std::string>& v) -> std::optional<std::string> {
    if (!v) return std::nullopt;
    return tomlString(*v);
  };
  // A text as its lines; a text read from a file shows under the file's key.
  auto inlineText = [](const TextSetting& t) -> std::optional<std::string> {
    if (t.file) return std::nullopt;
    return tomlStringArray(t.lines);
  };
  switch (key) {
    case Key::Schema:
      return std::to_string(s.schema);
    case Key::Main:
      return tomlString(s.main);
    case Key::Output:
      return optional(s.output);
    case Key::ScanWdl:
      return tomlBool(s.wdl);
    case Key::ScanIgnoreHeaderFunctions:
      return tomlBool(s.ignoreHeaderFunctions);
    case Key::SiteProjectName:
      return optional(s.projectName);
    case Key::SiteHeadline:
      return tomlString(s.headline);
    case Key::SiteFootline:
      return tomlString(s.footline);
    case Key::SiteDescription:
      return inlineText(s.description);
    case Key::SiteDescriptionFile:
      return optional(s.description.file);
    case Key::SiteTeam:
      return inlineText(s.team);
    case Key::SiteTeamFile:
      return optional(s.team.file);
    case Key::SiteTemplates:
      return optional(s.templates);
    case Key::UmlEnabled:
      return tomlBool(s.umlEnabled);
    case Key::UmlImage:
      return optional(s.umlImage);
    case Key::UmlDescription:
      return inlineText(s.umlDescription);
    case Key::UmlDescriptionFile:
      return optional(s.umlDescription.file);
    case Key::UmlIncludeGraph:
      return tomlBool(s.includeGraph);
    case Key::PagesPageTitles:
      return tomlBool(s.pageTitles);
    case Key::PagesShowBitmaps:
      return tomlBool(s.showBitmaps);
    case Key::CoverageFailUnder:
      return tomlNumber(s.failUnder);
    case Key::CoverageKinds: {
      std::vector<std::string> names;
      for (model::DeclarationKind kind : s.coverageKinds) names.emplace_back(kindName(kind));
      return tomlStringArray(names);
    }
    default:
      break;
  }
  const std::size_t kind =
      static_cast<std::size_t>(key) - static_cast<std::size_t>(Key::PagesFunctions);
  return tomlBool(s.pages[kind]);
}

// What an unset key means.
std::string unsetMeaning(const ProjectSettings& s, Key key) {
  switch (key) {
    case Key::Output:
      return "not set: export needs -o DIR";
    case Key::SiteProjectName:
      return "not set: the main script's name, " + tomlString(defaultProjectName(s.main));
    case Key::SiteTemplates:
      return "not set: the usual templates";
    case Key::UmlImage:
      return "not set: no picture";
    case Key::SiteDescription:
    case Key::SiteTeam:
    case Key::UmlDescription:
      return "not used: the file is read instead";
    default:
      break;
  }
  return "not set";
}

}  // namespace

std::string reportSettings(const EffectiveSettings& settings) {
  std::string out = "# Project file: " +
                    (settings.projectFile.empty() ? std::string("none") : settings.projectFile) +
                    "\n";
  constexpr std::size_t kColumn = 48;
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const Key key = static_cast<Key>(i);
    const std::optional<std::string> value = valueOf(settings.values, key);
    std::string line = dottedName(key);
    line += value ? " = " + *value : " " + unsetMeaning(settings.values, key);
    if (line.size() < kColumn) line.resize(kColumn, ' ');
    line += "  # ";
    line += originOf(settings.origins, key).describe();
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace tarsel::project
