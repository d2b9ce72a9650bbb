/*
 * Turns names in comment text into links. Declarations are registered first with add(), which
 * counts how many share a name, and link() then walks a comment byte by byte, skipping tags and
 * existing links, and asks linkable() about each candidate. The lookup table holds views of the
 * registered texts, and names refused for having several declarations gather across calls. A name
 * added after a comment was linked does not affect that comment.
 */
#include "search/cross_links.h"

#include "export/page_link.h"

namespace tarsel::search {

namespace {

bool startsName(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool inName(char c) {
  return startsName(c) || (c >= '0' && c <= '9');
}

// The length of the name that starts at `at`, 0 when none does.
std::size_t nameLength(std::string_view text, std::size_t at) {
  if (at >= text.size() || !startsName(text[at])) return 0;
  std::size_t end = at + 1;
  while (end < text.size() && inName(text[end])) ++end;
  return end - at;
}

// `at` may equal the text's size but not exceed it, or substr throws; callers pass the end of a
// name, which stays within that.
bool startsWithAt(std::string_view text, std::size_t at, std::string_view part) {
  return text.substr(at, part.size()) == part;
}

// Whether the tag that starts at `at` (just after '<') opens or closes a link.
bool opensLink(std::string_view text, std::size_t at) {
  return at + 1 < text.size() && (text[at] == 'a' || text[at] == 'A') &&
         (text[at + 1] == ' ' || text[at + 1] == '>' || text[at + 1] == '\t');
}
bool closesLink(std::string_view text, std::size_t at) {
  return at + 2 < text.size() && text[at] == '/' && (text[at + 1] == 'a' || text[at + 1] == 'A') &&
         (text[at + 2] == '>' || text[at + 2] == ' ');
}

}  // namespace

void CrossLinks::add(std::string_view name, std::string_view page, std::string_view anchor) {
  Target& target = targets_[name];
  // Only the first declaration's page is stored, which is enough because a count above 1 is never
  // linked.
  if (target.count++ == 0) {
    target.page = page;
    target.anchor = anchor;
  }
}

const CrossLinks::Target* CrossLinks::linkable(std::string_view name) {
  const auto found = targets_.find(name);
  if (found == targets_.end()) return nullptr;
  const Target& target = found->second;
  if (target.count > 1) {
    // The table's own key is kept, not `name`, which points into the comment and may not outlive
    // it.
    if (ambiguousSeen_.insert(found->first).second) ambiguous_.push_back(found->first);
    return nullptr;
  }
  return target.page.empty() ? nullptr : &target;
}

bool CrossLinks::link(std::string_view text, std::string_view toRoot, std::string& out) {
  // Most comments hold neither form: they are left alone without a copy.
  if (text.find("()") == std::string_view::npos && text.find('`') == std::string_view::npos)
    return false;
  out.clear();
  bool linked = false;
  bool inTag = false;
  int linkDepth = 0;  // inside a link of the comment's own
  std::size_t copied = 0;
  // Copies the text since the last link, then wraps [from, to): in "see run()" it gets 4 and 9,
  // and `copied` becomes 9.
  auto emitLink = [&](std::size_t from, std::size_t to, const Target& target) {
    out.append(text.substr(copied, from - copied));
    out += "<a href=\"";
    out += toRoot;
    site::appendPageLink(out, target.page);
    out += '#';
    out += target.anchor;
    out += "\">";
    out.append(text.substr(from, to - from));
    out += "</a>";
    copied = to;
    linked = true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inTag) {
      inTag = c != '>';
      continue;
    }
    if (c == '<') {
      inTag = true;
      if (opensLink(text, i + 1)) ++linkDepth;
      // A stray closing tag must not take the depth below zero.
      if (closesLink(text, i + 1) && linkDepth > 0) --linkDepth;
      continue;
    }
    if (linkDepth > 0) continue;
    if (c == '`') {
      // `name` or `name()`
      const std::size_t length = nameLength(text, i + 1);
      std::size_t end = i + 1 + length;
      if (length > 0 && startsWithAt(text, end, "()")) end += 2;
      // Only the opening backtick is passed over here, so in "`run() now`" the bare form run() is
      // still found.
      if (length == 0 || !startsWithAt(text, end, "`")) continue;
      if (const Target* target = linkable(text.substr(i + 1, length))) {
        emitLink(i + 1, end, *target);
        i = end;  // the closing backtick, copied with the text after it
      }
      continue;
    }
    if (startsName(c) && (i == 0 || !inName(text[i - 1]))) {
      const std::size_t length = nameLength(text, i);
      if (!startsWithAt(text, i + length, "()")) {
        // With the loop's own step this lands just past the name.
        i += length - 1;
        continue;
      }
      if (const Target* target = linkable(text.substr(i, length)))
        emitLink(i, i + length + 2, *target);
      i += length + 1;
    }
  }
  if (!linked) return false;
  out.append(text.substr(copied));
  return true;
}

}  // namespace tarsel::search
