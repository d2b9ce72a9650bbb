/*
 * Keeps finished pictures on disk, one file per key, so that a drawing with the same text and
 * settings need not be laid out again. An entry carries its own key and the digest and length of
 * its picture, and a reader checks these before it uses the picture. Entries are written under a
 * temporary name and then renamed, which lets several exports share the folder without locks. The
 * file's modification time serves as the time of last use: reading renews it, and the daily
 * cleaning goes by it. Failures on the disk are not reported; they only mean that a picture is not
 * found or not kept.
 */
#include "graph/layout_cache.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "graph/sha256.h"

namespace tarsel::graph {

namespace {

// Entries that start with anything else are refused, so changing this line makes all entries
// stored before count as absent.
constexpr std::string_view kFirstLine = "tarsel-layout-cache 1\n";

long processId() {
#ifdef _WIN32
  return ::_getpid();
#else
  return ::getpid();
#endif
}

}  // namespace

// Only a full path is accepted, as a relative one would put the cache wherever the program was
// started. An empty result means no cache.
std::string userLayoutCacheFolder() {
#ifdef _WIN32
  // The user's own folder for what this machine may throw away, as a full path ("C:\..." or a
  // share's "\\...").
  if (const char* local = std::getenv("LOCALAPPDATA");
      local && (local[0] == '\\' || (local[0] != '\0' && local[1] == ':')))
    return std::string(local) + "\\tarseldoc\\layouts";
  return {};
#else
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
    return std::string(cache) + "/tarseldoc/layouts";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::string(home) + "/.cache/tarseldoc/layouts";
  return {};
#endif
}

// Settings "ab" with text "c" hash "2\nabc", while "a" with "bc" hash "1\nabc".
std::string layoutKey(std::string_view settings, std::string_view drawingText) {
  // The settings' length first, so that no split of the same bytes gives the same key.
  return Sha256().add(std::to_string(settings.size()) + '\n').add(settings).add(drawingText).hex();
}

std::string pictureDigest(std::string_view svg) {
  return Sha256().add(svg).hex();
}

// Must stay in step with headOf, which reads these lines back, and with recordedDigest, which
// works out how long they can be.
std::string cacheEntry(std::string_view key, std::string_view svg) {
  std::string out(kFirstLine);
  out += key;
  out += '\n';
  out += pictureDigest(svg);
  out += ' ';
  out += std::to_string(svg.size());
  out += '\n';
  out += svg;
  return out;
}

namespace {

constexpr std::size_t kHexDigest = kSha256HexSize;

// What the first three lines of an entry say: the digest and length of its picture, and where
// the picture starts.
struct Head {
  // Points into the entry's bytes and is valid only as long as they are.
  std::string_view digest;
  std::size_t length = 0;
  std::size_t start = 0;
};

std::optional<Head> headOf(std::string_view entry, std::string_view key) {
  std::string_view bytes = entry;
  if (bytes.substr(0, kFirstLine.size()) != kFirstLine) return std::nullopt;
  bytes.remove_prefix(kFirstLine.size());
  // The key inside must match the one asked for. The size is tested before the byte after the key
  // is read.
  if (key.empty() || bytes.substr(0, key.size()) != key || bytes.size() <= key.size() ||
      bytes[key.size()] != '\n')
    return std::nullopt;
  bytes.remove_prefix(key.size() + 1);
  if (bytes.size() <= kHexDigest || bytes[kHexDigest] != ' ') return std::nullopt;
  Head head;
  head.digest = bytes.substr(0, kHexDigest);
  bytes.remove_prefix(kHexDigest + 1);
  // The number must be followed by a newline and be written just as to_string writes it: "007" is
  // refused, as it would come back as "7".
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), head.length);
  if (error != std::errc() || end == bytes.data() + bytes.size() || *end != '\n' ||
      bytes.substr(0, static_cast<std::size_t>(end - bytes.data())) != std::to_string(head.length))
    return std::nullopt;
  bytes.remove_prefix(static_cast<std::size_t>(end - bytes.data()) + 1);
  head.start = entry.size() - bytes.size();
  return head;
}

}  // namespace

// Unlike headOf, this needs the whole entry: a file cut short fails on the length, changed bytes
// on the digest.
std::optional<std::size_t> pictureStart(std::string_view entry, std::string_view key) {
  const std::optional<Head> head = headOf(entry, key);
  if (!head) return std::nullopt;
  const std::string_view picture = entry.substr(head->start);
  if (picture.size() != head->length || pictureDigest(picture) != head->digest) return std::nullopt;
  return head->start;
}

// The first two characters of the key name a subfolder, so that no single folder holds all
// entries: "ab12" lies in "ab/12". Keys need at least two characters.
std::string LayoutCache::path(const std::string& key) const {
  return folder_ + '/' + key.substr(0, 2) + '/' + key.substr(2);
}

std::optional<std::string> LayoutCache::find(const std::string& key) const {
  if (!enabled()) return std::nullopt;
  // Opened at its end, so that tellg gives the size; a failed tellg gives -1, taken as 0.
  std::ifstream in(path(key), std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  const std::optional<std::size_t> start = pictureStart(bytes, key);
  if (!start) return std::nullopt;
  bytes.erase(0, *start);
  // Only once the entry has passed its check, so that a damaged one is not kept alive.
  markUsed(key);
  return bytes;
}

// Reads the head alone and does not check the picture against it. The last 24 bytes leave room for
// the length, at most 20 digits in 64 bits, and its newline.
std::optional<std::string> LayoutCache::recordedDigest(const std::string& key) const {
  if (!enabled()) return std::nullopt;
  std::ifstream in(path(key), std::ios::binary);
  // The head's three lines: the first, the key's and the digest's with the picture's length.
  std::string bytes(kFirstLine.size() + key.size() + 1 + kHexDigest + 1 + 24, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A small entry may be shorter than the buffer; the read then fails, but gcount still tells how
  // much arrived.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  const std::optional<Head> head = headOf(bytes, key);
  if (!head) return std::nullopt;
  return std::string(head->digest);
}

void LayoutCache::markUsed(const std::string& key) const {
  // So that forgetUnused keeps it.
  std::error_code error;
  std::filesystem::last_write_time(path(key), std::filesystem::file_time_type::clock::now(), error);
}

void LayoutCache::store(const std::string& key, std::string_view svg) const {
  if (!enabled()) return;
  const std::string file = path(key);
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
  if (error) return;
  // Another export, or another thread of this one, may write the same entry at the same time.
  static std::atomic<unsigned> written{0};
  // Process id and counter keep writers apart. The file lies beside the entry, so the rename stays
  // within one folder and readers never see half an entry.
  const std::string temporary =
      file + ".tmp" + std::to_string(processId()) + "-" + std::to_string(++written);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string entry = cacheEntry(key, svg);
    out.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    // Catches a failed open and a full disk alike, before the rename could put a partial entry in
    // place.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temporary, error);
      return;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) std::filesystem::remove(temporary, error);
}

void LayoutCache::forgetUnused() const {
  if (!enabled()) return;
  namespace fs = std::filesystem;
  using Clock = fs::file_time_type::clock;
  const auto now = Clock::now();
  std::error_code error;
  const fs::path stamp = fs::path(folder_) / "last-cleaned";
  const auto cleaned = fs::last_write_time(stamp, error);
  // At most one cleaning a day, however many exports run. Without a stamp the time cannot be read,
  // and the cleaning goes ahead.
  if (!error && now - cleaned < std::chrono::hours(24)) return;
  const auto oldest = now - std::chrono::hours(24 * kUnusedDays);
  std::vector<fs::path> unused;
  for (fs::recursive_directory_iterator it(folder_, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path() == stamp || !it->is_regular_file(error)) continue;
    // Also catches temporary files left behind by an export that was stopped.
    if (const auto written = it->last_write_time(error); !error && written < oldest)
      unused.push_back(it->path());
  }
  // Removed only after the walk, as deleting files during it could disturb the iterator.
  for (const fs::path& file : unused) fs::remove(file, error);
  std::ofstream{stamp.string(), std::ios::trunc};
}

}  // namespace tarsel::graph
