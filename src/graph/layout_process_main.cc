// tarsel-layout: the process that lays drawings out for the program that started it, so that a
// layout that crashes or hangs takes only this process with it. It reads requests on its standard
// input and answers each on its standard output, until the input ends (see layout_protocol.h).
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "graph/drawing_text.h"
#include "graph/graphviz.h"
#include "graph/layout_protocol.h"

namespace {

using namespace tarsel::graph;

bool writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The fault a test asked for, acted out when the drawing has a node of the given label.
void actOutFault(const Drawing& drawing, Effort effort) {
  const char* fault = std::getenv(kLayoutFaultVariable);
  if (!fault) return;
  const std::string_view text(fault);
  const std::size_t first = text.find(':'), second = text.find(':', first + 1);
  if (second == std::string_view::npos) return;
  const std::string_view what = text.substr(0, first);
  const std::string_view when = text.substr(first + 1, second - first - 1);
  const std::string_view label = text.substr(second + 1);
  if (when == "normal" && effort == Effort::Fast) return;  // the first settings, not the fall-back
  for (const DrawNode& node : drawing.nodes)
    if (node.label == label) {
#ifdef _WIN32
      // Ends as an access violation nothing handles ends a process, without the debugger that
      // Wine starts for a real one whatever the error mode says.
      if (what == "crash") ::TerminateProcess(::GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
      if (what == "hang")
        for (;;) ::Sleep(INFINITE);
#else
      if (what == "crash") ::raise(SIGKILL);
      if (what == "hang")
        for (;;) ::pause();
#endif
      if (what == "exit") ::_exit(3);
    }
}

std::string answer(const Record& request) {
  Drawing drawing;
  std::string problem;
  const std::optional<Effort> effort = effortOfTag(request.tag);
  if (!effort || !readDrawingText(request.bytes, drawing, problem))
    return recordText('0', "the layout process was sent no drawing: " + problem);
  actOutFault(drawing, *effort);
  std::string svg;
  if (!renderSvg(drawing, *effort, svg, problem)) return recordText('0', problem);
  return recordText('1', svg);
}

}  // namespace

int main() {
#ifdef _WIN32
  // A crash ends this process and fails one picture: no dialog is to wait for a user.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
#endif
  RecordReader reader;
  char buffer[64 * 1024];
  for (;;) {
    while (std::optional<Record> request = reader.next())
      if (!writeAll(answer(*request))) return 1;
    if (reader.broken()) return 2;
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0 && reader.empty() ? 0 : 1;
    reader.take(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
}
