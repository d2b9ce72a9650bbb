// How the index is cut into files. The defaults keep every file of a project of hundreds of
// thousands of declarations small enough that a query loads a few of them; tests cut small
// indexes as they would cut big ones.
#pragma once

#include <cstddef>
#include <vector>

#include "search/ranking.h"
#include "search/search_index.h"

namespace tarsel::search {

struct IndexLayout {
  std::size_t entriesPerChunk = 400;           // declarations in one file of entries
  std::size_t shardBytes = 160 * 1024;         // what a file of names, trigrams or words aims at
  std::size_t summaryLength = kSummaryLength;  // characters of a comment's first line kept
  unsigned threads = 4;  // the files of names, parts and words written beside the chunks when > 1
};

std::vector<IndexFile> indexFiles(const std::vector<Entry>& entries, const IndexLayout& layout);
void writeIndex(const EntryList& entries, const IndexLayout& layout, const IndexSink& sink);

}  // namespace tarsel::search
