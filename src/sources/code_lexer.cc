/*
 * Cuts one line at a time into tokens in a single scan from left to right, each branch taking the
 * longest piece that starts at the current byte. The tokens are views into the line, so the line
 * must outlive them. Only the open block comment is carried between calls: feed lines in file
 * order and reset before another file.
 */
#include "sources/code_lexer.h"

#include <algorithm>

#include "sources/keywords.h"

namespace tarsel::sources {

bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void CodeLexer::line(std::string_view text, std::vector<Token>& out) {
  out.clear();
  const auto add = [&](TokenKind kind, std::size_t from, std::size_t to) {
    if (to == from) return;
    // Plain bytes next to plain bytes are one token.
    if (kind == TokenKind::Plain && !out.empty() && out.back().kind == TokenKind::Plain &&
        out.back().text.data() + out.back().text.size() == text.data() + from) {
      // Only the length changes, as the bytes adjoin in the line: the " ", "/" and " " of "a / b"
      // end up as one token.
      out.back().text =
          std::string_view(out.back().text.data(), out.back().text.size() + to - from);
      return;
    }
    out.push_back({kind, text.substr(from, to - from)});
  };
  std::size_t i = 0;
  if (!inBlockComment_) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first != std::string_view::npos && text[first] == '#') {
      add(TokenKind::Plain, 0, first);
      add(TokenKind::Directive, first, text.size());
      return;
    }
  }
  while (i < text.size()) {
    const std::size_t from = i;
    if (inBlockComment_) {
      const std::size_t end = text.find("*/", i);
      i = end == std::string_view::npos ? text.size() : end + 2;
      inBlockComment_ = end == std::string_view::npos;
      add(TokenKind::Comment, from, i);
    } else if (text.compare(i, 2, "//") == 0) {
      add(TokenKind::Comment, from, text.size());
      return;
    } else if (text.compare(i, 2, "/*") == 0) {
      inBlockComment_ = true;
      i += 2;
      add(TokenKind::Comment, from, i);
      // The rest of the comment joins the same token.
      const std::size_t end = text.find("*/", i);
      i = end == std::string_view::npos ? text.size() : end + 2;
      inBlockComment_ = end == std::string_view::npos;
      out.back().text = text.substr(from, i - from);
    } else if (text[i] == '"' || text[i] == '\'') {
      // A literal ends at its closing quote, or with the line; '\' lets the next byte pass.
      const char quote = text[i++];
      while (i < text.size() && text[i] != quote) i += text[i] == '\\' ? 2 : 1;
      i = std::min(i + 1, text.size());
      add(TokenKind::String, from, i);
    } else if (isWordByte(text[i])) {
      while (i < text.size() && isWordByte(text[i])) ++i;
      if (isDigit(text[from])) {
        // 1.5 is one number; 0x1F is already one word.
        if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1]))
          for (++i; i < text.size() && isWordByte(text[i]);) ++i;
        add(TokenKind::Number, from, i);
      } else {
        const std::string_view word = text.substr(from, i - from);
        add(isKeyword(word) ? TokenKind::Keyword : TokenKind::Name, from, i);
      }
    } else if (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1]) &&
               (i == 0 || !isWordByte(text[i - 1]))) {
      for (++i; i < text.size() && isWordByte(text[i]);) ++i;
      add(TokenKind::Number, from, i);
    } else {
      // Stops before '/' and '.', which may start a comment or a number, so the loop above gets to
      // test them.
      while (i < text.size() && !isWordByte(text[i]) && text[i] != '"' && text[i] != '\'' &&
             text[i] != '/' && text[i] != '.')
        ++i;
      if (i == from) ++i;  // a lone '/' or '.'
      add(TokenKind::Plain, from, i);
    }
  }
}

}  // namespace tarsel::sources
