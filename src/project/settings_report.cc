/*
 * Renders the settings in effect as text, walking the setting table in its order and joining each
 * row's value, or the meaning of its absence, with the origin recorded for its key.
 */
#include "project/settings_report.h"

#include "project/setting_table.h"
#include "project/toml_values.h"

namespace tarsel::project {

namespace {

// What an unset key means.
std::string unsetMeaning(const Setting& row, const ProjectSettings& s) {
  // A text whose file is read shows its value under the file's key.
  if (row.type == SettingType::Block || row.type == SettingType::Lines)
    return "not used: the file is read instead";
  // The name derived from `main` is appended with nothing between, so the row's wording has to
  // bring its own trailing space.
  if (row.key == Key::SiteProjectName)
    return std::string(row.unsetMeaning) + tomlString(defaultProjectName(s.main));
  if (row.unsetMeaning.empty()) return "not set";
  return std::string(row.unsetMeaning);
}

}  // namespace

std::string reportSettings(const EffectiveSettings& settings) {
  std::string out = "# Project file: " +
                    (settings.projectFile.empty() ? std::string("none") : settings.projectFile) +
                    "\n";
  constexpr std::size_t kColumn = 48;
  for (const Setting& row : settingTable()) {
    const std::optional<std::string> value = valueText(row, settings.values);
    std::string line = dottedName(row.key);
    line += value ? " = " + *value : " " + unsetMeaning(row, settings.values);
    // Without the test, resize would cut longer lines. Widths are in bytes: a 20-byte line gets
    // its # at offset 50, a 60-byte one at 62.
    if (line.size() < kColumn) line.resize(kColumn, ' ');
    line += "  # ";
    line += originOf(settings.origins, row.key).describe();
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace tarsel::project
