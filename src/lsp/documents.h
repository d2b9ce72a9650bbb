// The texts the server answers from: the editor's open buffers, over the disk, and the files
// read from the disk since the last change. Texts are handed out as shared snapshots that never
// change: a request keeps what it holds however the kept files are trimmed in the middle of it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "lsp/overlay_disk.h"
#include "lsp/positions.h"
#include "platform/line_list.h"

namespace tarsel::lsp {

struct FileText {
  platform::LineList lines;
  ByteEncoding encoding;
};
using TextSnapshot = std::shared_ptr<const FileText>;

struct Buffer {
  std::string path;
  std::string text;
  std::uint64_t revision = 0;  // raised by every change of its text
};

class Documents {
 public:
  explicit Documents(platform::Disk& disk) : overlay_(disk) {}

  // The disk as the editor sees it: the buffers over the files.
  OverlayDisk& disk() { return overlay_; }

  void open(const std::string& uri, const std::string& path, std::string text);
  // The buffer of `uri`, if it is open.
  const Buffer* buffer(const std::string& uri) const;
  void change(const std::string& uri, std::string text);
  void close(const std::string& uri);
  // The open buffers, by URI.
  const std::map<std::string, Buffer>& buffers() const { return buffers_; }

  // The file's lines as the editor has them: its buffer, else the disk's file; none when neither.
  TextSnapshot text(const std::string& path);
  // Lets go of every file read: after any change of a file.
  void forgetTexts();
  // Lets go of them when they hold more than the budget; what a request holds stays whole.
  void trimTexts() {
    if (textBytes_ > kMostTextBytes) forgetTexts();
  }

 private:
  static constexpr std::size_t kMostTextBytes = 8 << 20;

  OverlayDisk overlay_;
  std::map<std::string, Buffer> buffers_;  // by URI
  std::uint64_t revisions_ = 0;
  std::map<std::string, TextSnapshot> texts_;  // by path, files read since the last change
  std::size_t textBytes_ = 0;                  // the bytes of those files
};

}  // namespace tarsel::lsp
