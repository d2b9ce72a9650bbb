#include <windows.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/disk.h"
#include "platform/pieces_match.h"
#include "platform/temp_name.h"

namespace tarsel::platform {

namespace {

// The longest path the system takes, in UTF-16 units.
constexpr std::size_t kLongestPath = 32767;
constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongSharePrefix = L"\\\\?\\UNC\\";
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

std::string systemReason(unsigned long err) {
  char* text = nullptr;
  const DWORD n = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, err, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = n > 0 && text ? std::string(text, n) : "error " + std::to_string(err);
  if (text) ::LocalFree(text);
  while (!reason.empty() &&
         std::string_view(" .\r\n").find(reason.back()) != std::string_view::npos)
    reason.pop_back();
  return reason;
}

namespace {

[[noreturn]] void fail(std::string_view action, std::string_view path, DWORD err) {
  throw FileError(action, std::string(path), systemReason(err));
}

// Closes a handle on every way out.
struct Handle {
  HANDLE h;
  explicit Handle(HANDLE handle) : h(handle) {}
  ~Handle() {
    if (valid()) ::CloseHandle(h);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return h != INVALID_HANDLE_VALUE && h != nullptr; }
};

bool isFolderInfo(const BY_HANDLE_FILE_INFORMATION& info) {
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// What the path names, links followed; nothing when it names nothing on a disk (a device such as
// CON or NUL is no file: reading it could wait for ever).
std::optional<BY_HANDLE_FILE_INFORMATION> lookAt(const std::wstring& path) {
  Handle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.valid() || ::GetFileType(file.h) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(file.h, &info))
    return std::nullopt;
  return info;
}

std::optional<BY_HANDLE_FILE_INFORMATION> lookAt(std::string_view path) {
  const std::optional<std::wstring> system = systemPath(path);
  return system ? lookAt(*system) : std::nullopt;
}

// Reads the file, or its first `limit` bytes when it is longer. Returns 0 or the system's error.
DWORD readWhole(const std::wstring& path, std::string& out, std::size_t limit = Disk::kWholeFile) {
  Handle file(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return ::GetLastError();
  if (::GetFileType(file.h) != FILE_TYPE_DISK) return ERROR_INVALID_NAME;
  std::size_t expected = std::min(limit, std::size_t{1} << 16);
  LARGE_INTEGER size{};
  if (limit == Disk::kWholeFile && ::GetFileSizeEx(file.h, &size) && size.QuadPart > 0)
    expected = static_cast<std::size_t>(size.QuadPart);
  std::size_t used = 0;
  out.resize(expected);
  while (used < limit) {
    if (used == out.size())
      out.resize(std::min(limit, std::max<std::size_t>(out.size() * 2, 4096)));
    DWORD n = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(out.size() - used, 1u << 30));
    if (!::ReadFile(file.h, out.data() + used, chunk, &n, nullptr)) return ::GetLastError();
    if (n == 0) break;
    used += n;
  }
  out.resize(used);
  return 0;
}

// Writes the pieces in order; small ones gathered, so a page is not a system call per piece.
DWORD writeAll(HANDLE file, std::span<const std::string_view> pieces) {
  constexpr std::size_t kGather = std::size_t{1} << 16;
  auto put = [file](std::string_view bytes) -> DWORD {
    while (!bytes.empty()) {
      DWORD n = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      if (!::WriteFile(file, bytes.data(), chunk, &n, nullptr)) return ::GetLastError();
      if (n == 0) return ERROR_WRITE_FAULT;  // no progress: give up rather than try for ever
      bytes.remove_prefix(n);
    }
    return 0;
  };
  std::string gathered;
  for (const std::string_view piece : pieces) {
    if (gathered.size() + piece.size() <= kGather) {
      gathered += piece;
      continue;
    }
    if (const DWORD err = put(gathered)) return err;
    gathered.clear();
    if (piece.size() >= kGather) {
      if (const DWORD err = put(piece)) return err;
    } else {
      gathered += piece;
    }
  }
  return put(gathered);
}

// Creates `path` (it must not exist yet) and writes the pieces through to the disk.
DWORD writeNewFile(const std::wstring& path, std::span<const std::string_view> pieces) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ::GetLastError();
  DWORD err = writeAll(file, pieces);
  if (!::CloseHandle(file) && err == 0) err = ::GetLastError();
  if (err != 0) ::DeleteFileW(path.c_str());
  return err;
}

// Writes the pieces as `target`. Returns 0 or the system's error. A file already there is
// replaced only once the new bytes are whole: they are written beside it and moved over it in
// one step. A new file is written in place and removed again when the write fails.
// Whether the regular file `target` holds exactly the pieces, one after another.
bool holdsPieces(const std::wstring& target, std::span<const std::string_view> pieces) {
  Handle file(::CreateFileW(target.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.valid() || ::GetFileType(file.h) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(file.h, &info) || isFolderInfo(info))
    return false;
  PiecesMatch match(pieces);
  const std::size_t total = match.total();
  if (((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow) != total) return false;
  std::string buffer(std::min<std::size_t>(total, std::size_t{1} << 16), '\0');
  for (std::size_t left = total; left > 0;) {
    DWORD n = 0;
    const auto chunk = static_cast<DWORD>(std::min(buffer.size(), left));
    if (!::ReadFile(file.h, buffer.data(), chunk, &n, nullptr) || n == 0) return false;
    left -= n;
    if (!match.next(std::string_view(buffer.data(), n))) return false;
  }
  return true;
}

// 0 when files may be added to the folder of `target` (the system checks the access as it opens
// it), else the system's error.
DWORD folderTakesFiles(const std::wstring& target) {
  const std::size_t cut = target.find_last_of(L'\\');
  if (cut == std::wstring::npos) return 0;
  Handle folder(::CreateFileW(target.substr(0, cut).c_str(), FILE_ADD_FILE, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return folder.valid() ? 0 : ::GetLastError();
}

// Writes the pieces as `target`. Returns 0 or the system's error. A file that already holds these
// bytes is left as it is, with its time of last write, so that whatever watches the folder sees
// only real changes; its folder must still take files, so that an export reports the same
// faults either way.
DWORD replaceFile(const std::wstring& target, std::span<const std::string_view> pieces) {
  if (holdsPieces(target, pieces)) return folderTakesFiles(target);
  const DWORD created = writeNewFile(target, pieces);
  if (created != ERROR_FILE_EXISTS && created != ERROR_ALREADY_EXISTS) return created;

  static const std::wstring process = std::to_wstring(::GetCurrentProcessId());
  std::wstring temp;
  DWORD err = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && err == ERROR_FILE_EXISTS; ++attempt) {
    temp = target + L".tmp" + process + L"-" + std::to_wstring(nextTempNumber());
    err = writeNewFile(temp, pieces);
  }
  if (err != 0) return err;
  if (::MoveFileExW(temp.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  err = ::GetLastError();
  // A page that another program holds open, sharing it for deletion, cannot be renamed over; it
  // can be replaced, the old one moved aside under a name of its own and then deleted. Without
  // that sharing this fails too, and every file keeps its name.
  const auto old = lookAt(target);
  if ((err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION) && old &&
      !isFolderInfo(*old)) {
    const std::wstring aside = temp + L".old";
    if (::ReplaceFileW(target.c_str(), temp.c_str(), aside.c_str(),
                       REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                       nullptr)) {
      ::DeleteFileW(aside.c_str());
      return 0;
    }
    // Usually both files kept their names; if the old page was moved aside, it goes back.
    if (!lookAt(target) && lookAt(aside))
      ::MoveFileExW(aside.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    else
      ::DeleteFileW(aside.c_str());
  }
  ::DeleteFileW(temp.c_str());
  return err;
}

std::string utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(std::max(n, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), n, nullptr, nullptr);
  return bytes;
}

bool startsWith(std::wstring_view text, std::wstring_view start) {
  return text.substr(0, start.size()) == start;
}

// Where the folders after the drive or share begin in a system path: "\\?\C:\" or
// "\\?\UNC\server\share\".
std::size_t rootLength(const std::wstring& path) {
  std::size_t at = kLongPrefix.size();
  int parts = 1;
  if (startsWith(path, kLongSharePrefix)) {
    at = kLongSharePrefix.size();
    parts = 2;
  }
  for (; parts > 0 && at < path.size(); --parts) {
    const std::size_t slash = path.find(L'\\', at);
    at = slash == std::wstring::npos ? path.size() : slash + 1;
  }
  return at;
}

struct Entry {
  std::wstring relative;  // below the copied folder
  bool folder;
};

// Lists the tree below `root` before anything is copied, so that a destination inside the source
// cannot feed the copy. Links and junctions are not followed or copied: they could loop or lead
// out of the folder. The destination folder itself, when it lies inside the source, is left out.
void listTree(const std::wstring& root, const std::wstring& relative,
              const BY_HANDLE_FILE_INFORMATION& skip, std::vector<Entry>& out) {
  const std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::pair<std::wstring, DWORD>> names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.emplace_back(name, found.dwFileAttributes);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  for (const auto& [name, attributes] : names) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    const std::wstring rel = relative.empty() ? name : relative + L"\\" + name;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      const auto info = lookAt(root + L"\\" + rel);
      if (!info || sameFile(*info, skip)) continue;
      out.push_back({rel, true});
      listTree(root, rel, skip, out);
    } else if (!(attributes & FILE_ATTRIBUTE_DEVICE)) {
      out.push_back({rel, false});
    }
  }
}

bool isSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// The path without its "." folders, which name the folder they stand in, as the system drops
// them; in one pass, since Wine's GetFullPathNameW takes time in the square of the path's length
// for each of them. A device or share path ("\\.\", "\\server") is left to the system.
std::wstring withoutDotFolders(const std::wstring& path) {
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) return path;
  std::wstring out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == L'.' && (i == 0 || isSeparator(path[i - 1])) && i + 1 < path.size() &&
        isSeparator(path[i + 1])) {
      ++i;  // the separator after it goes too
      continue;
    }
    out += path[i];
  }
  return out;
}

}  // namespace

std::optional<std::wstring> fromCodePage(std::string_view text) {
  if (text.empty()) return std::wstring();
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int n = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), n);
  return wide;
}

std::optional<std::string> toCodePage(std::wstring_view text) {
  if (text.empty()) return std::string();
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  // No best fit: a name the code page cannot hold is not to be turned into a similar one, which
  // would name another file. A UTF-8 code page holds every name but takes no such question.
  const bool utf8Page = ::GetACP() == CP_UTF8;
  const DWORD flags = utf8Page ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL lost = FALSE;
  BOOL* asked = utf8Page ? nullptr : &lost;
  const int n = ::WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, asked);
  if (n <= 0 || lost) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, flags, text.data(), size, bytes.data(), n, nullptr, asked);
  return bytes;
}

std::optional<std::wstring> systemPath(std::string_view path) {
  if (path.empty()) {
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  if (path.find('\0') != std::string_view::npos) {  // the system would stop reading there
    ::SetLastError(ERROR_INVALID_NAME);
    return std::nullopt;
  }
  std::optional<std::wstring> wide = fromCodePage(path);
  if (!wide) {
    ::SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return std::nullopt;
  }
  if (wide->size() > kLongestPath) {
    ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return std::nullopt;
  }
  if (startsWith(*wide, kLongPrefix)) return wide;  // the system's own spelling, taken as it is
  // The whole path with "." and ".." settled and slashes turned into backslashes, as the system
  // reads a path without the prefix; the prefix then lifts the limit of MAX_PATH.
  const std::wstring plain = withoutDotFolders(*wide);
  std::wstring full(plain.size() + MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        ::GetFullPathNameW(plain.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return std::nullopt;
    if (n < full.size()) {
      full.resize(n);
      break;
    }
    full.resize(n);
  }
  if (startsWith(full, L"\\\\.\\")) return full;  // a device: no prefix
  std::wstring system = startsWith(full, L"\\\\") ? std::wstring(kLongSharePrefix) + full.substr(2)
                                                  : std::wstring(kLongPrefix) + full;
  if (system.size() > kLongestPath) {
    ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return std::nullopt;
  }
  return system;
}

std::string RealDisk::resolve(std::string_view path) {
  // Through UTF-16: in a code page of two-byte characters, a backslash byte may be half of one.
  std::optional<std::wstring> wide = fromCodePage(path);
  if (!wide || startsWith(*wide, kLongPrefix)) return std::string(path);
  std::replace(wide->begin(), wide->end(), L'\\', L'/');
  return toCodePage(*wide).value_or(std::string(path));
}

bool RealDisk::isFile(std::string_view path) {
  const auto info = lookAt(path);
  return info && !isFolderInfo(*info);
}

bool RealDisk::isFolder(std::string_view path) {
  const auto info = lookAt(path);
  return info && isFolderInfo(*info);
}

std::optional<std::string> RealDisk::fileIdentity(std::string_view path) {
  std::optional<FileStamp> stamp = fileStamp(path);
  if (!stamp) return std::nullopt;
  return std::move(stamp->identity);
}

std::optional<FileStamp> RealDisk::fileStamp(std::string_view path) {
  const auto info = lookAt(path);
  if (!info || isFolderInfo(*info)) return std::nullopt;
  const std::uint64_t index = (std::uint64_t{info->nFileIndexHigh} << 32) | info->nFileIndexLow;
  const std::uint64_t size = (std::uint64_t{info->nFileSizeHigh} << 32) | info->nFileSizeLow;
  // The time of last write counts 100 ns steps since 1601; the stamp counts nanoseconds since 1970.
  constexpr std::int64_t kFrom1601To1970 = 116444736000000000;
  const auto written =
      static_cast<std::int64_t>((std::uint64_t{info->ftLastWriteTime.dwHighDateTime} << 32) |
                                info->ftLastWriteTime.dwLowDateTime);
  return FileStamp{std::to_string(info->dwVolumeSerialNumber) + ":" + std::to_string(index), size,
                   (written - kFrom1601To1970) * 100};
}

std::string RealDisk::readStart(std::string_view path, std::size_t limit) {
  const std::optional<std::wstring> system = systemPath(path);
  if (!system) fail("Cannot read file", path, ::GetLastError());
  std::string bytes;
  if (const DWORD err = readWhole(*system, bytes, limit)) fail("Cannot read file", path, err);
  return bytes;
}

void RealDisk::writePieces(std::string_view path, std::span<const std::string_view> pieces) {
  const std::optional<std::wstring> system = systemPath(path);
  const DWORD err = system ? replaceFile(*system, pieces) : ::GetLastError();
  if (err) fail("Cannot write file", path, err);
}

bool RealDisk::copyFile(std::string_view from, std::string_view to) {
  const std::optional<std::wstring> source = systemPath(from);
  const std::optional<std::wstring> target = systemPath(to);
  if (!source || !target) return false;
  const auto src = lookAt(*source);
  if (!src || isFolderInfo(*src)) return false;
  if (const auto dst = lookAt(*target); dst && sameFile(*src, *dst))
    return false;  // onto itself: the file stays whole
  std::string bytes;
  if (readWhole(*source, bytes) != 0) return false;
  const std::string_view whole = bytes;
  return replaceFile(*target, std::span<const std::string_view>(&whole, 1)) == 0;
}

bool RealDisk::copyFolder(std::string_view from, std::string_view intoFolder) {
  std::optional<std::wstring> source = systemPath(from);
  std::optional<std::wstring> into = systemPath(intoFolder);
  if (!source || !into) return false;
  while (source->size() > rootLength(*source) && source->back() == L'\\') source->pop_back();
  const auto src = lookAt(*source);
  if (!src || !isFolderInfo(*src)) return false;
  std::wstring target = *into;
  if (target.back() != L'\\') target += L'\\';
  target += source->substr(source->rfind(L'\\') + 1);

  // A link or junction where the folder should be could lead the copy out of the destination.
  if (!::CreateDirectoryW(target.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  const auto dst = lookAt(target);
  if (!dst || sameFile(*dst, *src)) return false;  // onto itself

  std::vector<Entry> entries;
  listTree(*source, L"", *dst, entries);
  bool ok = true;
  std::wstring failedFolder;  // entries below a folder that could not be made are not copied
  for (const auto& entry : entries) {
    if (!failedFolder.empty() && startsWith(entry.relative, failedFolder)) continue;
    const std::wstring to = target + L"\\" + entry.relative;
    if (entry.folder) {
      if ((!::CreateDirectoryW(to.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) ||
          !(::GetFileAttributesW(to.c_str()) & FILE_ATTRIBUTE_DIRECTORY) ||
          (::GetFileAttributesW(to.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)) {
        ok = false;
        failedFolder = entry.relative + L"\\";
      }
    } else {
      std::string bytes;
      if (readWhole(*source + L"\\" + entry.relative, bytes) != 0) {
        ok = false;
        continue;
      }
      const std::string_view whole = bytes;
      if (replaceFile(to, std::span<const std::string_view>(&whole, 1)) != 0) ok = false;
    }
  }
  return ok;
}

void RealDisk::makeFolders(std::string_view path) {
  std::optional<std::wstring> target = systemPath(path);
  if (!target) fail("Cannot create folder", path, ::GetLastError());
  while (target->size() > rootLength(*target) && target->back() == L'\\') target->pop_back();
  for (std::size_t i = rootLength(*target); i <= target->size(); ++i) {
    if (i < target->size() && (*target)[i] != L'\\') continue;
    const std::wstring prefix = target->substr(0, i);
    const DWORD attributes = ::GetFileAttributesW(prefix.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        fail("Cannot create folder", path, ERROR_DIRECTORY);
      continue;
    }
    if (!::CreateDirectoryW(prefix.c_str(), nullptr)) {
      const DWORD err = ::GetLastError();
      if (err != ERROR_ALREADY_EXISTS) fail("Cannot create folder", path, err);
    }
  }
}

std::vector<FolderEntry> RealDisk::list(std::string_view folder) {
  const std::optional<std::wstring> system =
      systemPath(folder.empty() ? std::string_view(".") : folder);
  if (!system) fail("Cannot list folder", folder, ERROR_INVALID_NAME);
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileExW((*system + L"\\*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) fail("Cannot list folder", folder, ::GetLastError());
  std::vector<FolderEntry> entries;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    // A name the code page cannot hold is one no script can write.
    if (std::optional<std::string> text = toCodePage(name))
      entries.push_back(
          {std::move(*text), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (::FindNextFileW(search, &found));
  const DWORD err = ::GetLastError();
  ::FindClose(search);
  if (err != ERROR_NO_MORE_FILES) fail("Cannot list folder", folder, err);
  std::ranges::sort(entries, {}, &FolderEntry::name);
  return entries;
}

std::string RealDisk::canonicalFolder(std::string_view path) {
  const std::optional<std::wstring> system =
      systemPath(path.empty() ? std::string_view(".") : path);
  if (!system) return {};
  Handle folder(::CreateFileW(system->c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!folder.valid() || !::GetFileInformationByHandle(folder.h, &info) || !isFolderInfo(info))
    return {};
  // Every link and junction on the way resolved, in the letter case the disk holds.
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        ::GetFinalPathNameByHandleW(folder.h, final.data(), static_cast<DWORD>(final.size()), 0);
    if (n == 0) {
      // Wine answers only for paths within MAX_PATH; Windows always does. The whole path
      // then stands for the folder as written.
      final = *system;
      break;
    }
    if (n < final.size()) {
      final.resize(n);
      break;
    }
    final.resize(n + 1);
  }
  if (final.back() != L'\\') final += L'\\';
  std::wstring plain = final;
  if (startsWith(final, kLongSharePrefix))
    plain = L"\\\\" + final.substr(kLongSharePrefix.size());
  else if (startsWith(final, kLongPrefix))
    plain = final.substr(kLongPrefix.size());
  if (std::optional<std::string> text = toCodePage(plain)) return *text;
  // A folder the code page cannot name is spelled in UTF-8 behind "\\?\", which no folder
  // named above begins with, so it never passes for a folder inside one of them.
  return "\\\\?\\" + utf8(plain);
}

std::string programFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return {};
    if (n < name.size()) {
      name.resize(n);
      break;
    }
    if (name.size() > kLongestPath) return {};
    name.resize(name.size() * 2);
  }
  const std::wstring folder = name.substr(0, name.rfind(L'\\') + 1);
  if (std::optional<std::string> text = toCodePage(folder)) return *text;
  // A folder name the code page cannot hold may still have a short name (8.3) it can.
  std::wstring shortName(folder.size() + 1, L'\0');
  const DWORD n =
      ::GetShortPathNameW(folder.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
  if (n == 0 || n >= shortName.size()) return {};
  shortName.resize(n);
  return toCodePage(shortName).value_or(std::string());
}

}  // namespace tarsel::platform
