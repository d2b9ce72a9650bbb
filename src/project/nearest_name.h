// The name a slip of the keyboard most likely meant, for "did you mean" in the messages of the
// project file and the command line alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tarsel::project {

// How far apart two names are: the edits (insert, delete, replace, swap of neighbours) that make
// one the other, letters compared without regard to ASCII case.
std::size_t editDistance(std::string_view a, std::string_view b);

// The name among `names` nearest to `name`, when one is near enough to be a slip.
std::optional<std::string_view> nearest(std::string_view name,
                                        const std::vector<std::string_view>& names);

}  // namespace tarsel::project
