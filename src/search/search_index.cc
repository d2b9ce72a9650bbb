#include "search/search_index.h"

namespace tarsel::search {

// Placeholder until the index lands: no files, no lines.
std::vector<IndexFile> indexFiles(const std::vector<Entry>&) {
  return {};
}

std::string searchHeadLines(std::string_view) {
  return {};
}

std::string searchBoxLines(std::string_view) {
  return {};
}

}  // namespace tarsel::search
