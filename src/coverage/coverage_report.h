// The text report: one line per undocumented declaration ("path:line: kind name"), a table per
// file and per kind, and the total line ("Documented: 812 of 1,024 (79.29 %)").
#pragma once

#include <string>

#include "coverage/coverage_result.h"

namespace tarsel::coverage {

std::string formatText(const CoverageResult& result);
// "Documented: N of M (P %)", as the report ends and the window shows it.
std::string totalLine(const Tally& total);

}  // namespace tarsel::coverage
