// Pictures laid out before, kept as files between runs so that a drawing whose text and layout
// settings have not changed is not laid out again. Each entry is named by the SHA-256 of the
// settings and the drawing's text, and holds that name and the SHA-256 of its picture, so that an
// entry cut short, changed or copied from another drawing is never taken: it is laid out again
// and written anew. The cache is only ever a help: a folder that cannot be read or written just
// means more layouts. An entry found is marked as used; entries unused for kUnusedDays go, looked
// for at most once a day.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarsel::graph {

// The user's cache folder for layouts: $XDG_CACHE_HOME/tarseldoc/layouts, else
// $HOME/.cache/tarseldoc/layouts; on Windows %LOCALAPPDATA%\tarseldoc\layouts. Empty when no
// such variable holds a full path.
std::string userLayoutCacheFolder();

// The key of a drawing's picture: the SHA-256 of the settings and the text, in hex.
std::string layoutKey(std::string_view settings, std::string_view drawingText);

// The SHA-256 of a picture, in hex, as an entry records it.
std::string pictureDigest(std::string_view svg);

// An entry's bytes, and where the picture starts in them; none when they are not an entry for
// `key` whose picture is whole and unchanged.
std::string cacheEntry(std::string_view key, std::string_view svg);
std::optional<std::size_t> pictureStart(std::string_view entry, std::string_view key);

inline constexpr int kUnusedDays = 30;

class LayoutCache {
 public:
  // An empty folder: no cache; nothing is found and nothing kept.
  explicit LayoutCache(std::string folder) : folder_(std::move(folder)) {}
  bool enabled() const { return !folder_.empty(); }
  std::optional<std::string> find(const std::string& key) const;
  // The digest (pictureDigest) that the entry for `key` records for its picture, read from the
  // entry's head alone; none when there is no such entry. The picture is neither read nor
  // checked: whoever takes the digest checks bytes of its own against it, and then marks the
  // entry as used.
  std::optional<std::string> recordedDigest(const std::string& key) const;
  void markUsed(const std::string& key) const;
  // Written under another name and renamed, so that a reader never sees half an entry.
  void store(const std::string& key, std::string_view svg) const;
  // Removes the entries (and pieces of unfinished ones) unused for kUnusedDays, unless that was
  // done less than a day ago.
  void forgetUnused() const;

 private:
  std::string path(const std::string& key) const;
  std::string folder_;
};

}  // namespace tarsel::graph
