// The report as JSON, schema 1, for tools: the same figures as the text report.
#pragma once

#include <string>

#include "coverage/coverage_result.h"

namespace tarsel::coverage {

// Names and paths that are not valid UTF-8 (scripts written in a Windows code page) have their
// stray bytes replaced by U+FFFD: JSON must be UTF-8, and the text report keeps the bytes.
std::string formatJson(const CoverageResult& result);

}  // namespace tarsel::coverage
