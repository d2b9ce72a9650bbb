/*
 * Runs a program directly, without a shell, waits for it to end and hands back its exit code with
 * what it wrote. The child's output and errors go to two temporary files, not pipes, so a
 * talkative child cannot block on a full pipe while the parent waits. The files are read back once
 * the child has ended, then removed. Windows passes one quoted command line; POSIX passes an
 * argument vector through fork and exec, applying the limits in between.
 */
#include "support/run_process.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarsel::testing {

namespace {
// Binary, so line ends stay as the child wrote them; a file that cannot be opened gives an empty
// string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

#ifdef _WIN32
namespace {
// One argument of a command line as the C runtime splits it again: quoted when it holds blanks
// or quotes, with the backslashes before a quote doubled.
std::string quoted(const std::string& arg) {
  // An empty argument is quoted too, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string out = "\"";
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    for (; i < arg.size() && arg[i] == '\\'; ++i) ++backslashes;
    if (i == arg.size()) {
      out.append(backslashes * 2, '\\');
      break;
    }
    // One backslash before a quote becomes 2 + 1 = 3, the last escaping the quote. Before other
    // characters backslashes are literal and stay as they are.
    out.append(arg[i] == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    out += arg[i];
  }
  return out + "\"";
}

}  // namespace

std::string commandLineOf(const std::string& program, const std::vector<std::string>& args) {
  std::string commandLine = quoted(program);
  for (const auto& a : args) commandLine += " " + quoted(a);
  return commandLine;
}

namespace {

HANDLE inheritable(const char* name, DWORD access, DWORD disposition) {
  // TRUE marks the handle inheritable; without it the child could not use it as a standard stream.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder, const ProcessLimits&) {
  char folder[MAX_PATH + 1];
  char outName[MAX_PATH + 1];
  char errName[MAX_PATH + 1];
  if (!::GetTempPathA(sizeof folder, folder) || !::GetTempFileNameA(folder, "tso", 0, outName) ||
      !::GetTempFileNameA(folder, "tse", 0, errName))
    throw std::runtime_error("cannot make temp files");
  const HANDLE out = inheritable(outName, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = inheritable(errName, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE in = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  std::string commandLine = commandLineOf(program, args);
  PROCESS_INFORMATION process{};
  ProcessResult result;
  if (::CreateProcessA(
          program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
          workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &process)) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    // Codes above INT_MAX turn negative: 0xC0000005, an access violation, reads as -1073741819.
    result.exitCode = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  } else {
    // The same code the POSIX child exits with when execv fails.
    result.exitCode = 127;
  }
  for (HANDLE h : {out, err, in}) ::CloseHandle(h);
  result.out = slurp(outName);
  result.err = slurp(errName);
  std::remove(outName);
  std::remove(errName);
  return result;
}
#else
namespace {

// In the child, before exec: only async-signal-safe calls.
[[noreturn]] void becomeChild(const std::string& program, std::vector<char*>& argv,
                              const std::string& workingFolder, int outFd, int errFd,
                              const ProcessLimits& limits, uid_t uid, gid_t gid) {
  ::dup2(outFd, 1);
  ::dup2(errFd, 2);
  // Reading standard input meets end of file at once, so the child cannot hang waiting for a
  // terminal.
  const int devNull = ::open("/dev/null", O_RDONLY);
  ::dup2(devNull, 0);
  // Each setup step has its own exit code, 126 down to 124. A relative program path is resolved
  // after this change of folder.
  if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) ::_exit(126);
  if (limits.fileSizeBytes >= 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // ignored signals stay ignored across exec
    // The limit also covers the captured output, since both streams are regular files.
    const rlimit limit{static_cast<rlim_t>(limits.fileSizeBytes),
                       static_cast<rlim_t>(limits.fileSizeBytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
  }
  if (limits.asNobody && ::getuid() == 0) {
    // The order matters: once setuid has given up root, the groups could no longer be changed. The
    // output files stay writable because their descriptors are already open.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(124);
  }
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

bool runningAsRoot() {
  return ::geteuid() == 0;
}

bool canRunAsNobody() {
  return runningAsRoot() && ::getpwnam("nobody") != nullptr;
}

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder, const ProcessLimits& limits) {
  uid_t uid = 0;
  gid_t gid = 0;
  // Looked up before the fork, because getpwnam is not async-signal-safe.
  if (limits.asNobody) {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) throw std::runtime_error("there is no user nobody");
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
  }
  char outName[] = "/tmp/tarsel-out-XXXXXX";
  char errName[] = "/tmp/tarsel-err-XXXXXX";
  const int outFd = ::mkstemp(outName);
  const int errFd = ::mkstemp(errName);
  if (outFd < 0 || errFd < 0) throw std::runtime_error("cannot make temp files");
  // Built before the fork, as the child must not allocate. The pointers borrow from program and
  // args, and execv needs the closing null.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  // The child does not return from this call, so what follows runs in the parent only.
  if (pid == 0) becomeChild(program, argv, workingFolder, outFd, errFd, limits, uid, gid);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  ::close(outFd);
  ::close(errFd);
  ProcessResult result;
  // An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = slurp(outName);
  result.err = slurp(errName);
  result.maxRssKb = usage.ru_maxrss;
  std::remove(outName);
  std::remove(errName);
  return result;
}
#endif

}  // namespace tarsel::testing
