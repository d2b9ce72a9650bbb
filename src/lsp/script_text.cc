#include "lsp/script_text.h"

#include "platform/text.h"
#include "scan/discovery.h"

namespace tarsel::lsp {

namespace {

bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Turns offsets into the lines' joined text (each line followed by CR LF) into places, for
// offsets asked in rising order.
class PlaceFinder {
 public:
  explicit PlaceFinder(std::string_view text) : text_(text) {}
  BytePlace at(std::size_t offset) {
    for (std::size_t lf = text_.find('\n', lineStart_); lf != std::string_view::npos && lf < offset;
         lf = text_.find('\n', lineStart_)) {
      ++line_;
      lineStart_ = lf + 1;
    }
    return {line_, offset - lineStart_};
  }

 private:
  std::string_view text_;
  std::size_t line_ = 0, lineStart_ = 0;
};

}  // namespace

std::vector<IncludeAt> includesOf(const platform::LineList& lines) {
  std::vector<IncludeAt> found;
  const std::string_view text = lines.text();
  PlaceFinder places(text);
  for (std::size_t from = 0;;) {
    const auto directive = scan::nextInclude(text, from);
    if (!directive) break;
    const std::size_t keyword = platform::findText(text, "#include", from);
    IncludeAt include;
    include.start = places.at(keyword);
    include.end = places.at(directive->resume);
    include.name = std::string(directive->name);
    found.push_back(std::move(include));
    from = directive->resume;
  }
  return found;
}

std::string_view wordAt(std::string_view line, std::size_t byte, std::size_t& start) {
  if (byte > line.size()) byte = line.size();
  // At the end of a word the cursor stands after it.
  if ((byte == line.size() || !isWordByte(line[byte])) && byte > 0 && isWordByte(line[byte - 1]))
    --byte;
  if (byte == line.size() || !isWordByte(line[byte])) return {};
  std::size_t first = byte, last = byte;
  while (first > 0 && isWordByte(line[first - 1])) --first;
  while (last < line.size() && isWordByte(line[last])) ++last;
  start = first;
  return line.substr(first, last - first);
}

}  // namespace tarsel::lsp
