// What the program and its layout process say to each other over the process's standard input
// and output. Each message is one record: a line "TAG LENGTH\n" and LENGTH bytes. The program
// asks with tag "n", "q" or "f" (the normal, quick or fast settings) and a drawing's text; the
// layout process answers each with "1" and the SVG, or "0" and what the library said.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "graph/graphviz.h"

namespace tarsel::graph {

char effortTag(Effort effort);
// None for a tag that names no settings.
std::optional<Effort> effortOfTag(char tag);

struct Record {
  char tag = 0;
  std::string bytes;
};

std::string recordText(char tag, std::string_view bytes);

// Takes the bytes of a stream as they come and gives back its records one by one.
class RecordReader {
 public:
  void take(std::string_view bytes) { buffer_ += bytes; }
  // The next whole record, if one has come; a record whose first line is not "TAG LENGTH" makes
  // the stream `broken`.
  std::optional<Record> next();
  bool broken() const { return broken_; }
  bool empty() const { return start_ == buffer_.size(); }

 private:
  std::string buffer_;
  std::size_t start_ = 0;
  bool broken_ = false;
};

// The environment variable that makes the layout process crash or hang, for tests:
// "crash:normal:LABEL", "hang:any:LABEL" and so on, for a drawing with a node labelled LABEL;
// "normal" is the first try (with the normal or the quick settings), not the fast fall-back.
inline constexpr const char* kLayoutFaultVariable = "TARSEL_LAYOUT_FAULT";

}  // namespace tarsel::graph
