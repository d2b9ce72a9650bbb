// Fuzz target: the source pages' lexer on any script text. The tokens of each line must be the
// line exactly, none empty; a name is a whole word that is no keyword, so that the where-used
// lists and the links count only what the language server's references count.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/line_list.h"
#include "sandbox.h"
#include "sources/code_lexer.h"
#include "sources/keywords.h"

using namespace tarsel;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::LineList lines =
      platform::LineList::fromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  sources::CodeLexer lexer;
  std::vector<sources::Token> tokens;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::string_view line = lines[l];
    lexer.line(line, tokens);
    const char* at = line.data();
    for (const sources::Token& token : tokens) {
      require(!token.text.empty(), "a token is empty");
      require(token.text.data() == at, "the tokens leave a gap or overlap");
      at += token.text.size();
      if (token.kind != sources::TokenKind::Name) continue;
      for (const char c : token.text)
        require(sources::isWordByte(c), "a name holds a non-word byte");
      require(!sources::isKeyword(token.text), "a keyword is taken for a name");
      const bool startsWord =
          token.text.data() == line.data() || !sources::isWordByte(token.text.data()[-1]);
      const std::size_t end =
          static_cast<std::size_t>(token.text.data() - line.data()) + token.text.size();
      require(startsWord && (end == line.size() || !sources::isWordByte(line[end])),
              "a name is part of a word");
    }
    require(at == line.data() + line.size(), "the tokens do not reach the line's end");
  }
  return 0;
}
