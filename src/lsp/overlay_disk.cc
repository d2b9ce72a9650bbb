/*
 * Answers disk questions from the open buffers first and from the disk below otherwise. A path is
 * matched to a buffer by its exact spelling or by the identity of the file below, and those
 * identities are remembered until forgetListings(). Reading, stamping and identifying go through
 * that match, while writing and making folders throw.
 */
#include "lsp/overlay_disk.h"

#include <algorithm>

#include "platform/path.h"

namespace tarsel::lsp {

void OverlayDisk::put(const std::string& path, std::string text) {
  // A path already put keeps its entry and identity and only changes its text; the identity is
  // looked up again in refresh().
  for (Buffer& b : buffers_)
    if (b.path == path) {
      b.text = std::move(text);
      return;
    }
  buffers_.push_back({path, below_.fileIdentity(path), std::move(text)});
}

void OverlayDisk::remove(std::string_view path) {
  std::erase_if(buffers_, [&](const Buffer& b) { return b.path == path; });
}

void OverlayDisk::refresh() {
  forgetListings();
  for (Buffer& b : buffers_) b.identity = below_.fileIdentity(b.path);
}

// A path without an identity is remembered too, so it is not asked again. The reference survives
// later insertions, as an unordered_map does not move its elements, but not forgetListings().
const std::optional<std::string>& OverlayDisk::identityBelow(std::string_view path) {
  const auto [at, isNew] = identities_.try_emplace(std::string(path));
  if (isNew) at->second = below_.fileIdentity(path);
  return at->second;
}

const OverlayDisk::Buffer* OverlayDisk::bufferFor(std::string_view path) {
  if (buffers_.empty()) return nullptr;
  // The exact spelling is tried over all buffers first, which spares the look at the disk when it
  // matches.
  for (const Buffer& b : buffers_)
    if (b.path == path) return &b;
  return bufferFor(path, identityBelow(path));
}

const OverlayDisk::Buffer* OverlayDisk::bufferFor(std::string_view path,
                                                  const std::optional<std::string>& identity) {
  // Two empty optionals compare equal, so without the test of `identity` any path that has no file
  // below would match the first buffer that has none either.
  for (const Buffer& b : buffers_)
    if (b.path == path || (identity && b.identity == identity)) return &b;
  return nullptr;
}

bool OverlayDisk::isFile(std::string_view path) {
  // A buffer under another spelling stands for a file that the disk has too.
  return std::ranges::any_of(buffers_, [&](const Buffer& b) { return b.path == path; }) ||
         below_.isFile(path);
}

std::string OverlayDisk::readStart(std::string_view path, std::size_t limit) {
  if (const Buffer* b = bufferFor(path)) return b->text.substr(0, limit);
  return below_.readStart(path, limit);
}

void OverlayDisk::writePieces(std::string_view path, std::span<const std::string_view>) {
  throw platform::FileError("write", std::string(path), "the language server writes no file");
}

void OverlayDisk::makeFolders(std::string_view path) {
  throw platform::FileError("create", std::string(path), "the language server writes no file");
}

std::optional<std::string> OverlayDisk::fileIdentity(std::string_view path) {
  const std::optional<std::string>& identity = identityBelow(path);
  // A buffer with no file below is identified by its own path, so a new unsaved file still has an
  // identity. With a file below, every spelling gets that file's identity.
  if (const Buffer* b = bufferFor(path, identity)) return b->identity ? *b->identity : b->path;
  return identity;
}

std::optional<platform::FileStamp> OverlayDisk::fileStamp(std::string_view path) {
  std::optional<platform::FileStamp> stamp = below_.fileStamp(path);
  // The look at the file answers for its identity too, until the listings are forgotten.
  const std::optional<std::string>& identity =
      identities_
          .insert_or_assign(std::string(path),
                            stamp ? std::optional(stamp->identity) : std::optional<std::string>())
          .first->second;
  if (const Buffer* b = bufferFor(path, identity))
    return platform::FileStamp{b->identity ? *b->identity : b->path, std::nullopt, std::nullopt};
  return stamp;
}

std::vector<platform::FolderEntry> OverlayDisk::list(std::string_view folder) {
  std::vector<platform::FolderEntry> entries;
  std::optional<platform::FileError> unlisted;
  try {
    entries = below_.list(folder);
  } catch (const platform::FileError& e) {
    // Held back, not thrown at once, because buffers may still supply entries for this folder.
    unlisted = e;
  }
  const std::string real = below_.canonicalFolder(folder);
  bool added = false;
  for (const Buffer& b : buffers_) {
    const std::string_view name = platform::fileNamePart(b.path);
    // Folders are compared in canonical form, so a buffer opened under another spelling of the
    // folder is listed too. An empty canonical name matches no buffer, and a name already listed
    // is not added twice.
    if (real.empty() || below_.canonicalFolder(platform::folderPart(b.path)) != real ||
        std::ranges::find(entries, name, &platform::FolderEntry::name) != entries.end())
      continue;
    entries.push_back({std::string(name), false});
    added = true;
  }
  // A folder that cannot be listed still holds the buffers put there.
  if (unlisted && !added) throw *unlisted;
  // The added buffers stand at the end until this sort puts them in name order among the rest.
  std::ranges::sort(entries, {}, &platform::FolderEntry::name);
  return entries;
}

}  // namespace tarsel::lsp
