// A real disk that fails on purpose: reads or writes of chosen files throw as a locked file or a
// full disk would, and copies can be made to fail.
#pragma once

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "platform/disk.h"

namespace tarsel::testing {

class FailingDisk : public platform::RealDisk {
 public:
  std::set<std::string> unreadable;  // paths as the program spells them
  std::set<std::string> unwritable;
  int writesBeforeFull = -1;  // after this many writes every write fails; -1: never
  bool copiesFail = false;

  std::string readStart(std::string_view path, std::size_t limit) override {
    if (unreadable.count(std::string(path)))
      throw platform::FileError("Cannot read file", std::string(path), std::strerror(EACCES));
    return RealDisk::readStart(path, limit);
  }
  void writePieces(std::string_view path, std::span<const std::string_view> pieces) override {
    if (unwritable.count(std::string(path)))
      throw platform::FileError("Cannot write file", std::string(path), std::strerror(EACCES));
    if (writesBeforeFull == 0)
      throw platform::FileError("Cannot write file", std::string(path), std::strerror(ENOSPC));
    if (writesBeforeFull > 0) --writesBeforeFull;
    RealDisk::writePieces(path, pieces);
  }
  bool copyFile(std::string_view from, std::string_view to) override {
    return !copiesFail && RealDisk::copyFile(from, to);
  }
  bool copyFolder(std::string_view from, std::string_view to) override {
    return !copiesFail && RealDisk::copyFolder(from, to);
  }
};

}  // namespace tarsel::testing
