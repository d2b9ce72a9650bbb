/*
 * Keeps the editor's open buffers by URI and puts their texts into the overlay by path, so that
 * reads see unsaved edits. An open, a change or the close of an open buffer drops the kept
 * snapshots, and text() builds them again as paths are asked for.
 */
#include "lsp/documents.h"

namespace tarsel::lsp {

void Documents::open(const std::string& uri, const std::string& path, std::string text) {
  overlay_.put(path, text);
  buffers_[uri] = {path, std::move(text), ++revisions_};
  forgetTexts();
}

const Buffer* Documents::buffer(const std::string& uri) const {
  const auto found = buffers_.find(uri);
  return found == buffers_.end() ? nullptr : &found->second;
}

void Documents::change(const std::string& uri, std::string text) {
  // The URI must be open already: at() throws std::out_of_range otherwise, where close() just
  // returns.
  Buffer& b = buffers_.at(uri);
  b.text = std::move(text);
  b.revision = ++revisions_;
  overlay_.put(b.path, b.text);
  forgetTexts();
}

void Documents::close(const std::string& uri) {
  const auto found = buffers_.find(uri);
  if (found == buffers_.end()) return;
  // The overlay goes first because the path it needs lives in the entry erased next.
  overlay_.remove(found->second.path);
  buffers_.erase(found);
  forgetTexts();
}

void Documents::forgetTexts() {
  texts_.clear();
  textBytes_ = 0;
}

TextSnapshot Documents::text(const std::string& path) {
  if (const auto known = texts_.find(path); known != texts_.end()) return known->second;
  std::string bytes;
  try {
    if (!overlay_.isFile(path)) return nullptr;
    bytes = overlay_.readFile(path);
  } catch (const platform::FileError&) {
    return nullptr;
  }
  const ByteEncoding encoding = encodingOf(bytes);
  // Counted before the bytes are moved into the line list below.
  textBytes_ += bytes.size();
  auto snapshot = std::make_shared<const FileText>(
      FileText{platform::LineList::fromBytes(std::move(bytes)), encoding});
  texts_.emplace(path, snapshot);
  return snapshot;
}

}  // namespace tarsel::lsp
