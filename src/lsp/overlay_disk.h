// The disk as the editor sees it: the texts of its open buffers, saved or not, in place of the
// files they stand for, and every other file as it is on the disk below. A buffer answers for
// every spelling of its file ("AI\Patrol.h" for ai/patrol.h), as the disk below would. It writes
// nothing: the language server leaves the files to the editor.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/disk.h"

namespace tarsel::lsp {

class OverlayDisk : public platform::Disk {
 public:
  explicit OverlayDisk(platform::Disk& below) : below_(below) {}

  // Puts the text of the buffer of `path` over the file; `path` as the editor names it.
  void put(const std::string& path, std::string text);
  void remove(std::string_view path);
  // Looks again which file each buffer stands for: after files were saved, made or deleted.
  void refresh();

  bool isFile(std::string_view path) override;
  bool isFolder(std::string_view path) override { return below_.isFolder(path); }
  std::string readStart(std::string_view path, std::size_t limit) override;
  void writePieces(std::string_view path, std::span<const std::string_view> pieces) override;
  bool copyFile(std::string_view, std::string_view) override { return false; }
  bool copyFolder(std::string_view, std::string_view) override { return false; }
  void makeFolders(std::string_view path) override;
  void forgetListings() override {
    below_.forgetListings();
    identities_.clear();
  }
  std::optional<std::string> fileIdentity(std::string_view path) override;
  // A buffer's file is never taken as unchanged: its text may differ from the disk's.
  std::optional<platform::FileStamp> fileStamp(std::string_view path) override;
  void willAskIn(std::string_view folder) override { below_.willAskIn(folder); }
  std::string canonicalFolder(std::string_view path) override {
    return below_.canonicalFolder(path);
  }
  // The folder's names on the disk below, and the buffers in it that are no file there yet.
  std::vector<platform::FolderEntry> list(std::string_view folder) override;
  std::string spelling(std::string_view path) override { return below_.spelling(path); }

 private:
  struct Buffer {
    std::string path;
    std::optional<std::string> identity;  // of the file below, when there is one
    std::string text;
  };
  // The buffer whose file the path names; `identity` is the disk's identity of that path when it
  // is known already.
  const Buffer* bufferFor(std::string_view path);
  const Buffer* bufferFor(std::string_view path, const std::optional<std::string>& identity);
  // The disk's identity of the path, asked once until the listings are forgotten: a scan asks
  // about each file's stamp, its bytes and its identity in turn, and the disk below answers each
  // of those with a look at the file.
  const std::optional<std::string>& identityBelow(std::string_view path);

  platform::Disk& below_;
  std::vector<Buffer> buffers_;  // an editor holds few open
  std::unordered_map<std::string, std::optional<std::string>> identities_;
};

}  // namespace tarsel::lsp
