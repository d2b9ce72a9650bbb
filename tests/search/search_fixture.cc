// Writes a small site of hand-written pages, as `tarseldoc export --search` writes them, with a
// real index of their declarations, for the browser check of the search box:
//   tarsel_search_fixture SITE TEMPLATES
// The pages hold the tree's raw bytes, as the export's do: a name in Windows-1252 bytes, and
// names and comments that would be markup if the box ever read them as such.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "search/index_layout.h"
#include "search/search_index.h"

namespace {

using tarsel::model::DeclarationKind;
using tarsel::search::Entry;

struct Declaration {
  const char* name;
  DeclarationKind kind;
  const char* anchor;
  const char* comment;
};

struct File {
  const char* name;
  bool page;
  std::vector<Declaration> declarations;
};

const std::vector<File> kFiles = {
    {"player.c",
     true,
     {{"player_move", DeclarationKind::Functions, "fn-player_move",
       "moves the player along its path"},
      {"player_move_fast", DeclarationKind::Functions, "fn-player_move_fast",
       "the same, twice as fast"},
      {"player_init", DeclarationKind::Actions, "action-player_init", "called once at start"},
      {"player_speed", DeclarationKind::Variables, "var-player_speed", "in quants per tick"},
      {"caf\xE9_menu", DeclarationKind::Strings, "string-caf_e9_menu", "le caf\xE9 du coin"}}},
    {"hud.c",
     true,
     {{"hud_blip", DeclarationKind::Variables, "var-hud_blip", "the radar dot"},
      {"hud_panel", DeclarationKind::Panels, "panel-hud_panel", "shown while the game runs"},
      {"player_hud", DeclarationKind::Panels, "panel-player_hud", "the player's own panel"},
      {"<img src=x onerror=top.hits++>", DeclarationKind::Functions, "fn-img",
       "</script><img src=y onerror=top.hits++>"}}},
    {"sub\\far.c", false, {{"far_away", DeclarationKind::Functions, "", "lies outside"}}},
};

// The declarations of waves.c that a query for "wave behaviour" finds.
constexpr int kWaveMatches = 50;

void write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The frame of the export's pages, with the search lines where the export places them.
std::string page(const std::string& title, const std::string& content) {
  std::string lines = "<html>\n<head>\n<title>" + title +
                      "</title><link rel=\"stylesheet\" href=\"doc.css\" media=\"screen\" />\n" +
                      tarsel::search::searchHeadLines("") +
                      "\n</head>\n<body>\n<div class=\"outer-container\">\n"
                      "<div class=\"inner-container\">\n<div class=\"header\">\n"
                      "<div class=\"title\"><span class=\"sitename\"><a href=\"index.html\">"
                      "Search fixture</a></span>\n</div>\n</div>\n" +
                      tarsel::search::searchBoxLines("") + "\n<div class=\"main\">\n" +
                      "<div class=\"content\">\n" + content + "</div>\n</div>\n</div>\n</div>\n" +
                      "</body>\n</html>\n";
  std::string crlf;
  for (char c : lines) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tarsel_search_fixture SITE TEMPLATES\n";
    return 2;
  }
  try {
    const std::filesystem::path site = argv[1];
    const std::filesystem::path templates = argv[2];
    std::filesystem::create_directories(site / "search");
    // A query whose first 40 results lie in more files of entries than the box reads at once:
    // every other declaration of waves.c has "wave behaviour" in its comment, and the index
    // below holds two declarations a file.
    std::vector<File> files = kFiles;
    std::deque<std::string> texts;
    File& waves = files.emplace_back(File{"waves.c", true, {}});
    for (int n = 0; n < kWaveMatches; ++n)
      for (const char side : {'a', 'b'}) {
        char name[16];
        std::snprintf(name, sizeof name, "wave_%02d_%c", n, side);
        waves.declarations.push_back({texts.emplace_back(name).c_str(), DeclarationKind::Functions,
                                      texts.emplace_back(std::string("fn-") + name).c_str(),
                                      side == 'a' ? "a wave behaviour" : "calm"});
      }
    std::vector<Entry> entries;
    std::deque<std::string> pageNames;  // the entries point at them
    std::string index;
    for (const File& file : files) {
      std::string content;
      int line = 1;
      for (const Declaration& d : file.declarations) {
        const std::string_view pageName =
            file.page ? pageNames.emplace_back(std::string(file.name) + ".html")
                      : std::string_view();
        entries.push_back(
            {d.name, d.kind, file.name, line, pageName, file.page ? d.anchor : "", d.comment});
        line += 4;
        content += std::string("<h3 id=\"") + d.anchor + "\">" + d.name +
                   "<a class=\"permalink\" href=\"#" + d.anchor + "\">#</a></h3>\n<p>" + d.comment +
                   "</p>\n<br>\n";
      }
      // Room below the last heading, so that landing on an anchor scrolls.
      content += "<div style=\"height: 3000px\"></div>\n";
      if (file.page) {
        write(site / (std::string(file.name) + ".html"), page(file.name, content));
        index += std::string("<li><a href=\"") + file.name + ".html\">" + file.name + "</a></li>\n";
      }
    }
    write(site / "index.html", page("Search fixture", "<ul>\n" + index + "</ul>\n"));
    // Cut as small as a big project's index is cut big: several files of every kind, so that the
    // box must pick the file each name, part and word lies in as the export spreads them.
    tarsel::search::IndexLayout small;
    small.entriesPerChunk = 2;
    small.shardBytes = 48;
    for (const auto& f : tarsel::search::indexFiles(entries, small)) write(site / f.name, f.bytes);
    for (const char* name : {"doc.css", "search.js", "search.css"})
      std::filesystem::copy_file(templates / name, site / name,
                                 std::filesystem::copy_options::overwrite_existing);
  } catch (const std::exception& e) {
    std::cerr << "tarsel_search_fixture: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
