/*
 * Locates include directives and whole words in a script by looking at its bytes, without parsing
 * it. includesOf works on the joined text and turns offsets into places, while wordPlaces goes
 * line by line and carries only an open block comment from one to the next. Columns are bytes, not
 * the editor's characters, and the returned views point into the text passed in, which must
 * outlive them.
 */
#include "lsp/script_text.h"

#include "platform/text.h"
#include "scan/discovery.h"

namespace tarsel::lsp {

namespace {

// Only ASCII counts, whatever the locale; a byte of a longer UTF-8 character ends a word.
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
    // The next search starts where this directive ended, which also keeps the offsets given to the
    // place finder rising.
    from = directive->resume;
  }
  return found;
}

std::string_view identifierOf(std::string_view declaredName) {
  // Without a bracket the search gives npos, and substr then keeps the whole name.
  std::string_view name = declaredName.substr(0, declaredName.find('['));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  return name;
}

// `start` is left as it was when there is no word. With "int foo;" and byte 7, the ';', the
// position steps back to 6 and grows to bytes 4 to 6: "foo", with `start` 4.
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

std::vector<BytePlace> wordPlaces(const platform::LineList& lines, std::string_view name) {
  std::vector<BytePlace> found;
  // A plain text search first spares the walk over the lines when the name is nowhere at all.
  if (name.empty() || lines.text().find(name) == std::string::npos) return found;
  bool inBlockComment = false;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::string_view line = lines[l];
    std::size_t i = 0;
    // Within a block comment a leading '#' is only text, and the line must still be searched for
    // the comment's end.
    if (!inBlockComment) {
      const std::size_t first = line.find_first_not_of(" \t");
      if (first != std::string_view::npos && line[first] == '#') continue;
    }
    while (i < line.size()) {
      if (inBlockComment) {
        const std::size_t end = line.find("*/", i);
        if (end == std::string_view::npos) break;
        inBlockComment = false;
        i = end + 2;
      } else if (line.compare(i, 2, "//") == 0) {
        break;
      } else if (line.compare(i, 2, "/*") == 0) {
        inBlockComment = true;
        i += 2;
      } else if (line[i] == '"' || line[i] == '\'') {
        // A literal ends at its closing quote, or with the line; '\' lets the next byte pass.
        const char quote = line[i++];
        while (i < line.size() && line[i] != quote) i += line[i] == '\\' ? 2 : 1;
        // Steps over the closing quote. After an unclosed literal `i` may lie past the line's end,
        // which the loop's `<` allows for.
        ++i;
      } else if (isWordByte(line[i])) {
        // The whole run is taken before comparing, so "wave" is not found inside "wave_count".
        std::size_t end = i;
        while (end < line.size() && isWordByte(line[end])) ++end;
        if (line.substr(i, end - i) == name) found.push_back({l, i});
        i = end;
      } else {
        ++i;
      }
    }
  }
  return found;
}

std::optional<std::string_view> includeNameBefore(std::string_view line, std::size_t byte) {
  if (byte > line.size()) byte = line.size();
  const std::size_t keyword = line.find("#include");
  if (keyword == std::string_view::npos || keyword > byte) return std::nullopt;
  const std::size_t open = line.find_first_of("\"<", keyword + 8);
  if (open == std::string_view::npos || open >= byte) return std::nullopt;
  // With `#include "wa` and byte 12 the quote is at 9, which gives "wa". Right after the quote the
  // result is an empty name, not nullopt, so a caller can tell the two apart.
  const std::string_view typed = line.substr(open + 1, byte - open - 1);
  if (typed.find_first_of("\">") != std::string_view::npos) return std::nullopt;
  return typed;
}

}  // namespace tarsel::lsp
