// The Windows child: a named pipe, whose client end is the child's standard input and output and
// is handed to that child alone (PROC_THREAD_ATTRIBUTE_HANDLE_LIST), so that no other child holds
// it open after this one ends. The caller's end is overlapped: one read and one write at most are
// under way, and waitForChildren waits on their events, so that nothing here ever blocks.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/child_process.h"
#include "platform/windows_disk.h"

namespace tarsel::platform {

namespace {

constexpr DWORD kBufferSize = 64 * 1024;
// The exit code of a child this program stopped.
constexpr UINT kStoppedCode = 0xC000013A;  // STATUS_CONTROL_C_EXIT, as a console's Ctrl-C gives

// An argument as the C runtime of the child splits the command line again: in quotes, with the
// backslashes before a quote (or before the closing quote) doubled.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
    return argument;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t ch : argument) {
    if (ch == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(ch == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += ch;
  }
  out.append(2 * backslashes, L'\\');
  return out + L'"';
}

std::wstring nameOf(std::wstring_view variable) {
  // "=C:=C:\folder" and its kind are the shell's; their names start after the first '='.
  const std::size_t equals = variable.find(L'=', 1);
  std::wstring name(variable.substr(0, equals));
  for (wchar_t& ch : name) ch = static_cast<wchar_t>(::towupper(ch));
  return name;
}

// The caller's environment with `extra` ("NAME=value") set, as CreateProcessW takes it.
std::optional<std::wstring> environmentBlock(const std::vector<std::string>& extra) {
  std::vector<std::wstring> added;
  for (const std::string& variable : extra) {
    std::optional<std::wstring> wide = fromCodePage(variable);
    if (!wide) return std::nullopt;
    added.push_back(std::move(*wide));
  }
  std::wstring block;
  if (wchar_t* own = ::GetEnvironmentStringsW()) {
    for (const wchar_t* variable = own; *variable; variable += std::wcslen(variable) + 1) {
      const std::wstring name = nameOf(variable);
      if (std::none_of(added.begin(), added.end(),
                       [&](const std::wstring& a) { return nameOf(a) == name; }))
        (block += variable) += L'\0';
    }
    ::FreeEnvironmentStringsW(own);
  }
  for (const std::wstring& variable : added) (block += variable) += L'\0';
  return block += L'\0';
}

}  // namespace

struct ChildProcess::Channel {
  HANDLE process = nullptr;
  HANDLE pipe = INVALID_HANDLE_VALUE;
  OVERLAPPED reading{};
  OVERLAPPED writing{};
  bool readPending = false;
  bool writePending = false;
  bool closed = false;  // the child's end is gone: nothing more to read or write
  std::vector<char> readBuffer = std::vector<char>(kBufferSize);
  std::size_t readStart = 0, readEnd = 0;  // what was read and is not yet received
  std::vector<char> writeBuffer = std::vector<char>(kBufferSize);

  Channel() {
    reading.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    writing.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel() {
    closePipe();
    if (process) ::CloseHandle(process);
    ::CloseHandle(reading.hEvent);
    ::CloseHandle(writing.hEvent);
  }

  bool hasInput() const { return readStart < readEnd || closed; }

  // Takes what a read under way brought, if it is done.
  void checkRead() {
    if (!readPending) return;
    DWORD got = 0;
    if (::GetOverlappedResult(pipe, &reading, &got, FALSE)) {
      readPending = false;
      readStart = 0;
      readEnd = got;
    } else if (::GetLastError() != ERROR_IO_INCOMPLETE) {
      readPending = false;
      closed = true;  // ERROR_BROKEN_PIPE: the child closed its end
    }
  }
  // Starts a read when none is under way and nothing read is waiting.
  void postRead() {
    if (readPending || hasInput()) return;
    ::ResetEvent(reading.hEvent);
    if (::ReadFile(pipe, readBuffer.data(), kBufferSize, nullptr, &reading) ||
        ::GetLastError() == ERROR_IO_PENDING)
      readPending = true;
    else
      closed = true;
    checkRead();
  }
  // Whether a write may start: none is under way.
  bool writable() {
    if (!writePending) return true;
    DWORD written = 0;
    if (::GetOverlappedResult(pipe, &writing, &written, FALSE)) {
      writePending = false;
    } else if (::GetLastError() != ERROR_IO_INCOMPLETE) {
      writePending = false;
      closed = true;
    }
    return !writePending;
  }

  void closePipe() {
    if (pipe == INVALID_HANDLE_VALUE) return;
    // The buffers must outlive what the system still does with them.
    ::CancelIoEx(pipe, nullptr);
    DWORD bytes = 0;
    if (readPending) ::GetOverlappedResult(pipe, &reading, &bytes, TRUE);
    if (writePending) ::GetOverlappedResult(pipe, &writing, &bytes, TRUE);
    readPending = writePending = false;
    ::CloseHandle(pipe);
    pipe = INVALID_HANDLE_VALUE;
  }
};

ChildProcess::ChildProcess() = default;
ChildProcess::ChildProcess(ChildProcess&& other) noexcept = default;

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    if (running()) finish(true);
    channel_ = std::move(other.channel_);
  }
  return *this;
}

ChildProcess::~ChildProcess() {
  if (running()) finish(true);
}

bool ChildProcess::running() const {
  return channel_ != nullptr;
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  if (running()) finish(true);
  const std::optional<std::wstring> application = fromCodePage(program);
  if (!application) return false;
  std::wstring commandLine = quoted(*application);
  for (const std::string& argument : arguments) {
    const std::optional<std::wstring> wide = fromCodePage(argument);
    if (!wide) return false;
    commandLine += L' ' + quoted(*wide);
  }
  std::optional<std::wstring> block;
  if (!environment.empty() && !(block = environmentBlock(environment))) return false;

  static std::atomic<unsigned> made{0};
  const std::wstring name = L"\\\\.\\pipe\\tarseldoc-" + std::to_wstring(::GetCurrentProcessId()) +
                            L"-" + std::to_wstring(++made);
  auto channel = std::make_unique<Channel>();
  channel->pipe = ::CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kBufferSize,
      kBufferSize, 0, nullptr);
  if (channel->pipe == INVALID_HANDLE_VALUE || !channel->reading.hEvent || !channel->writing.hEvent)
    return false;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE childEnd = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &inheritable,
                                  OPEN_EXISTING, 0, nullptr);
  if (childEnd == INVALID_HANDLE_VALUE) return false;

  // The child inherits its end of the pipe and nothing else. It has no standard error: Graphviz's
  // messages travel on the pipe, and a console's handle could not be listed on older systems.
  SIZE_T size = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  bool started = false;
  PROCESS_INFORMATION info{};
  if (::InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
    if (::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &childEnd,
                                    sizeof childEnd, nullptr, nullptr)) {
      STARTUPINFOEXW startup{};
      startup.StartupInfo.cb = sizeof startup;
      startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
      startup.StartupInfo.hStdInput = childEnd;
      startup.StartupInfo.hStdOutput = childEnd;
      startup.lpAttributeList = attributes;
      started = ::CreateProcessW(
          application->c_str(), commandLine.data(), nullptr, nullptr, TRUE,
          EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
          block ? block->data() : nullptr, nullptr, &startup.StartupInfo, &info);
    }
    ::DeleteProcThreadAttributeList(attributes);
  }
  ::CloseHandle(childEnd);
  if (!started) return false;
  ::CloseHandle(info.hThread);
  channel->process = info.hProcess;
  channel_ = std::move(channel);
  channel_->postRead();
  return true;
}

long ChildProcess::send(std::string_view bytes) {
  Channel& channel = *channel_;
  if (!channel.writable()) return 0;
  if (channel.closed) return -1;
  const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kBufferSize));
  if (size == 0) return 0;
  std::memcpy(channel.writeBuffer.data(), bytes.data(), size);
  ::ResetEvent(channel.writing.hEvent);
  if (!::WriteFile(channel.pipe, channel.writeBuffer.data(), size, nullptr, &channel.writing) &&
      ::GetLastError() != ERROR_IO_PENDING)
    return -1;  // ERROR_NO_DATA: the child closed its end
  channel.writePending = true;
  return size;
}

long ChildProcess::receive(char* buffer, std::size_t size, bool& closed) {
  Channel& channel = *channel_;
  channel.checkRead();
  closed = false;
  if (channel.readStart < channel.readEnd) {
    const std::size_t count = std::min(size, channel.readEnd - channel.readStart);
    std::memcpy(buffer, channel.readBuffer.data() + channel.readStart, count);
    channel.readStart += count;
    channel.postRead();
    return static_cast<long>(count);
  }
  if (channel.closed) {
    closed = true;
    return 0;
  }
  channel.postRead();
  return -1;
}

ChildEnding ChildProcess::finish(bool kill) {
  if (!running()) return {};
  const std::unique_ptr<Channel> channel = std::move(channel_);
  if (kill) ::TerminateProcess(channel->process, kStoppedCode);
  // Its input ends: a child that was not stopped sees that and leaves.
  channel->closePipe();
  DWORD code = 0;
  if (::WaitForSingleObject(channel->process, INFINITE) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(channel->process, &code))
    return {ChildEnding::How::Crashed, 0};
  if (kill) return {ChildEnding::How::TimedOut, 0};
  // An exception nothing handled ends a process with its code, an NTSTATUS error (0xC...).
  if (code >= 0xC0000000) return {ChildEnding::How::Crashed, 0};
  return {ChildEnding::How::Exited, static_cast<int>(code)};
}

void waitForChildren(std::vector<ChildWait>& waits, std::chrono::milliseconds timeout) {
  // What each child is ready for now; the events of those not ready yet.
  auto look = [&](std::vector<HANDLE>* events) {
    bool ready = false;
    for (ChildWait& wait : waits) {
      wait.canSend = wait.canReceive = false;
      if (!wait.child || !wait.child->running()) continue;
      ChildProcess::Channel& channel = *wait.child->channel_;
      channel.postRead();
      channel.checkRead();
      wait.canReceive = channel.hasInput();
      if (!wait.canReceive && events) events->push_back(channel.reading.hEvent);
      if (wait.sending) {
        wait.canSend = channel.writable() || channel.closed;
        if (!wait.canSend && events) events->push_back(channel.writing.hEvent);
      }
      ready = ready || wait.canReceive || wait.canSend;
    }
    return ready;
  };
  std::vector<HANDLE> events;
  if (look(&events)) return;
  const DWORD milliseconds = static_cast<DWORD>(std::clamp<long long>(timeout.count(), 0, 1 << 30));
  if (events.empty()) {
    ::Sleep(milliseconds);
    return;
  }
  // The system waits on 64 at most; the rest are looked at again after a short wait.
  const DWORD count =
      static_cast<DWORD>(std::min<std::size_t>(events.size(), MAXIMUM_WAIT_OBJECTS));
  ::WaitForMultipleObjects(
      count, events.data(), FALSE,
      count < events.size() ? std::min<DWORD>(milliseconds, 10) : milliseconds);
  look(nullptr);
}

}  // namespace tarsel::platform
