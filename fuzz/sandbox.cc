/*
 * Keeps fuzzed code inside a temp folder and stops the process when a check fails. Each fence
 * decision is lexical: normalise tidies the path, liesInside compares it with a folder, and
 * FencedDisk calls RealDisk only afterwards. Path and folder must therefore be spelled alike,
 * which is why the Sandbox constructor resolves the links in its root. Outside the fence a read
 * fails softly, while a write aborts.
 */
#include "sandbox.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/path.h"

namespace fs = std::filesystem;

namespace tarsel::fuzz {

std::string normalise(std::string_view path) {
  // The system reads a path up to its first NUL, whatever follows.
  const std::string slashed = platform::toDiskPath(path.substr(0, path.find('\0')));
  const bool absolute = !slashed.empty() && slashed[0] == '/';
  std::vector<std::string_view> parts;
  std::string_view rest(slashed);
  while (!rest.empty()) {
    const std::size_t cut = rest.find('/');
    const std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A relative path keeps the climbs it cannot resolve, so "a/../../b" gives "../b" and a
      // second ".." does not cancel the first; an absolute path drops them, so "/a/../../b" gives
      // "/b".
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back(part);
      continue;
    }
    parts.push_back(part);
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

bool liesInside(std::string_view path, std::string_view folder) {
  const std::string p = normalise(path);
  if (p.empty() || p[0] != '/') return false;  // relative to wherever the process stands
  // The byte after the prefix must be a slash: with the folder "/tmp/box", "/tmp/box/a" passes and
  // "/tmp/box2" does not. A folder given with a trailing slash would match none of its contents.
  return p == folder || (p.size() > folder.size() && p.compare(0, folder.size(), folder) == 0 &&
                         p[folder.size()] == '/');
}

Sandbox::Sandbox() {
  std::string pattern = (fs::temp_directory_path() / "tarsel-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it gets the string's own buffer, and pattern then holds
  // the real name for canonical.
  require(::mkdtemp(pattern.data()) != nullptr, "cannot make the sandbox folder");
  root_ = fs::canonical(pattern).string();
}

Sandbox::~Sandbox() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void Sandbox::empty(std::string_view relative) const {
  // An absolute argument would replace root_ in this join, so it must be relative; the same holds
  // in write.
  const fs::path folder = fs::path(root_) / std::string(relative);
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

void Sandbox::write(std::string_view relative, std::string_view bytes) const {
  const fs::path file = fs::path(root_) / std::string(relative);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  require(out.good(), "cannot write a sandbox file");
}

std::set<std::string> Sandbox::snapshot(std::string_view skipRelative) const {
  std::set<std::string> out;
  const std::string skip = skipRelative.empty() ? "" : root_ + "/" + std::string(skipRelative);
  std::error_code ec;
  // The iterator does not descend through links to folders, so a link back to the root cannot make
  // it loop.
  for (auto it = fs::recursive_directory_iterator(root_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string path = it->path().string();
    if (!skip.empty() && liesInside(path, skip)) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    // lstat describes a link itself rather than its target, so a retargeted link shows up too.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    out.insert(path + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) +
               "." + std::to_string(st.st_mtim.tv_nsec));
  }
  return out;
}

bool FencedDisk::readable(std::string_view path) const {
  return liesInside(path, readFence_);
}

void FencedDisk::mustBeWritable(std::string_view path, std::string_view what) {
  if (!liesInside(path, writeFence_)) {
    std::fprintf(stderr, "FencedDisk: %.*s outside %s: \"%.*s\"\n", static_cast<int>(what.size()),
                 what.data(), writeFence_.c_str(), static_cast<int>(path.size()), path.data());
    std::abort();
  }
  // Recorded before the disk is touched, so a write that then fails still counts.
  written.insert(normalise(path));
}

bool FencedDisk::isFile(std::string_view path) {
  return readable(path) && RealDisk::isFile(path);
}

std::optional<std::string> FencedDisk::fileIdentity(std::string_view path) {
  if (!readable(path)) return std::nullopt;
  return RealDisk::fileIdentity(path);
}

bool FencedDisk::isFolder(std::string_view path) {
  return readable(path) && RealDisk::isFolder(path);
}

std::string FencedDisk::readStart(std::string_view path, std::size_t limit) {
  if (!readable(path))
    throw platform::FileError("Cannot read file", std::string(path), std::strerror(ENOENT));
  return RealDisk::readStart(path, limit);
}

void FencedDisk::writePieces(std::string_view path, std::span<const std::string_view> pieces) {
  mustBeWritable(path, "a write");
  RealDisk::writePieces(path, pieces);
}

bool FencedDisk::copyFile(std::string_view from, std::string_view to) {
  // The target is checked first, so a bad one aborts even when the source is unreadable; an
  // unreadable source alone returns false.
  mustBeWritable(to, "a copy");
  return readable(from) && RealDisk::copyFile(from, to);
}

bool FencedDisk::copyFolder(std::string_view from, std::string_view intoFolder) {
  mustBeWritable(intoFolder, "a folder copy");
  return readable(from) && RealDisk::copyFolder(from, intoFolder);
}

void FencedDisk::makeFolders(std::string_view path) {
  mustBeWritable(path, "a new folder");
  RealDisk::makeFolders(path);
}

void require(bool condition, std::string_view what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  // An abort rather than an exception, so that no catch in the fuzzed code can swallow the
  // failure.
  std::abort();
}

std::uint8_t InputReader::byte() {
  if (rest_.empty()) return 0;
  const auto b = static_cast<std::uint8_t>(rest_[0]);
  rest_.remove_prefix(1);
  return b;
}

std::string_view InputReader::chunk(char separator) {
  // Without a separator cut is npos and the whole rest is taken. An empty chunk can mean two
  // separators in a row or input that is used up.
  const std::size_t cut = rest_.find(separator);
  const std::string_view out = rest_.substr(0, cut);
  rest_ = cut == std::string_view::npos ? std::string_view{} : rest_.substr(cut + 1);
  return out;
}

}  // namespace tarsel::fuzz
