// The ids that declarations get on their file pages, so that a link, a search result or an
// index entry lands on the declaration itself.
//
// An id is the kind's short name, a dash and the name, every byte outside [A-Za-z0-9_] written
// as '.' and two upper-case hex digits ("fn-player_move", "var-a.2Db" for "a-b"). The dash is
// escaped too, so that the "-2", "-3" that repeats get can never be a name's own ending.
// Browsers match ids exactly, but people type and compare links without minding case, and some
// servers and disks do not mind it either: ids on one page are kept apart ignoring case, so a
// later "Player" beside "player" becomes "fn-Player-2". An id depends only on the declarations of
// its kind before it on its page with the same name ignoring case, so adding or removing any
// other declaration leaves it as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/declaration_kind.h"
#include "search/byte_buffer.h"

namespace tarsel::search {

// The short name an id starts with: "fn", "action", "panel", "var", "text", "view", "bitmap",
// "string".
std::string_view anchorPrefix(model::DeclarationKind kind);

// The id of a declaration before repeats are told apart.
std::string anchorBase(model::DeclarationKind kind, std::string_view name);

// The ids of one page, handed out in page order. An export asks for hundreds of thousands, so
// the ids taken are kept in one text and found through a table of their places in it.
class PageAnchors {
 public:
  std::string take(model::DeclarationKind kind, std::string_view name) {
    std::string id;
    append(kind, name, id);
    return id;
  }
  // The same, appended to `out`.
  void append(model::DeclarationKind kind, std::string_view name, std::string& out);
  // For the next page.
  void clear();

 private:
  // True when an id of the page is the same ignoring case; takes the id otherwise.
  bool taken(std::string_view id);

  struct Slot {
    std::uint32_t at = 0, size = 0;  // in lowered_; size 0 when free
    std::uint32_t hash = 0;          // of the lowered id
  };
  ByteBuffer lowered_;       // the ids taken, in lower case, one after another
  std::vector<Slot> slots_;  // open addressing, a power of two in size
  std::size_t count_ = 0;
  ByteBuffer id_;  // the id being made
};

}  // namespace tarsel::search
