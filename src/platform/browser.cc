#include "platform/browser.h"

#ifndef _WIN32  // the Windows side is windows_browser.cc

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace tarsel::platform {

bool openInBrowser(const std::string& url, BrowserFailed failed) {
  std::string program = "xdg-open";
  char* const argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // The opener may take a while; it is waited for on the side so that it leaves no zombie, and
  // so that its failure to start a browser is heard.
  std::thread([pid, program, failed = std::move(failed)] {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !failed) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      failed(program + " ended with exit status " + std::to_string(WEXITSTATUS(status)));
    else if (WIFSIGNALED(status))
      failed(program + " was ended by signal " + std::to_string(WTERMSIG(status)));
  }).detach();
  return true;
}

}  // namespace tarsel::platform

#endif  // _WIN32
