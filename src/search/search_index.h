// The site's search index: what the export hands over for each declaration, and the files that
// the search box in every page loads from the export folder, with or without a server.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/declaration_kind.h"

namespace tarsel::search {

// One declaration as the site's search finds it. Texts hold the bytes the tree holds; the index
// shows them as the pages do. An export tells hundreds of thousands of them, so an entry only
// points at its texts: whoever makes entries keeps the texts until the index is written.
struct Entry {
  std::string_view name;
  model::DeclarationKind kind = model::DeclarationKind::Functions;
  std::string_view file;     // the file as the tree names it, e.g. "ai\patrol.c"
  int line = 0;              // the declaration's line in its file, from 1; 0 when not known
  std::string_view page;     // its file's page, relative to the export folder; "" when it has none
  std::string_view anchor;   // the declaration's id on that page; "" when the file has no page
  std::string_view summary;  // the first line of its comment, as the page writes it; may be ""
  // Ends in ';' while a definition of its kind and name exists: the definition comes first.
  bool prototype = false;
};

// Entries as an export keeps them: hundreds of thousands of declarations, so each is a small
// record that points at its texts, and the file and page, which entries of one file share, are
// kept once for them all. Whoever adds entries keeps the texts until the index is written.
class EntryList {
 public:
  EntryList() = default;
  explicit EntryList(const std::vector<Entry>& entries) {
    reserve(entries.size());
    for (const Entry& e : entries) add(e);
  }
  void reserve(std::size_t count) { items_.reserve(count); }
  // `plainAnchor` when the anchor is known to hold only what a link keeps as it is
  // (site::plainInPageLinks), as the ids of PageAnchors do: the index then does not look at its
  // bytes.
  void add(const Entry& e, bool plainAnchor = false) {
    if (places_.empty() || !same(places_.back().file, e.file) || !same(places_.back().page, e.page))
      places_.push_back({e.file, e.page});
    items_.push_back({e.name.data(), e.summary.data(), e.anchor.data(), size32(e.name),
                      size32(e.summary), size32(e.anchor),
                      static_cast<std::uint32_t>(places_.size() - 1), e.line,
                      static_cast<std::uint8_t>(model::indexOf(e.kind)), plainAnchor, e.prototype});
  }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  Entry operator[](std::size_t i) const {
    const Item& item = items_[i];
    const Place& place = places_[item.place];
    return {{item.name, item.nameSize},
            model::kAllDeclarationKinds[item.kind],
            place.file,
            item.line,
            place.page,
            {item.anchor, item.anchorSize},
            {item.summary, item.summarySize},
            item.prototype};
  }
  std::string_view anchor(std::size_t i) const { return {items_[i].anchor, items_[i].anchorSize}; }
  // Entries of one file and page, one after another, share a place; numbered from 0.
  std::uint32_t placeOf(std::size_t i) const { return items_[i].place; }
  bool plainAnchor(std::size_t i) const { return items_[i].plainAnchor; }
  std::size_t places() const { return places_.size(); }
  void setLine(std::size_t i, int line) { items_[i].line = line; }
  void setPrototype(std::size_t i, bool prototype) { items_[i].prototype = prototype; }

 private:
  struct Item {
    const char* name;
    const char* summary;
    const char* anchor;
    std::uint32_t nameSize, summarySize, anchorSize;
    std::uint32_t place;
    int line;
    std::uint8_t kind;
    bool plainAnchor;
    bool prototype;
  };
  struct Place {
    std::string_view file, page;
  };
  // The same view, or two that read alike: a file's entries share their views.
  static bool same(std::string_view a, std::string_view b) {
    return (a.data() == b.data() && a.size() == b.size()) || a == b;
  }
  static std::uint32_t size32(std::string_view text) {
    return static_cast<std::uint32_t>(text.size());
  }
  std::vector<Item> items_;
  std::vector<Place> places_;
};

// A file of the index, named relative to the export folder with '/' between folders.
struct IndexFile {
  std::string name;
  std::string bytes;
};

// The index of a whole export, in the order the entries were given; the same entries give the
// same bytes.
std::vector<IndexFile> indexFiles(const std::vector<Entry>& entries);

// The same files, each handed to `sink` as soon as it is built, as pieces to be written one
// after another: the files of entries first, then root.js, files.js and the others. Nothing
// handed is kept, so an export never holds the whole index.
using IndexSink =
    std::function<void(std::string_view name, std::span<const std::string_view> pieces)>;
void writeIndex(const EntryList& entries, const IndexSink& sink);

// The lines a page adds to its <head> when search is on; `toRoot` leads from the page to the
// export folder ("" for a page at its top). Lines are separated by '\n', with none after the
// last: the page ends each line as it ends its own.
std::string searchHeadLines(std::string_view toRoot);

// The search box, placed by the page frame right after the header block: an empty container
// that templates/search.js fills, so a page read without scripts shows nothing. One line, as
// above.
std::string searchBoxLines(std::string_view toRoot);

// The files the search box needs beside the index, copied from the template folder.
inline constexpr std::string_view kScriptFile = "search.js";
inline constexpr std::string_view kStyleFile = "search.css";

}  // namespace tarsel::search
