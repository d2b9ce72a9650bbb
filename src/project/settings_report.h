// The settings in effect, each with where it came from, as `tarseldoc config show` prints them.
#pragma once

#include <string>

#include "project/effective_settings.h"

namespace tarsel::project {

// One line per key: "site.headline = "Starfall"   # tarseldoc.toml:9".
std::string reportSettings(const EffectiveSettings& settings);

}  // namespace tarsel::project
