// The small lexer behind the source pages' colours: a script's line cut into comments, strings,
// numbers, keywords, directives and names, by the rules the language server's references follow
// (a name is a whole word outside comments, strings and directive lines), so that where the pages
// say a name is used and where the editor finds it agree.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarsel::sources {

enum class TokenKind : std::uint8_t { Plain, Comment, String, Number, Keyword, Directive, Name };

struct Token {
  TokenKind kind;
  std::string_view text;  // a part of the line
  friend bool operator==(const Token&, const Token&) = default;
};

// Lexes a file line by line, in order: a block comment goes on over the lines until it ends.
class CodeLexer {
 public:
  // The tokens of one line (without its line break), in order, together exactly the line;
  // `out` is cleared first.
  void line(std::string_view text, std::vector<Token>& out);
  void reset() { inBlockComment_ = false; }

 private:
  bool inBlockComment_ = false;
};

bool isWordByte(char c);

}  // namespace tarsel::sources
