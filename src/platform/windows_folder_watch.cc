#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "platform/disk.h"
#include "platform/folder_watch.h"
#include "platform/polling_folder_watch.h"

namespace tarsel::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::optional<Clock::time_point> deadlineOf(std::optional<std::chrono::milliseconds> timeout) {
  if (!timeout) return std::nullopt;
  return Clock::now() + *timeout;
}

// Milliseconds left for a wait of the system's: INFINITE waits for ever.
DWORD waitTimeout(std::optional<Clock::time_point> deadline) {
  if (!deadline) return INFINITE;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(left, 1 << 30));
}

// Closes a handle on every way out.
class Handle {
 public:
  explicit Handle(HANDLE h = nullptr) : h_(h) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  void reset(HANDLE h = nullptr) {
    if (valid()) ::CloseHandle(h_);
    h_ = h;
  }

 private:
  HANDLE h_;
};

// A folder opened for listing or watching: other programs may still write, rename and delete in
// it (and delete it).
HANDLE openFolder(const std::string& folder, DWORD flags) {
  const std::optional<std::wstring> path = systemPath(folder.empty() ? "." : folder);
  if (!path) return INVALID_HANDLE_VALUE;
  return ::CreateFileW(path->c_str(), FILE_LIST_DIRECTORY, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// A name the system gives, as the rest of the program spells names; an empty name (anything in
// the folder) when the code page cannot hold it.
std::string nameOf(const wchar_t* name, std::size_t bytes) {
  return toCodePage(std::wstring_view(name, bytes / sizeof(wchar_t))).value_or(std::string());
}

// Looks at the folders every `interval`, sleeping on an event that wake() sets in between.
class PollingWatch : public PollingFolderWatch {
 public:
  explicit PollingWatch(std::chrono::milliseconds interval)
      : PollingFolderWatch(interval), wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  void wake() override { ::SetEvent(wake_.get()); }

 private:
  // Each name's file id, size, times and attributes, all from one question to the system.
  std::optional<Listing> listingOf(const std::string& folder) override {
    Handle dir(openFolder(folder, 0));
    if (!dir.valid()) return std::nullopt;
    Listing listing;
    alignas(FILE_ID_BOTH_DIR_INFO) std::byte buffer[16384];
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    while (::GetFileInformationByHandleEx(dir.get(), kind, buffer, sizeof buffer)) {
      kind = FileIdBothDirectoryInfo;
      for (std::size_t at = 0;;) {
        const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + at);
        const std::string name = nameOf(entry->FileName, entry->FileNameLength);
        if (name != "." && name != "..")
          listing[name] = {entry->FileId.QuadPart, entry->EndOfFile.QuadPart,
                           entry->LastWriteTime.QuadPart, entry->ChangeTime.QuadPart,
                           static_cast<long long>(entry->FileAttributes)};
        if (entry->NextEntryOffset == 0) break;
        at += entry->NextEntryOffset;
      }
    }
    if (::GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
    return listing;
  }

  // An auto-reset event: a wake before the sleep stays set until the sleep takes it.
  bool sleepUnlessWoken(std::chrono::milliseconds step) override {
    return ::WaitForSingleObject(wake_.get(), static_cast<DWORD>(step.count())) == WAIT_OBJECT_0;
  }

  Handle wake_;
};

// The system's own watch (ReadDirectoryChangesW): each folder has a read of its changes pending,
// and all of them end in one completion port, which wake() posts to as well. A watch that sees
// nothing costs nothing.
class DirectoryChangesWatch : public FolderWatch {
 public:
  DirectoryChangesWatch() : port_(::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1)) {}
  ~DirectoryChangesWatch() override { forgetAll(); }
  DirectoryChangesWatch(const DirectoryChangesWatch&) = delete;
  DirectoryChangesWatch& operator=(const DirectoryChangesWatch&) = delete;

  bool works() const { return port_.valid(); }

  std::vector<std::string> watch(const std::vector<std::string>& folders) override {
    // Everything is watched anew: a folder removed and made again has a new watch.
    forgetAll();
    std::vector<std::string> watched;
    for (const std::string& folder : folders) {
      auto entry = std::make_unique<Folder>();
      entry->dir.reset(openFolder(folder, FILE_FLAG_OVERLAPPED));
      if (!entry->dir.valid()) continue;
      const ULONG_PTR key = ++lastKey_;
      if (!::CreateIoCompletionPort(entry->dir.get(), port_.get(), key, 0) || !arm(*entry))
        continue;
      entry->names.push_back(folder);
      folders_.emplace(key, std::move(entry));
      watched.push_back(folder);
    }
    return watched;
  }

  Changes wait(std::optional<std::chrono::milliseconds> timeout) override {
    Changes changes;
    const auto deadline = deadlineOf(timeout);
    DWORD wait = waitTimeout(deadline);
    for (;;) {
      DWORD bytes = 0;
      ULONG_PTR key = 0;
      OVERLAPPED* overlapped = nullptr;
      const BOOL ok = ::GetQueuedCompletionStatus(port_.get(), &bytes, &key, &overlapped, wait);
      if (overlapped) {  // a read of a folder's changes ended
        const auto found = folders_.find(key);
        if (found != folders_.end()) take(*found->second, bytes, ok, changes);
        wait = 0;  // whatever else has come already goes along, as one batch
        continue;
      }
      if (ok && key == kWakeKey) {
        changes.woken = true;
        wait = 0;
        continue;
      }
      // Nothing more came within `wait`.
      if (changes.woken || changes.any()) return changes;
      if (wait != 0 || (deadline && Clock::now() >= *deadline)) return changes;  // time ran out
      wait = waitTimeout(deadline);  // only reads of folders no longer watched: wait on
    }
  }

  void wake() override { ::PostQueuedCompletionStatus(port_.get(), 0, kWakeKey, nullptr); }

 private:
  static constexpr ULONG_PTR kWakeKey = 0;
  static constexpr DWORD kFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                   FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                   FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;

  struct Folder {
    std::vector<std::string> names;
    Handle dir;
    OVERLAPPED overlapped{};
    alignas(DWORD) std::byte buffer[16384];
  };

  static bool arm(Folder& folder) {
    folder.overlapped = OVERLAPPED{};
    return ::ReadDirectoryChangesW(folder.dir.get(), folder.buffer, sizeof folder.buffer, FALSE,
                                   kFilter, nullptr, &folder.overlapped, nullptr);
  }

  // One finished read of a folder's changes; the next is started at once.
  void take(Folder& folder, DWORD bytes, bool ok, Changes& changes) {
    if (!ok) {  // the folder is gone, or cannot be watched any more
      for (const std::string& name : folder.names) changes.entries.emplace(name, "");
      return;
    }
    if (bytes == 0) {
      changes.everything = true;  // more changes than the buffer held: they were lost
    } else {
      for (std::size_t at = 0;;) {
        const auto* event = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(folder.buffer + at);
        const std::string name = nameOf(event->FileName, event->FileNameLength);
        for (const std::string& f : folder.names) changes.entries.emplace(f, name);
        if (event->NextEntryOffset == 0) break;
        at += event->NextEntryOffset;
      }
    }
    if (!arm(folder))
      for (const std::string& name : folder.names) changes.entries.emplace(name, "");
  }

  // Ends every pending read and waits until the system has let go of its buffer; what it still
  // posts to the port carries a key that is no longer known, and is passed over.
  void forgetAll() {
    for (auto& [key, folder] : folders_) {
      ::CancelIoEx(folder->dir.get(), &folder->overlapped);
      DWORD bytes = 0;
      ::GetOverlappedResult(folder->dir.get(), &folder->overlapped, &bytes, TRUE);
    }
    folders_.clear();
  }

  Handle port_;
  ULONG_PTR lastKey_ = kWakeKey;
  std::unordered_map<ULONG_PTR, std::unique_ptr<Folder>> folders_;
};

}  // namespace

std::unique_ptr<FolderWatch> makeFolderWatch() {
  auto watch = std::make_unique<DirectoryChangesWatch>();
  if (watch->works()) return watch;
  return makePollingFolderWatch(std::chrono::milliseconds(500));
}

std::unique_ptr<FolderWatch> makePollingFolderWatch(std::chrono::milliseconds interval) {
  return std::make_unique<PollingWatch>(interval);
}

}  // namespace tarsel::platform
