// Single values written as TOML, for the written file and for `config show`.
#pragma once

#include <string>
#include <vector>

namespace tarsel::project {

std::string tomlString(const std::string& text);
// A text of several lines as a multi-line string; one line or none as a plain string.
std::string tomlBlock(const std::vector<std::string>& lines);
// A text of several lines as one string on one line, line breaks escaped.
std::string tomlLine(const std::vector<std::string>& lines);
std::string tomlStringArray(const std::vector<std::string>& items);
std::string tomlNumber(double value);
inline std::string tomlBool(bool on) {
  return on ? "true" : "false";
}

}  // namespace tarsel::project
