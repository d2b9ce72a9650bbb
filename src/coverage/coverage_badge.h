// A small badge for a project's front page, "docs | 79 %", in the flat style of the common
// build-status badges; its colour steps with the percentage.
#pragma once

#include <string>
#include <string_view>

#include "coverage/coverage_result.h"
#include "platform/disk.h"

namespace tarsel::coverage {

// The SVG; the same total always gives the same bytes.
std::string badgeSvg(const Tally& total);
// The colour for a percentage: green from 90, yellow-green from 75, yellow from 60, orange from
// 40, else red.
std::string_view badgeColour(const Tally& total);

// Writes the badge unless the file already holds exactly these bytes, so that a build that did not
// change the figure leaves the file (and its time stamp) alone. True when it wrote. Throws
// platform::FileError when the file cannot be written.
bool writeBadge(platform::Disk& disk, std::string_view path, const Tally& total);

}  // namespace tarsel::coverage
