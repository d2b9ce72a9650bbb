/*
 * Runs a program in a forked child whose output goes to temporary files, then waits for it and
 * collects its exit code, output and peak memory. The limits and the change of user are applied
 * between fork and exec, so the calling test process keeps its own. The user's ids and the
 * argument array are prepared before the fork, which leaves the child only system calls to make.
 * Because files rather than pipes hold the output, the parent can wait first and read later
 * without a full pipe blocking the child.
 */
#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarsel::hostile {

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// In the child, before exec: only async-signal-safe calls.
[[noreturn]] void becomeChild(const std::string& program, std::vector<char*>& argv, int outFd,
                              int errFd, const ChildLimits& limits, uid_t uid, gid_t gid) {
  ::dup2(outFd, 1);
  ::dup2(errFd, 2);
  const int devNull = ::open("/dev/null", O_RDONLY);
  ::dup2(devNull, 0);
  // Zero is a real cap; only a negative value means none. The cap covers the redirected stdout and
  // stderr too, since both are regular files.
  if (limits.fileSizeBytes >= 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // ignored signals stay ignored across exec
    const rlimit limit{static_cast<rlim_t>(limits.fileSizeBytes),
                       static_cast<rlim_t>(limits.fileSizeBytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
  }
  // The groups go first: once setuid has given up root, the process may no longer change them.
  if (limits.asNobody && ::getuid() == 0) {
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

ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const ChildLimits& limits) {
  uid_t uid = 0;
  gid_t gid = 0;
  if (limits.asNobody) {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) throw std::runtime_error("there is no user nobody");
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
  }
  char outName[] = "/tmp/tarsel-hostile-out-XXXXXX";
  char errName[] = "/tmp/tarsel-hostile-err-XXXXXX";
  const int outFd = ::mkstemp(outName);
  const int errFd = ::mkstemp(errName);
  if (outFd < 0 || errFd < 0) throw std::runtime_error("cannot make temp files");
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) becomeChild(program, argv, outFd, errFd, limits, uid, gid);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  ::close(outFd);
  ::close(errFd);
  ChildResult result;
  // A child ended by signal 11 gives 128 + 11 = 139.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = slurp(outName);
  result.err = slurp(errName);
  result.maxRssKb = usage.ru_maxrss;
  std::remove(outName);
  std::remove(errName);
  return result;
}

ChildResult runTarseldoc(const std::vector<std::string>& args, const ChildLimits& limits) {
  return runChild(TARSELDOC_EXE, args, limits);
}

}  // namespace tarsel::hostile
