// The Windows disk, which disk.h makes the RealDisk there. Paths come in as the scripts write
// them: 8-bit text in the system's ANSI code page, with backslashes or slashes. They reach the
// system in UTF-16, made whole (GetFullPathNameW) and behind "\\?\", so the only limit on their
// length is the system's own. The file system ignores case itself: names are used as written.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace tarsel::platform {

class RealDisk : public Disk {
 public:
  bool isFile(std::string_view path) override;
  bool isFolder(std::string_view path) override;
  std::string readStart(std::string_view path, std::size_t limit) override;
  void writePieces(std::string_view path, std::span<const std::string_view> pieces) override;
  bool copyFile(std::string_view from, std::string_view to) override;
  bool copyFolder(std::string_view from, std::string_view intoFolder) override;
  void makeFolders(std::string_view path) override;
  std::optional<std::string> fileIdentity(std::string_view path) override;
  std::optional<FileStamp> fileStamp(std::string_view path) override;
  std::string canonicalFolder(std::string_view path) override;
  std::vector<FolderEntry> list(std::string_view folder) override;

  // The path as callers that split paths at "/" need it: backslashes become slashes (the system
  // finds names in any case itself). A path behind "\\?\" is the system's own and stays as it is.
  std::string resolve(std::string_view path);
};

// The system's own sentence for an error code (GetLastError, WSAGetLastError), in its language,
// without the full stop and line break it ends in: the messages around it are sentences of their
// own.
std::string systemReason(unsigned long error);
// The UTF-16 text of 8-bit text in the ANSI code page; nothing when the bytes are not text there.
std::optional<std::wstring> fromCodePage(std::string_view text);
// The 8-bit text in the ANSI code page of UTF-16 text; nothing when the code page cannot hold it.
std::optional<std::string> toCodePage(std::wstring_view text);
// The path the system is given for `path`: whole, with backslashes, behind "\\?\" (or
// "\\?\UNC\" for a share). A path already behind "\\?\" is taken as it is. Nothing when the path
// is empty or not text in the code page.
std::optional<std::wstring> systemPath(std::string_view path);

}  // namespace tarsel::platform
