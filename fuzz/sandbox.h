// What the fuzz targets share: a private temp folder that the fuzzed code works in, and a disk
// that keeps it there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/disk.h"
#include "scan/user_prompts.h"

namespace tarsel::fuzz {

// The path with "." and empty components dropped and each ".." taking away the component before
// it, backslashes read as slashes, and the path cut at its first NUL; the result is absolute
// when the path was. A ".." at the root stays at the root, as the system treats it.
std::string normalise(std::string_view path);

// Whether `path` (absolute) lies inside `folder` (absolute, normalised), the folder itself too.
bool liesInside(std::string_view path, std::string_view folder);

// A folder of its own below the system's temp folder, removed when the process ends. Its path is
// free of links, so that a lexical check of a path inside it is also the system's answer.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // The folder, without a trailing slash.
  const std::string& root() const { return root_; }
  // Removes everything below `relative` (the folder itself stays) and makes it when missing.
  void empty(std::string_view relative) const;
  // Writes a file below the root, making its folders.
  void write(std::string_view relative, std::string_view bytes) const;
  // Every file, folder and link below the root, each with its size and change time, so that a
  // change outside an allowed folder can be found.
  std::set<std::string> snapshot(std::string_view skipRelative = {}) const;

 private:
  std::string root_;
};

// A real disk fenced into one folder. A read of a path outside it answers as for a missing file;
// a write, copy or folder creation outside the write fence is a fault: the process aborts with
// the path, so the fuzzer keeps the input. Every path written is remembered.
class FencedDisk : public platform::RealDisk {
 public:
  FencedDisk(std::string readFence, std::string writeFence)
      : readFence_(std::move(readFence)), writeFence_(std::move(writeFence)) {}

  bool isFile(std::string_view path) override;
  std::optional<std::string> fileIdentity(std::string_view path) override;
  bool isFolder(std::string_view path) override;
  std::string readStart(std::string_view path, std::size_t limit) override;
  void writePieces(std::string_view path, std::span<const std::string_view> pieces) override;
  bool copyFile(std::string_view from, std::string_view to) override;
  bool copyFolder(std::string_view from, std::string_view intoFolder) override;
  void makeFolders(std::string_view path) override;

  std::set<std::string> written;  // normalised

 private:
  bool readable(std::string_view path) const;
  void mustBeWritable(std::string_view path, std::string_view what);

  std::string readFence_;
  std::string writeFence_;
};

// Prompts that answer every question with a fixed choice and count the messages.
class CountingPrompts : public scan::UserPrompts {
 public:
  explicit CountingPrompts(bool answer) : answer_(answer) {}
  void inform(std::string_view) override { ++messages; }
  bool confirm(std::string_view) override { return answer_; }
  std::size_t messages = 0;

 private:
  bool answer_;
};

// Stops the process with a message when a condition that must hold does not.
void require(bool condition, std::string_view what);

// Reads the fuzz input from the front: bytes and small numbers, zeros once it is used up.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}
  std::uint8_t byte();
  // The text up to the next `separator` (taken away too), or the rest.
  std::string_view chunk(char separator);
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace tarsel::fuzz
