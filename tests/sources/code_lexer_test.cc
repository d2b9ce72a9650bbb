// The source pages' lexer: each kind of token, what goes on over lines, and what must stay out of
// names (the where-used lists count only names).
#include "sources/code_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarsel::sources {
namespace {

// A line's tokens written compactly: "k:function |n:move|p:(" and so on.
std::string shown(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    // Indexed by the numeric value of the token's kind, so the letters must stay in the order of
    // that enumeration. In the rows below, w is a name, d a directive and p everything else,
    // spaces included.
    static constexpr char kLetters[] = {'p', 'c', 's', 'n', 'k', 'd', 'w'};
    if (!out.empty()) out += '|';
    out += kLetters[static_cast<int>(t.kind)];
    out += ':';
    out += t.text;
  }
  return out;
}

TEST(CodeLexer, CutsEachLineIntoTokensOfItsKind) {
  // Neighbouring spaces and punctuation form one p token, as in "p:) {". A string left open runs
  // to the end of its line, and an escaped quote does not close it. The indentation before a
  // directive is a token of its own.
  const struct {
    const char* line;
    const char* tokens;
  } rows[] = {
      {"function move(x) {", "k:function|p: |w:move|p:(|w:x|p:) {"},
      {"  var speed = 5; // fast", "p:  |k:var|p: |w:speed|p: = |n:5|p:; |c:// fast"},
      {"x = 0x1F + 1.5 + .25;", "w:x|p: = |n:0x1F|p: + |n:1.5|p: + |n:.25|p:;"},
      {"s = \"a // not a comment\";", "w:s|p: = |s:\"a // not a comment\"|p:;"},
      {"s = \"say \\\"hi\\\"\" + t;", "w:s|p: = |s:\"say \\\"hi\\\"\"|p: + |w:t|p:;"},
      {"c = 'x';", "w:c|p: = |s:'x'|p:;"},
      {"s = \"never closed", "w:s|p: = |s:\"never closed"},
      {"s = \"ends in a backslash\\", "w:s|p: = |s:\"ends in a backslash\\"},
      {"a /* inside */ b", "w:a|p: |c:/* inside */|p: |w:b"},
      {"#include \"lib\\x.h\"", "d:#include \"lib\\x.h\""},
      {"  #define MAX 3 // a directive line is one token",
       "p:  |d:#define MAX 3 // a directive line is one token"},
      {"PANEL* hud = { flags = VISIBLE; }",
       "k:PANEL|p:* |w:hud|p: = { |w:flags|p: = |w:VISIBLE|p:; }"},
      {"if (p == NULL) return;", "k:if|p: (|w:p|p: == |k:NULL|p:) |k:return|p:;"},
      {"a / b", "w:a|p: / |w:b"},
      {"x.y", "w:x|p:.|w:y"},
      {"</script><img src=x onerror=alert(1)>",
       "p:</|w:script|p:><|w:img|p: |w:src|p:=|w:x|p: |w:onerror|p:=|w:alert|p:(|n:1|p:)>"},
      {"", ""},
  };
  for (const auto& row : rows) {
    // A new lexer for each row, since an open block comment is carried from one line to the next.
    CodeLexer lexer;
    std::vector<Token> tokens;
    lexer.line(row.line, tokens);
    std::string joined;
    for (const Token& t : tokens) joined += t.text;
    // Checked apart from the kinds: a lexer that dropped or doubled a character would change the
    // code that is shown.
    EXPECT_EQ(joined, row.line) << "the tokens are the whole line";
    EXPECT_EQ(shown(tokens), row.tokens) << row.line;
  }
}

TEST(CodeLexer, ABlockCommentGoesOnOverLinesUntilItEnds) {
  // One lexer reads all the rows in order, because each row's result depends on the comment state
  // the row before it left.
  CodeLexer lexer;
  std::vector<Token> tokens;
  const struct {
    const char* line;
    const char* tokens;
  } lines[] = {
      {"a /* opens", "w:a|p: |c:/* opens"},
      {"#include \"inside.h\"", "c:#include \"inside.h\""},  // no directive inside a comment
      {"still \"inside\" */ b", "c:still \"inside\" */|p: |w:b"},
      {"/* unterminated at the end", "c:/* unterminated at the end"},
  };
  for (const auto& row : lines) {
    // The same vector is passed each time and must then hold this line's tokens alone, so the call
    // has to replace what was there.
    lexer.line(row.line, tokens);
    EXPECT_EQ(shown(tokens), row.tokens) << row.line;
  }
  // The last row leaves a comment open. Without the reset, "c" would come out as "c:c" instead of
  // "w:c".
  lexer.reset();
  lexer.line("c", tokens);
  EXPECT_EQ(shown(tokens), "w:c") << "a new file starts outside any comment";
}

}  // namespace
}  // namespace tarsel::sources
