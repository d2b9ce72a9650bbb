// The commented layout of a project file, as `init` and the window write it: every row of the
// table of settings, under its table's heading, with its comment.
#include <sstream>

#include "project/effective_settings.h"
#include "project/project_file.h"
#include "project/setting_table.h"
#include "project/toml_values.h"

namespace tarsel::project {

namespace {

void comment(std::ostringstream& out, std::string_view text) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    out << "# " << text.substr(0, end) << '\n';
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

// The value as the layout writes it: a text of several lines as a block over its lines.
std::string layoutValue(const Setting& row, const ProjectSettings& s) {
  if (row.type == SettingType::Block) return tomlBlock(fieldOf<std::vector<std::string>>(row, s));
  return *valueText(row, s);
}

}  // namespace

std::string renderProjectFile(const ProjectSettings& s) {
  std::ostringstream out;
  std::string_view table;
  for (const Setting& row : settingTable()) {
    if (row.table != table) {
      table = row.table;
      out << "\n[" << table << "]\n";
    }
    // A text and the file that may hold it are one entry: the text's comment, then whichever
    // of the two is in use.
    if (row.type == SettingType::TextFile) continue;
    comment(out, row.layoutComment);
    const Setting* written = &row;
    if (row.type == SettingType::Block || row.type == SettingType::Lines) {
      const Setting& file = settingOf(static_cast<Key>(static_cast<std::size_t>(row.key) + 1));
      if (valueText(file, s)) written = &file;
    }
    if (valueText(*written, s)) {
      out << written->name << " = " << layoutValue(*written, s) << '\n';
    } else {
      // A key without a value: commented out, with an example.
      const std::string example =
          row.key == Key::SiteProjectName ? defaultProjectName(s.main) : std::string(row.example);
      out << "# " << row.name << " = " << tomlString(example) << '\n';
    }
  }
  return out.str();
}

}  // namespace tarsel::project
