#include "project/toml_values.h"

#include <sstream>

#include "project/effective_settings.h"
#include "project/tomlplusplus.h"

namespace tarsel::project {

namespace {
constexpr auto kFlags = toml::format_flags::allow_unicode_strings;

}  // namespace

std::string tomlString(const std::string& text) {
  std::ostringstream out;
  out << toml::toml_formatter(toml::value<std::string>(text), kFlags);
  return out.str();
}

// A text of several lines as a multi-line string that starts on the line after its quotes;
// one line as a plain string.
std::string tomlBlock(const std::vector<std::string>& lines) {
  const std::string text = textOf(lines);
  if (lines.empty()) return tomlString({});
  if (lines.size() == 1 && linesOf(lines[0]) == lines) return tomlString(lines[0]);
  std::ostringstream out;
  out << toml::toml_formatter(toml::value<std::string>(text),
                              kFlags | toml::format_flags::allow_multi_line_strings);
  std::string formatted = out.str();
  // A reader drops a line break straight after the opening quotes: put one there, so that an
  // empty first line is kept.
  if (formatted.rfind("\"\"\"", 0) == 0) formatted.insert(3, "\n");
  return formatted;
}

std::string tomlLine(const std::vector<std::string>& lines) {
  if (lines.size() == 1 && linesOf(lines[0]) == lines) return tomlString(lines[0]);
  return tomlString(textOf(lines));
}

std::string tomlStringArray(const std::vector<std::string>& items) {
  toml::array array;
  for (const std::string& item : items) array.push_back(item);
  std::ostringstream out;
  out << toml::toml_formatter(array, kFlags);
  return out.str();
}

std::string tomlNumber(double value) {
  std::ostringstream out;
  out << toml::toml_formatter(toml::value<double>(value), kFlags);
  return out.str();
}

}  // namespace tarsel::project
