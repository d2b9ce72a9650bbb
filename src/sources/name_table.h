// The declared names of a project, found by their bytes. A source page looks up every word it
// shows, most of them names of nothing, so the table is one array of slots (open addressing),
// each holding a name's hash beside its id: a word's bytes are compared only when the hashes agree.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tarsel::sources {

class NameTable {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // The id of `name` (0, 1, 2… in the order first added) and whether it was new. The text must
  // outlive the table.
  std::pair<std::uint32_t, bool> add(std::string_view name);
  // The id of `name`, or kNone.
  std::uint32_t find(std::string_view name) const;
  std::size_t size() const { return texts_.size(); }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t id = kNone;
  };
  static std::uint32_t hashOf(std::string_view text);
  // The slot that holds `text`, or the free slot where it would go.
  std::size_t slotOf(std::string_view text, std::uint32_t hash) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two in size, never more than half full
  std::vector<std::string_view> texts_;
};

}  // namespace tarsel::sources
