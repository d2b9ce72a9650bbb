// The preview server, spoken to on 127.0.0.1 only: hostile paths and Host headers, the reload
// channel and its Origin check, a failed export, and the port rules.
#include "preview/preview_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/machine_names.h"
#include "preview/preview_fixture.h"
#include "preview/reload_channel.h"
#include "preview/request_path.h"

namespace tarsel::preview {
namespace {

using namespace std::chrono_literals;

// This machine's host name (cpp-httplib has readied the sockets on Windows).
std::string hostName() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return {};
  return host;
}

// A client that sends paths exactly as written and gives up soon.
httplib::Client clientFor(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_url_encode(false);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(5, 0);
  return client;
}

// The project exported once and served.
class ServedProject {
 public:
  ServedProject() : server(p.t / "site") {
    std::ostringstream messages;
    platform::RealDisk disk;
    EXPECT_TRUE(p.job()(disk, messages)) << messages.str();
    EXPECT_FALSE(server.start("127.0.0.1", std::nullopt));
  }
  PreviewProject p;
  PreviewServer server;
};

struct Answer {
  int status = 0;
  std::string body;
  httplib::Headers headers;
};

Answer get(int port, const std::string& target, const httplib::Headers& headers = {}) {
  auto client = clientFor(port);
  auto result = client.Get(target, headers);
  if (!result) return {};
  return {result->status, result->body, result->headers};
}

// The first event the reload channel sends, or the answer that refused it.
Answer firstEvent(int port, const std::string& target, const httplib::Headers& headers = {}) {
  auto client = clientFor(port);
  Answer answer;
  client.Get(
      target, headers,
      [&](const httplib::Response& res) {
        answer.status = res.status;
        answer.headers = res.headers;
        return true;
      },
      [&](const char* data, std::size_t length) {
        answer.body.append(data, length);
        return answer.body.find("\n\n") == std::string::npos;
      });
  return answer;
}

TEST(RequestPath, TargetsAreDecodedPartByPartAndRefusedWhenTheyCouldLeave) {
  struct Row {
    std::string target;
    std::optional<std::string> file;
  };
  const Row rows[] = {
      {"/", "index.html"},
      {"/index.html", "index.html"},
      {"/img/back.png?x=1#top", "img/back.png"},
      {"/a%20b.c.html", "a b.c.html"},
      {"/a+b.html", "a+b.html"},
      {"/%252e%252e/x", "%2e%2e/x"},  // decoded once: a name, not a way up
      {"", std::nullopt},
      {"index.html", std::nullopt},
      {"/..", std::nullopt},
      {"/../secret.txt", std::nullopt},
      {"/img/../../secret.txt", std::nullopt},
      {"/%2e%2e/secret.txt", std::nullopt},
      {"/%2E%2E/secret.txt", std::nullopt},
      {"/.%2e/secret.txt", std::nullopt},
      {"/%u002e%u002e/secret.txt", std::nullopt},
      {"/img%2f..%2f..%2fsecret.txt", std::nullopt},
      {"/img%2F..%2F..%2Fsecret.txt", std::nullopt},
      {"/..%5csecret.txt", std::nullopt},
      {"/img\\..\\..\\secret.txt", std::nullopt},
      {"/index.html%00.png", std::nullopt},
      {"/./index.html", std::nullopt},
      {"/img/.", std::nullopt},
      {"//etc/passwd", std::nullopt},
      {"/img//back.png", std::nullopt},
      {"/img/", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(sitePathOf(row.target), row.file) << row.target;
}

TEST(PreviewServer, HostilePathsAndHostsAreRefusedAndTheServerStaysUp) {
  ServedProject s;
  const testing::TempFolder& t = s.p.t;
  t.write("secret.txt", "secret");
#ifndef _WIN32  // links need a privilege on Windows, which tests cannot count on
  ASSERT_EQ(::symlink((t / "secret.txt").c_str(), (t / "site/out.html").c_str()), 0);
  ASSERT_EQ(::symlink(t.path().c_str(), (t / "site/up").c_str()), 0);
  ASSERT_EQ(::symlink((t / "site/index.html").c_str(), (t / "site/inside.html").c_str()), 0);
#endif
  const int port = s.server.port();
  const std::string at = ":" + std::to_string(port);
  struct Row {
    std::string target, host;
    int status;
  };
  const Row rows[] = {
      {"/", "localhost" + at, 200},
      {"/index.html", "127.0.0.1" + at, 200},
      {"/index.html", "[::1]" + at, 200},
      {"/index.html", "LocalHost", 200},
      {"/doc.css", "localhost", 200},
#ifndef _WIN32
      {"/inside.html", "localhost", 200},
#endif
      {"/index.html?next=../../secret.txt", "localhost", 200},
      {"/index.html", "evil.example", 403},
      {"/index.html", "evil.example" + at, 403},
      {"/index.html", "localhost.evil.example", 403},
      {"/index.html", "127.0.0.1.evil.example", 403},
      {"/index.html", "[::1", 403},
      {"/index.html", "[::1]evil", 403},
      {"/../secret.txt", "localhost", 404},
      {"/%2e%2e/secret.txt", "localhost", 404},
      {"/img/..%2f..%2fsecret.txt", "localhost", 404},
      {"/..%5csecret.txt", "localhost", 404},
      {"/img\\..\\..\\secret.txt", "localhost", 404},
      {"/index.html%00.png", "localhost", 404},
      {"/./index.html", "localhost", 404},
      {"//etc/passwd", "localhost", 404},
      {"/out.html", "localhost", 404},
      {"/up/secret.txt", "localhost", 404},
      {"/img", "localhost", 404},
      {"/img/", "localhost", 404},
      {"/missing.html", "localhost", 404},
      {"/" + t.path() + "secret.txt", "localhost", 404},
#ifdef _WIN32
      // What Windows reads in a name: drives, devices and a file's streams.
      {"/C:/windows/win.ini", "localhost", 404},
      {"/C:secret.txt", "localhost", 404},
      {"/C:%5cwindows%5cwin.ini", "localhost", 404},
      {"/CON", "localhost", 404},
      {"/nul.html", "localhost", 404},
      {"/img/NUL", "localhost", 404},
      {"/index.html::$DATA", "localhost", 404},
      {"/\\\\?\\C:\\windows\\win.ini", "localhost", 404},
#endif
  };
  for (const Row& row : rows) {
    const Answer a = get(port, row.target, {{"Host", row.host}});
    EXPECT_EQ(a.status, row.status) << row.target << " Host: " << row.host;
    EXPECT_EQ(a.body.find("secret"), std::string::npos) << row.target;
    auto cache = a.headers.find("Cache-Control");
    EXPECT_TRUE(cache != a.headers.end() && cache->second == "no-store") << row.target;
    for (const auto& [name, value] : a.headers)
      EXPECT_NE(name.rfind("Access-Control-", 0), 0u) << row.target << " " << name;
  }
  auto client = clientFor(port);
  auto post = client.Post("/index.html");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  EXPECT_EQ(get(port, "/").status, 200);
}

TEST(PreviewServer, PagesGetTheReloadScriptAsServedButTheFilesStayAsExported) {
  ServedProject s;
  const std::string onDisk = testing::readFile(s.p.t / "site/index.html");
  const Answer page = get(s.server.port(), "/index.html");
  ASSERT_EQ(page.status, 200);
  ASSERT_NE(page.body, onDisk);
  const std::size_t script = page.body.find("<script>");
  ASSERT_NE(script, std::string::npos);
  const std::size_t end = page.body.find("</script>", script) + 9;
  EXPECT_EQ(page.body.substr(0, script) + page.body.substr(end), onDisk);
  EXPECT_EQ(page.body.find("</body>"), end);
  EXPECT_EQ(testing::readFile(s.p.t / "site/index.html"), onDisk);
  // Other files are served as they are.
  EXPECT_EQ(get(s.server.port(), "/doc.css").body, testing::readFile(s.p.t / "site/doc.css"));
}

TEST(PreviewServer, TheReloadScriptGoesBeforeTheLastBodyEnd) {
  struct Row {
    std::string page, error, before, after;
  };
  const Row rows[] = {
      {"<body>a</body>\r\n", "", "<body>a", "</body>\r\n"},
      {"<BODY>a</Body></body>", "", "<BODY>a</Body>", "</body>"},
      {"no body at all", "", "no body at all", ""},
      {"<body></body>", "Cannot read file \"<b>&.h\"", "<body>", "</body>"},
  };
  for (const Row& row : rows) {
    const std::string served = withReloadScript(row.page, 7, row.error);
    EXPECT_EQ(served.rfind(row.before, 0), 0u) << row.page;
    EXPECT_EQ(served.substr(served.size() - row.after.size()), row.after) << row.page;
    EXPECT_NE(served.find("since=7"), std::string::npos);
    if (!row.error.empty()) {
      EXPECT_NE(served.find("Cannot read file &quot;&lt;b&gt;&amp;.h&quot;"), std::string::npos);
      EXPECT_EQ(served.find("<b>&.h"), std::string::npos);
    }
  }
}

TEST(PreviewServer, TheReloadChannelAnswersOnlyThisServersPages) {
  ServedProject s;
  const int port = s.server.port();
  const std::string at = ":" + std::to_string(port);
  struct Row {
    std::optional<std::string> origin;
    int status;
  };
  const Row rows[] = {
      {std::nullopt, 200},
      {"http://localhost" + at, 200},
      {"http://127.0.0.1" + at, 200},
      {"http://[::1]" + at, 200},
      {"http://evil.example", 403},
      {"http://evil.example" + at, 403},
      {"http://localhost:1", 403},
      {"https://localhost" + at, 403},
      {"null", 403},
  };
  for (const Row& row : rows) {
    httplib::Headers headers;
    if (row.origin) headers.emplace("Origin", *row.origin);
    // A page from before the last export: it is told to reload at once.
    const Answer a = firstEvent(port, std::string(kEventsPath) + "?since=0", headers);
    EXPECT_EQ(a.status, row.status) << row.origin.value_or("(none)");
    if (row.status == 200) {
      EXPECT_EQ(a.body, "event: reload\ndata: 1\n\n");
      EXPECT_EQ(a.headers.find("Content-Type")->second, "text/event-stream");
    }
    EXPECT_EQ(a.headers.count("Access-Control-Allow-Origin"), 0u);
  }
}

// More pages open than the server has threads: each page's channel waits only while threads stay
// free for files, so a page is still served at once (well within the request's own timeout,
// which is far shorter than a channel's wait).
TEST(PreviewServer, MoreChannelsThanThreadsLeaveThePagesServed) {
  ServedProject s;
  const int port = s.server.port();
  constexpr int kChannels = kServerThreads + 8;
  std::atomic<int> answered = 0;
  std::vector<std::thread> channels;
  for (int i = 0; i < kChannels; ++i)
    channels.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(kChannelWait.count() + 30, 0);
      if (client.Get(std::string(kEventsPath) + "?since=1")) ++answered;
    });
  // The channels over the limit are answered at once, to ask again later; the others wait.
  for (int i = 0; i < 500 && answered < kChannels - kWaitingChannels; ++i)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(answered, kChannels - kWaitingChannels);
  const Answer page = get(port, "/index.html");
  EXPECT_EQ(page.status, 200);
  // Ending the server answers the channels that still wait.
  s.server.stop();
  for (std::thread& channel : channels) channel.join();
  EXPECT_EQ(answered, kChannels);
}

// The channel's answers: an event when one is due, else a wait that ends with "nothing yet", or,
// without a wait, "ask again later"; a failure is told once, and its serial names it.
TEST(PreviewServer, TheReloadChannelAnswersOnceAndEnds) {
  ServedProject s;
  const int port = s.server.port();
  EXPECT_EQ(get(port, std::string(kEventsPath) + "?since=1&wait=0").body, kAskLater);
  s.server.exportFailed("Cannot read file \"a.h\"\nsecond line\n");
  const Answer failed = get(port, std::string(kEventsPath) + "?since=1");
  EXPECT_EQ(failed.body, "event: failed\ndata: Cannot read file \"a.h\"\ndata: second line\n\n");
  ASSERT_EQ(failed.headers.count(std::string(kFailedHeader)), 1u);
  EXPECT_EQ(failed.headers.find(std::string(kFailedHeader))->second, "1");
  EXPECT_EQ(get(port, std::string(kEventsPath) + "?since=1&failed=1&wait=0").body, kAskLater);
  s.server.exportFailed("again");
  EXPECT_EQ(get(port, std::string(kEventsPath) + "?since=1&failed=1").body,
            "event: failed\ndata: again\n\n");
  // A wait ends with the news as soon as there is some.
  std::thread later([&] {
    std::this_thread::sleep_for(100ms);
    s.server.exportSucceeded(false);
  });
  EXPECT_EQ(get(port, std::string(kEventsPath) + "?since=1&failed=2").body,
            "event: reload\ndata: 2\n\n");
  later.join();
  // The pages' shared script, for this machine's pages only.
  const Answer script = get(port, std::string(kChannelScriptPath));
  EXPECT_EQ(script.status, 200);
  EXPECT_EQ(script.body, channelScript());
  EXPECT_EQ(script.headers.find("Content-Type")->second, "text/javascript");
  EXPECT_EQ(get(port, std::string(kChannelScriptPath), {{"Host", "evil.example"}}).status, 403);
}

TEST(ReloadChannel, QueriesTable) {
  struct Row {
    std::string target;
    unsigned long since, failed;
    bool wait;
  };
  const Row rows[] = {
      {"/__tarseldoc/events", 0, 0, true},
      {"/__tarseldoc/events?since=7", 7, 0, true},
      {"/__tarseldoc/events?since=7&failed=3&wait=0", 7, 3, false},
      {"/__tarseldoc/events?wait=1&since=12", 12, 0, true},
      {"/__tarseldoc/events?since=-1&failed=+2", 0, 0, true},
      {"/__tarseldoc/events?since=7x&failed=0x3", 0, 0, true},
      {"/__tarseldoc/events?since=99999999999999999999999", 0, 0, true},
      {"/__tarseldoc/events?since=%37", 7, 0, true},
      {"/__tarseldoc/events?since", 0, 0, true},
      {"/__tarseldoc/events?&&=&since=5", 5, 0, true},
  };
  for (const Row& row : rows) {
    const ChannelQuery q = channelQueryOf(row.target);
    EXPECT_EQ(q.since, row.since) << row.target;
    EXPECT_EQ(q.failed, row.failed) << row.target;
    EXPECT_EQ(q.wait, row.wait) << row.target;
  }
}

// Listening beyond loopback, the server answers requests that name this machine (its host name
// and its own addresses), and still refuses every other name. Spoken to on 127.0.0.1 only.
TEST(PreviewServer, BoundBeyondLoopbackItAnswersThisMachinesNames) {
  PreviewProject p;
  std::ostringstream messages;
  platform::RealDisk disk;
  ASSERT_TRUE(p.job()(disk, messages)) << messages.str();
  PreviewServer server(p.t / "site");
  ASSERT_FALSE(server.start("0.0.0.0", std::nullopt));
  const int port = server.port();
  const std::string host = hostName();
  ASSERT_NE(host, "");
  const std::string at = ":" + std::to_string(port);
  const std::pair<std::string, int> rows[] = {
      {"localhost" + at, 200},
      {"127.0.0.1" + at, 200},
      {"[::1]" + at, 200},
      {host + at, 200},
      {host, 200},
      {"0.0.0.0" + at, 200},
      {"evil.example" + at, 403},
      {host + ".evil.example", 403},
      {"evil." + host, 403},
  };
  for (const auto& [name, status] : rows)
    EXPECT_EQ(get(port, "/index.html", {{"Host", name}}).status, status) << name;
  // The channel takes pages of this machine's names too.
  EXPECT_EQ(
      get(port, std::string(kEventsPath) + "?since=0", {{"Origin", "http://" + host + at}}).status,
      200);
  // On loopback only, the host name stays refused, as before.
  PreviewServer loopback(p.t / "site");
  ASSERT_FALSE(loopback.start("127.0.0.1", std::nullopt));
  EXPECT_EQ(get(loopback.port(), "/index.html", {{"Host", host}}).status, 403);
}

TEST(PreviewServer, AFailedExportKeepsTheOldSiteAndShowsWhyUntilTheNextGoodOne) {
  ServedProject s;
  const int port = s.server.port();
  platform::RealDisk disk;
  auto watch = platform::makeFolderWatch();
  auto job = [&, inner = s.p.job()](platform::Disk& d, std::ostream& m) {
    auto hold = s.server.holdFiles();
    return inner(d, m);
  };
  LiveExport live(job, s.p.options(), disk, *watch);
  ASSERT_TRUE(live.exportNow().ok);
  const std::string before = get(port, "/index.html").body;

  ASSERT_EQ(::unlink((s.p.t / "text/about.txt").c_str()), 0);
  s.p.t.makeFolder("text/about.txt");  // the description cannot be read: the export fails
  auto failed = live.next(400ms);
  ASSERT_TRUE(failed);
  ASSERT_FALSE(failed->ok);
  s.server.exportFailed(failed->messages);

  const std::string during = get(port, "/index.html").body;
#ifdef _WIN32
  const std::string reason = "";  // the system's own words, whatever its language
#else
  const std::string reason = "Is a directory";
#endif
  EXPECT_NE(
      during.find("Cannot read file &quot;" + (s.p.t / "text/about.txt") + "&quot;: " + reason),
      std::string::npos);
  EXPECT_EQ(during.substr(0, during.find("<pre")), before.substr(0, before.find("<script>")));
  // An open page is told too.
  const Answer told = firstEvent(port, std::string(kEventsPath) + "?since=1");
#ifdef _WIN32
  const std::string toldStart =
      "event: failed\ndata: Cannot read file \"" + (s.p.t / "text/about.txt") + "\": ";
  EXPECT_TRUE(told.body.starts_with(toldStart) && told.body.ends_with("\n\n") &&
              told.body.find('\n', toldStart.size()) == told.body.size() - 2)
      << told.body;
#else
  EXPECT_EQ(told.body, "event: failed\ndata: Cannot read file \"" + (s.p.t / "text/about.txt") +
                           "\": Is a directory\n\n");
#endif

  std::filesystem::remove(s.p.t / "text/about.txt");
  s.p.t.write("text/about.txt", "Mended.\n");
  auto good = live.next(400ms);
  ASSERT_TRUE(good);
  ASSERT_TRUE(good->ok) << good->messages;
  s.server.exportSucceeded(good->siteChanged);
  const std::string after = get(port, "/index.html").body;
  EXPECT_EQ(after.find("<pre"), std::string::npos);
  EXPECT_NE(after.find("Mended."), std::string::npos);
  EXPECT_EQ(firstEvent(port, std::string(kEventsPath) + "?since=1").body,
            "event: reload\ndata: 2\n\n");
}

TEST(PreviewServer, PortRules) {
  testing::TempFolder t;
  PreviewServer first(t.path());
  ASSERT_FALSE(first.start("127.0.0.1", std::nullopt));
  EXPECT_GE(first.port(), kDefaultPort);
  // The default taken: the next free one.
  PreviewServer second(t.path());
  ASSERT_FALSE(second.start("127.0.0.1", std::nullopt));
  EXPECT_NE(second.port(), first.port());
  EXPECT_GT(second.port(), kDefaultPort);
  // A port given that is taken: an error that says so.
  PreviewServer third(t.path());
  EXPECT_EQ(third.start("127.0.0.1", first.port()),
            "cannot listen on 127.0.0.1:" + std::to_string(first.port()) + ": " + kAddressInUse);
  EXPECT_EQ(get(first.port(), "/").status, 404);  // the first is undisturbed
  // Once free, it can be had again at once.
  const int port = second.port();
  second.stop();
  PreviewServer again(t.path());
  EXPECT_FALSE(again.start("127.0.0.1", port));
  EXPECT_EQ(again.url(), "http://127.0.0.1:" + std::to_string(port) + "/");
}

TEST(PreviewServer, HostNamesTable) {
  struct Row {
    std::string host, bound;
    bool allowed;
  };
  const Row rows[] = {
      {"localhost", "127.0.0.1", true},
      {"localhost:8000", "127.0.0.1", true},
      {"127.0.0.1:8000", "127.0.0.1", true},
      {"[::1]:8000", "127.0.0.1", true},
      {"[::1]", "127.0.0.1", true},
      {"", "127.0.0.1", false},
      {":8000", "127.0.0.1", false},
      {"::1", "127.0.0.1", false},
      {"10.0.0.5:8000", "10.0.0.5", true},
      {"10.0.0.5:8000", "127.0.0.1", false},
      {"[fd00::5]:8000", "fd00::5", true},
      {"example.com", "0.0.0.0", false},
      {"localhost.", "127.0.0.1", false},
      {"127.0.0.2", "127.0.0.1", false},
      {"localhost:80:90", "127.0.0.1", false},
      {"localhost:", "127.0.0.1", false},
      {"localhost:http", "127.0.0.1", false},
      {"[::1]x", "127.0.0.1", false},
      {"localhost:1234567", "127.0.0.1", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(hostAllowed(row.host, row.bound), row.allowed) << row.host << " on " << row.bound;
  // This machine's names, as a server listening beyond loopback is given them.
  const std::vector<std::string> names = {"buildhost", "::1", "127.0.0.1"};
  const Row named[] = {
      {"buildhost", "0.0.0.0", true},
      {"BuildHost:8000", "0.0.0.0", true},
      {"[::1]:8000", "0.0.0.0", true},
      {"buildhost.", "0.0.0.0", false},
      {"buildhost.evil.example", "0.0.0.0", false},
      {"[buildhost]", "0.0.0.0", false},
      {"evil.example", "0.0.0.0", false},
      {"", "0.0.0.0", false},
  };
  for (const Row& row : named)
    EXPECT_EQ(hostAllowed(row.host, row.bound, names), row.allowed) << row.host;
  // The machine's own list holds its host name.
  const std::vector<std::string> own = platform::thisMachineNames();
  EXPECT_NE(std::find(own.begin(), own.end(), hostName()), own.end());
}

// A request names one host: two Host headers are refused whichever comes first, and the server
// stays up.
TEST(PreviewServer, TwoHostHeadersAreABadRequest) {
  ServedProject s;
  const int port = s.server.port();
  const std::vector<httplib::Headers> rows = {
      {{"Host", "localhost"}, {"Host", "evil.example"}},
      {{"Host", "evil.example"}, {"Host", "localhost"}},
      {{"Host", "localhost"}, {"Host", "localhost"}},
  };
  for (const httplib::Headers& headers : rows) {
    const Answer a = get(port, "/index.html", headers);
    EXPECT_EQ(a.status, 400) << headers.begin()->second;
    EXPECT_EQ(a.body, "Bad Request\n");
  }
  EXPECT_EQ(get(port, "/index.html", {{"Host", "localhost"}}).status, 200);
}

// start() runs on the window's thread: it gives up after its limit with a reason, and the server
// that began to listen late is ended with it, leaving the port free.
TEST(PreviewServer, StartWaitsOnlyForItsLimit) {
  testing::TempFolder t;
  std::optional<std::string> problem;
  int port = 0;
  for (int attempt = 0; attempt < 20 && !problem; ++attempt) {
    PreviewServer impatient(t.path(), std::chrono::milliseconds(0));
    problem = impatient.start("127.0.0.1", std::nullopt);
    port = impatient.port();
  }
  ASSERT_TRUE(problem);
  const std::string prefix = "cannot listen on 127.0.0.1:";
  const std::string reason = ": the server did not start within 0 ms";
  ASSERT_EQ(problem->rfind(prefix, 0), 0u) << *problem;
  ASSERT_NE(problem->find(reason), std::string::npos) << *problem;
  EXPECT_EQ(port, 0);
  const int tried = std::stoi(problem->substr(prefix.size()));
  PreviewServer after(t.path());
  EXPECT_FALSE(after.start("127.0.0.1", tried));
}

TEST(PreviewServer, LoopbackAddressesTable) {
  const std::pair<std::string_view, bool> rows[] = {
      {"127.0.0.1", true},
      {"127.0.0.2", true},
      {"127.255.255.254", true},
      {"localhost", true},
      {"LocalHost", true},
      {"::1", true},
      {"[::1]", true},
      {"0:0:0:0:0:0:0:1", true},
      {"::ffff:127.0.0.3", true},
      {"0.0.0.0", false},
      {"::", false},
      {"10.0.0.5", false},
      {"128.0.0.1", false},
      {"126.255.255.255", false},
      {"::2", false},
      {"::ffff:10.0.0.1", false},
      {"localhost.evil.example", false},
      {"127.0.0.1.example", false},
      {"", false},
      {"[::1", false},
      {"1127.0.0.1", false},
  };
  for (const auto& [address, loopback] : rows)
    EXPECT_EQ(isLoopbackAddress(address), loopback) << address;
}

}  // namespace
}  // namespace tarsel::preview
