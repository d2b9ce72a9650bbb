#include "platform/browser.h"

#ifndef _WIN32  // the Windows side is windows_browser.cc

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace tarsel::platform {

bool openInBrowser(const std::string& url) {
  std::string program = "xdg-open";
  char* const argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // The opener may take a while; it is waited for on the side so that it leaves no zombie.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace tarsel::platform

#endif  // _WIN32
