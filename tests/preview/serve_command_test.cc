// `tarseldoc serve` and `tarseldoc export --watch` as programs: what they print, Ctrl-C, the
// temporary folder, a taken port and bad command lines.
#include <gtest/gtest.h>
#include <httplib.h>
#ifdef _WIN32
#include <windows.h>

#include <csignal>

#include "support/run_process.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "preview/preview_fixture.h"
#include "preview/preview_server.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace tarsel::preview {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What a program running in the background writes into two files, and waiting for a line in it.
class Output {
 public:
  explicit Output(const testing::TempFolder& t) : t_(t) {}

  std::string out() const { return read("out.txt"); }
  std::string err() const { return read("err.txt"); }

  // Waits (ten seconds at most) until the output matches `pattern`; returns the match's groups.
  std::smatch waitFor(const std::string& pattern) {
    const std::regex re(pattern);
    const auto end = Clock::now() + 10s;
    while (Clock::now() < end) {
      seen_ = out();
      std::smatch match;
      if (std::regex_search(seen_, match, re)) return match;
      std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << "no '" << pattern << "' in:\n" << seen_ << "\nstandard error:\n" << err();
    return {};
  }

 private:
  std::string read(const char* name) const {
    return std::filesystem::exists(t_ / name) ? testing::readFile(t_ / name) : std::string();
  }
  const testing::TempFolder& t_;
  std::string seen_;
};

#ifdef _WIN32
BOOL WINAPI swallowCtrlC(DWORD event) {
  return event == CTRL_C_EVENT;
}

// tarseldoc running in the background, its output going to files, on the tests' console: Ctrl-C
// is what SIGINT and SIGTERM are on POSIX.
class Running : public Output {
 public:
  Running(const testing::TempFolder& t, std::vector<std::string> args) : Output(t) {
    // Ctrl-C goes to every program on the console, the tests too, which let it pass. A handler,
    // unlike ignoring Ctrl-C, is not handed down to the programs started.
    static const bool swallowed = ::SetConsoleCtrlHandler(swallowCtrlC, TRUE);
    (void)swallowed;
    std::string commandLine = testing::commandLineOf(TARSELDOC_EXE, args);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    auto create = [&](const std::string& name) {
      return ::CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE out = create(t / "out.txt");
    const HANDLE err = create(t / "err.txt");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    EXPECT_TRUE(::CreateProcessA(TARSELDOC_EXE, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                 nullptr, nullptr, &startup, &process_));
    ::CloseHandle(out);
    ::CloseHandle(err);
  }
  ~Running() {
    if (process_.hProcess) {
      ::TerminateProcess(process_.hProcess, 137);
      ::WaitForSingleObject(process_.hProcess, INFINITE);
      ::CloseHandle(process_.hProcess);
      ::CloseHandle(process_.hThread);
    }
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  // Sends Ctrl-C (for any signal but 0) and returns the exit code (-1 when it did not end
  // within ten seconds, or the event could not be sent: see unsent()).
  int end(int signal = SIGINT) {
    if (signal != 0 && !::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
      unsent_ = true;
      return -1;
    }
    if (::WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
    process_ = {};
    return static_cast<int>(code);
  }

  // Ctrl-C could not be sent: Wine started without a terminal gives the tests no console.
  bool unsent() const { return unsent_; }

 private:
  PROCESS_INFORMATION process_{};
  bool unsent_ = false;
};

// Skips the rest of a test whose program could not be sent Ctrl-C.
#define SKIP_IF_UNSENT(running)                                                      \
  if ((running).unsent())                                                            \
  GTEST_SKIP() << "Ctrl-C cannot be sent here (no console, as under Wine without a " \
                  "terminal); what came before it was checked"
#else
// tarseldoc running in the background, its output going to files, ended by a signal; `environment`
// ("NAME=value" each) replaces or adds to the tests' own.
class Running : public Output {
 public:
  Running(const testing::TempFolder& t, std::vector<std::string> args,
          std::vector<std::string> environment = {})
      : Output(t) {
    args.insert(args.begin(), TARSELDOC_EXE);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      const std::string_view name = entry.substr(0, entry.find('=') + 1);
      if (std::none_of(environment.begin(), environment.end(),
                       [&](const std::string& given) { return given.starts_with(name); }))
        environment.emplace_back(entry);
    }
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (t / "out.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (t / "err.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(::posix_spawn(&pid_, TARSELDOC_EXE, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Running() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  // Sends the signal and returns the exit code (-1 when it did not end within ten seconds).
  int end(int signal = SIGINT) {
    ::kill(pid_, signal);
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
};
#endif

// A path inside a pattern: Windows' backslashes would be taken for escapes.
std::string inPattern(const std::string& path) {
#ifdef _WIN32
  return std::regex_replace(path, std::regex(R"([\\^$.|?*+()\[\]{}])"), R"(\$&)");
#else
  return path;
#endif
}

TEST(ServeCommand, ServesATemporaryFolderAndCtrlCEndsCleanlyAndRemovesIt) {
  PreviewProject p;
  testing::TempFolder logs;
  Running serve(logs, {"serve", p.t / "game/main.c", "--templates", p.t / "tpl"});
  const std::smatch m = serve.waitFor("serving \"([^\"]+)\" at http://127\\.0\\.0\\.1:([0-9]+)/");
  ASSERT_FALSE(m.empty());
  const std::string folder = m[1];
  const int port = std::stoi(m[2]);
  EXPECT_TRUE(std::filesystem::exists(folder + "/index.html"));
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(5, 0);
  auto page = client.Get("/main.c.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  const int code = serve.end();
#ifdef _WIN32
  SKIP_IF_UNSENT(serve);
#endif
  EXPECT_EQ(code, 0) << serve.err();
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(serve.out().substr(serve.out().rfind("tarseldoc: ")), "tarseldoc: stopped\n");
  EXPECT_EQ(serve.err(), "");
}

#ifndef _WIN32
// A closed terminal hangs the program up: it ends as cleanly as on Ctrl-C.
TEST(ServeCommand, AHangUpEndsCleanlyAndRemovesTheTemporaryFolder) {
  PreviewProject p;
  testing::TempFolder logs;
  Running serve(logs, {"serve", p.t / "game/main.c", "--templates", p.t / "tpl"});
  const std::smatch m = serve.waitFor("serving \"([^\"]+)\" at http://");
  ASSERT_FALSE(m.empty());
  const std::string folder = m[1];
  EXPECT_TRUE(std::filesystem::exists(folder + "/index.html"));
  EXPECT_EQ(serve.end(SIGHUP), 0) << serve.err();
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(serve.out().substr(serve.out().rfind("tarseldoc: ")), "tarseldoc: stopped\n");
}
#endif

TEST(ServeCommand, ExportWatchExportsAgainAfterASaveAndCtrlCEndsCleanly) {
  PreviewProject p;
  testing::TempFolder logs;
  std::vector<std::string> args = p.exportArgs(p.t / "site");
  args.insert(args.begin(), "export");
  args.push_back("--watch");
  Running watch(logs, args);
  ASSERT_FALSE(watch.waitFor("watching [0-9]+ folders for changes").empty());
  p.t.write("game/a.h", "// More helpers\nfunction help() { // helps\n}\n");
  ASSERT_FALSE(watch
                   .waitFor("\"" + inPattern(p.t / "game/a.h") + "\" changed: exported into \"" +
                            inPattern(p.t / "site") + "\" in [0-9]+ ms\n")
                   .empty());
  const int code = watch.end(SIGTERM);
#ifdef _WIN32
  SKIP_IF_UNSENT(watch);
#endif
  EXPECT_EQ(code, 0) << watch.err();
  EXPECT_EQ(PreviewProject::filesIn(p.t / "site"), p.plainExport());
}

TEST(ServeCommand, AGivenPortThatIsTakenIsAnError) {
  PreviewProject p;
  PreviewServer taken(p.t / "site");
  ASSERT_FALSE(taken.start("127.0.0.1", std::nullopt));
  const std::string port = std::to_string(taken.port());
  testing::TempFolder logs;
  Running serve(logs, {"serve", p.t / "game/main.c", "-o", p.t / "out", "--port", port});
  const auto deadline = Clock::now() + 10s;
  while (serve.err().empty() && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(serve.err(),
            "tarseldoc: cannot listen on 127.0.0.1:" + port + ": " + kAddressInUse + "\n");
  EXPECT_EQ(serve.end(0), 1);
}

// Any loopback address keeps the site on this machine; another one warns.
TEST(ServeCommand, ListeningBeyondThisMachineWarns) {
  const std::pair<std::string, std::string> rows[] = {
      {"127.0.0.2", ""},
      {"0.0.0.0",
       "tarseldoc: warning: listening on 0.0.0.0: other machines that reach this address can "
       "read the site\n"},
  };
  for (const auto& [address, warning] : rows) {
    PreviewProject p;
    testing::TempFolder logs;
    Running serve(logs, {"serve", p.t / "game/main.c", "--bind", address});
    std::string escaped;
    for (char c : address) escaped += c == '.' ? std::string("\\.") : std::string(1, c);
    ASSERT_FALSE(serve.waitFor("at http://" + escaped + ":[0-9]+/").empty()) << address;
    EXPECT_EQ(serve.err(), warning);
    const int code = serve.end();
#ifdef _WIN32
    SKIP_IF_UNSENT(serve);
#endif
    EXPECT_EQ(code, 0);
  }
}

#ifndef _WIN32
// --open: a browser that cannot start is told, whether the opener cannot run or runs and fails.
TEST(ServeCommand, OpenTellsOfABrowserThatCannotStart) {
  struct Row {
    std::string opener;  // the xdg-open found on the PATH; empty: none
    std::string reason;
  };
  const Row rows[] = {
      {"#!/bin/sh\nexit 3\n", " (xdg-open ended with exit status 3)"},
      {"", ""},
      {"#!/bin/sh\nexit 0\n", "none"},
  };
  for (const Row& row : rows) {
    PreviewProject p;
    testing::TempFolder logs;
    p.t.makeFolder("bin");
    if (!row.opener.empty()) {
      p.t.write("bin/xdg-open", row.opener);
      std::filesystem::permissions(p.t / "bin/xdg-open", std::filesystem::perms::owner_all);
    }
    Running serve(logs, {"serve", p.t / "game/main.c", "--open"}, {"PATH=" + (p.t / "bin")});
    const std::smatch m = serve.waitFor("at (http://127\\.0\\.0\\.1:[0-9]+/)");
    ASSERT_FALSE(m.empty());
    const std::string url = m[1];
    const std::string told =
        row.reason == "none"
            ? ""
            : "tarseldoc: could not start a browser" + row.reason + "; open " + url + " yourself\n";
    const auto deadline = Clock::now() + 10s;
    while (serve.err().size() < told.size() && Clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    if (told.empty()) std::this_thread::sleep_for(200ms);
    EXPECT_EQ(serve.err(), told) << row.opener;
    EXPECT_EQ(serve.end(), 0);
  }
}
#endif

// serve hands the export the options its parser read: every way of writing its own options is
// left out of the export, which would take them for its own.
TEST(ServeCommand, ItsOwnOptionsAreLeftToIt) {
  PreviewProject p;
  testing::TempFolder logs;
  Running serve(logs, {"serve", p.t / "game/main.c", "--open=false", "--bind=127.0.0.1",
                       "--templates", p.t / "tpl"});
  ASSERT_FALSE(serve.waitFor("serving \"[^\"]+\" at http://127\\.0\\.0\\.1:").empty());
  EXPECT_EQ(serve.err(), "");
  const int code = serve.end();
#ifdef _WIN32
  SKIP_IF_UNSENT(serve);
#endif
  EXPECT_EQ(code, 0);
}

TEST(ServeCommand, BadCommandLines) {
  PreviewProject p;
  struct Row {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string main = p.t / "game/main.c";
  const Row rows[] = {
      {{"export", main, "--watch"}, "tarseldoc: export needs the output folder: -o DIR\n"},
      {{"serve", main, "--port", "0"},
       "tarseldoc: --port takes a port number from 1 to 65535, not '0'\n"},
      {{"serve", main, "--port", "many"},
       "tarseldoc: --port takes a port number from 1 to 65535, not 'many'\n"},
      {{"serve", main, "--no-such-option", "-o", p.t / "site"},
       "tarseldoc: unknown option '--no-such-option'\n"},
  };
  for (const Row& row : rows) {
    testing::TempFolder logs;
    Running r(logs, row.args);
    const auto deadline = Clock::now() + 10s;
    while (r.err().find("Try") == std::string::npos && Clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    EXPECT_EQ(r.err(), row.err + "Try 'tarseldoc --help' for more information.\n") << row.args[0];
    EXPECT_EQ(r.end(0), 2);
  }
}

}  // namespace
}  // namespace tarsel::preview
