// The included files met in one scan, in the order first met, each spelled as discovery built it:
// the folder part of its includer's path followed by the name in the directive. A project whose
// includes go round between folders meets tens of thousands of paths of up to some thousand
// characters each, all of them the same few folders over and over; so a path is kept as its
// includer and its name, a few dozen bytes, and a hash index answers "met already?" in constant
// time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarsel::scan {

class KnownFiles {
 public:
  using Id = std::uint32_t;
  static constexpr Id kNoIncluder = UINT32_MAX;

  // A path with its hash, which both the question "met already?" and the recording use.
  struct Key {
    std::string_view path;
    std::size_t hash;
  };
  static Key keyOf(std::string_view path);

  bool contains(const Key& key) const;
  bool contains(std::string_view path) const { return contains(keyOf(path)); }
  // Records the key's path, which must be the folder part of the includer's path followed by
  // `name`; with no includer (a file the scan started from) the path is kept as it stands.
  Id append(Id includer, std::string_view name, const Key& key);
  Id append(Id includer, std::string_view name, std::string_view path) {
    return append(includer, name, keyOf(path));
  }
  // The path of a file met, built again.
  std::string path(Id id) const;
  // Every path met, in the order first met.
  std::vector<std::string> list() const;
  std::size_t size() const { return entries_.size(); }
  void clear();

 private:
  struct Entry {
    Id includer;
    std::string_view name;  // the directive's name; the whole path when there is no includer
    std::string_view
        folder;  // its folder part, which the paths of the files it includes begin with
  };
  // Whether the entry's path is `path`, compared from its end without building it.
  bool spells(Id id, std::string_view path) const;
  std::string_view keep(std::string_view text);

  static constexpr std::size_t kBlockSize = std::size_t{1} << 16;
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<char[]>> blocks_;  // the names, one after the other; never move
  std::size_t used_ = kBlockSize;                // bytes used in the last block
  // Entries by the hash of their path: only the one of that path shares its hash, but for
  // collisions.
  std::unordered_multimap<std::size_t, Id> index_;
};

}  // namespace tarsel::scan
