// The POSIX child: a socket pair, the child's end its standard input and output.
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

// Runs a helper as a separate process and talks to it over one non-blocking socket, so a caller
// can serve several children from one loop. The caller starts a child, waits in poll until some
// socket is ready, moves bytes with send and receive, and at last calls finish, which closes the
// socket and reaps the process. All state sits in the channel pointer, and holding one is what
// counts as running. Send and receive use it unchecked, so they need a started, unfinished child.
extern char** environ;

namespace tarsel::platform {

struct ChildProcess::Channel {
  pid_t pid = -1;
  int socket = -1;
};

ChildProcess::ChildProcess() = default;
ChildProcess::ChildProcess(ChildProcess&& other) noexcept = default;

// The old child is finished first: Channel has no destructor, so overwriting the pointer would
// leak its socket and leave its process unreaped.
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

// True until finish is called, even when the child has already exited by itself.
bool ChildProcess::running() const {
  return channel_ != nullptr;
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  if (running()) finish(true);
  int ends[2];
  // Close-on-exec keeps both ends out of other children; the copies made by dup2 below do not
  // carry the flag.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** variable = environ; variable && *variable; ++variable) envp.push_back(*variable);
  for (const std::string& variable : environment)
    envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);

  // The child's end becomes its standard input and output; every signal as by default and none
  // blocked, whatever the caller's thread had set.
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int failed =
      ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[1]);
  // posix_spawn returns the error number itself, not -1.
  if (failed != 0) {
    ::close(ends[0]);
    return false;
  }
  ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
  channel_ = std::make_unique<Channel>(Channel{pid, ends[0]});
  return true;
}

long ChildProcess::send(std::string_view bytes) {
  for (;;) {
    // MSG_NOSIGNAL: a child that is gone makes this fail instead of stopping the program.
    const ssize_t sent = ::send(channel_->socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent >= 0) return sent;
    if (errno == EINTR) continue;
    // A full socket buffer counts as 0 bytes taken, so the caller keeps its bytes and waits again.
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  }
}

long ChildProcess::receive(char* buffer, std::size_t size, bool& closed) {
  for (;;) {
    const ssize_t got = ::recv(channel_->socket, buffer, size, 0);
    if (got >= 0) {
      // `size` must not be 0, since an empty read would look like the child's end.
      closed = got == 0;
      return got;
    }
    if (errno == EINTR) continue;
    closed = errno != EAGAIN && errno != EWOULDBLOCK;
    return -1;
  }
}

ChildEnding ChildProcess::finish(bool kill) {
  if (!running()) return {};
  // Taken out first, so that running() is false from here on, whichever return is reached.
  const std::unique_ptr<Channel> channel = std::move(channel_);
  if (kill) ::kill(channel->pid, SIGKILL);
  ::close(channel->socket);
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(channel->pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  if (done < 0) return {ChildEnding::How::Crashed, 0};
  // Reported for every killed child, even one that had exited just before the signal.
  if (kill) return {ChildEnding::How::TimedOut, 0};
  if (WIFEXITED(status)) return {ChildEnding::How::Exited, WEXITSTATUS(status)};
  return {ChildEnding::How::Crashed, 0};
}

void waitForChildren(std::vector<ChildWait>& waits, std::chrono::milliseconds timeout) {
  std::vector<pollfd> polls;
  // Runs parallel to `polls`: with the second of three children finished, polls[1] belongs to
  // waits[2].
  std::vector<ChildWait*> polled;
  for (ChildWait& wait : waits) {
    wait.canSend = wait.canReceive = false;
    if (!wait.child || !wait.child->running()) continue;
    const short events = wait.sending ? POLLIN | POLLOUT : POLLIN;
    polls.push_back({wait.child->channel_->socket, events, 0});
    polled.push_back(&wait);
  }
  // A negative timeout would make poll wait for ever, so it becomes 0.
  const int ready = ::poll(polls.data(), polls.size(),
                           static_cast<int>(std::clamp<long long>(timeout.count(), 0, 1 << 30)));
  if (ready <= 0) return;
  for (std::size_t k = 0; k < polls.size(); ++k) {
    polled[k]->canSend = (polls[k].revents & POLLOUT) != 0;
    // Hang-up and error count as receivable, so that the caller calls receive and learns of the
    // end there.
    polled[k]->canReceive = (polls[k].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  }
}

}  // namespace tarsel::platform
