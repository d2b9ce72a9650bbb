// Script names that a disk allows and a link cannot hold as they are, each with the link that
// leads to its page: the table that the export's and the search's tests of links share, and a
// project of such files written at run time, so that no odd name lies in the repository.
#pragma once

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tarsel::testing {

struct OddName {
  std::string name;         // of the script, as the disk holds it
  std::string link;         // of its page, as site::pageLink writes it
  std::string defaultLink;  // the same in the default pages' navigation
  std::string function;     // the one function it declares
};

// The code files of the project, the main file first. The main file is the one with a '"':
// no #include directive can name such a file.
inline const std::vector<OddName>& oddNames() {
  static const std::vector<OddName> names = {
      {"say\"hi\".c", "say%22hi%22.c", "say%22hi%22.c", "start"},
      {"lvl 2.c", "lvl%202.c", "lvl 2.c", "blank"},
      {"lvl#2.c", "lvl%232.c", "lvl%232.c", "hash"},
      {"pct%41.c", "pct%2541.c", "pct%2541.c", "percent"},
      {"what?.c", "what%3F.c", "what%3F.c", "question"},
      {"a&b.c", "a%26b.c", "a&b.c", "ampersand"},
      {"caf\xE9.c", "caf%E9.c", "caf\xE9.c", "windows1252"},  // "café" in Windows-1252
      {"Boss.c", "Boss.c", "Boss.c", "upper"},
      {"boss.c", "boss.c", "boss.c", "lower"},
  };
  return names;
}

// Writes the project below `folder` as game/...: the main file includes every other file and
// its function's comment names every other function, as `name()`; each other file's function
// names the main one. Returns the main file's path relative to `folder`.
inline std::string writeOddProject(const TempFolder& folder) {
  const std::vector<OddName>& names = oddNames();
  std::string main;
  std::string calls;
  for (std::size_t i = 1; i < names.size(); ++i) {
    main += "#include \"" + names[i].name + "\"\n";
    calls += " " + names[i].function + "()";
    folder.write("game/" + names[i].name,
                 "function " + names[i].function + "() { // back to start()\n");
  }
  main += "function start() { // calls" + calls + "\n";
  folder.write("game/" + names[0].name, main);
  return "game/" + names[0].name;
}

}  // namespace tarsel::testing
