#include "graph/layout.h"

#include <algorithm>
#include <thread>

#include "graph/graph_text.h"
#include "platform/child_process.h"
#include "platform/text.h"

namespace tarsel::graph {

namespace {

// Each picture travels from the child as one record: "1 LENGTH\n" and the SVG, or "0 LENGTH\n"
// and what the library said.
class RecordReader {
 public:
  void take(std::string_view bytes) {
    buffer_ += bytes;
    for (;;) {
      const std::size_t eol = buffer_.find('\n');
      if (eol == std::string::npos) return;
      const bool ok = buffer_[0] == '1';
      const std::size_t length = std::stoul(buffer_.substr(2, eol - 2));
      if (buffer_.size() < eol + 1 + length) return;
      records.push_back({ok, buffer_.substr(eol + 1, length)});
      buffer_.erase(0, eol + 1 + length);
    }
  }
  struct Record {
    bool ok;
    std::string bytes;
  };
  std::vector<Record> records;

 private:
  std::string buffer_;
};

std::string endingText(platform::ChildEnding ending, std::chrono::milliseconds limit) {
  using How = platform::ChildEnding::How;
  switch (ending.how) {
    case How::TimedOut:
      return "the layout took longer than " + std::to_string(limit.count() / 1000) +
             " seconds and was stopped";
    case How::Crashed:
      return "the layout crashed";
    case How::NotStarted:
      return "no process could be started for the layout";
    case How::Exited:
      break;
  }
  return "the layout ended with status " + std::to_string(ending.exitCode);
}

// Lays out drawings [from, to) one after another in one child; returns the records it sent and
// how it ended.
std::vector<RecordReader::Record> layOutInChild(const std::vector<Drawing>& drawings,
                                                std::size_t from, std::size_t to, Effort effort,
                                                const LayoutOptions& options,
                                                platform::ChildEnding& ending) {
  RecordReader reader;
  ending = platform::runInChild(
      [&](int output) {
        for (std::size_t i = from; i < to; ++i) {
          if (options.inChild) options.inChild(i, effort);
          std::string svg, problem;
          const bool ok = renderSvg(drawings[i], effort, svg, problem);
          const std::string& body = ok ? svg : problem;
          if (!platform::writeAll(output,
                                  (ok ? "1 " : "0 ") + std::to_string(body.size()) + "\n") ||
              !platform::writeAll(output, body))
            return 1;
        }
        return 0;
      },
      [&](std::string_view bytes) { reader.take(bytes); }, options.timeLimit);
  return std::move(reader.records);
}

}  // namespace

namespace {

// Lays out drawings [from, to) into `pictures`: one child after another until all are done, then
// each one that failed again alone with the fast settings, then as a list.
void drawRange(const std::vector<Drawing>& drawings, std::size_t from, std::size_t to,
               const LayoutOptions& options, std::vector<Picture>& pictures) {
  std::vector<std::size_t> failed;
  std::size_t next = from;
  while (next < to) {
    platform::ChildEnding ending;
    std::vector<RecordReader::Record> records =
        layOutInChild(drawings, next, to, Effort::Normal, options, ending);
    for (RecordReader::Record& record : records) {
      if (record.ok) {
        pictures[next].svg = std::move(record.bytes);
      } else {
        pictures[next].problem = std::move(record.bytes);
        failed.push_back(next);
      }
      ++next;
    }
    // The child stopped before the end: the drawing it was working on is to blame.
    if (next < to) {
      pictures[next].problem = endingText(ending, options.timeLimit);
      failed.push_back(next);
      ++next;
    }
  }
  for (std::size_t i : failed) {
    platform::ChildEnding ending;
    std::vector<RecordReader::Record> records =
        layOutInChild(drawings, i, i + 1, Effort::Fast, options, ending);
    if (!records.empty() && records[0].ok) {
      pictures[i].svg = std::move(records[0].bytes);
      pictures[i].how = Picture::How::LaidFast;
    } else {
      pictures[i].svg = listPicture(drawings[i]);
      pictures[i].how = Picture::How::Listed;
    }
  }
}

}  // namespace

std::vector<Picture> drawPictures(const std::vector<Drawing>& drawings,
                                  const LayoutOptions& options) {
  std::vector<Picture> pictures(drawings.size());
  // Many small drawings (the files' own graphs) are shared among one child per processor.
  constexpr std::size_t kDrawingsPerWorker = 32;
  const std::size_t workers =
      std::clamp<std::size_t>(std::min<std::size_t>(std::thread::hardware_concurrency(),
                                                    drawings.size() / kDrawingsPerWorker),
                              1, 8);
  std::vector<std::thread> threads;
  for (std::size_t w = 1; w < workers; ++w)
    threads.emplace_back([&, w] {
      drawRange(drawings, drawings.size() * w / workers, drawings.size() * (w + 1) / workers,
                options, pictures);
    });
  drawRange(drawings, 0, drawings.size() / workers, options, pictures);
  for (std::thread& thread : threads) thread.join();
  return pictures;
}

std::string listPicture(const Drawing& drawing) {
  constexpr int kLineHeight = 18;
  std::vector<std::string> lines;
  std::size_t widest = 40;
  std::string body;
  auto nodeText = [&](const DrawNode& node) {
    const std::string text = platform::escapeMarkup(toUtf8(node.label));
    if (node.page.empty()) return text;
    return "<a href=\"" + percentEncode(node.page) + "\" target=\"_parent\">" + text + "</a>";
  };
  int y = kLineHeight;
  body += "<text x=\"4\" y=\"" + std::to_string(y) + "\" font-weight=\"bold\">Includes</text>\n";
  for (const DrawEdge& edge : drawing.edges) {
    const DrawNode& from = drawing.nodes[edge.from];
    const DrawNode& to = drawing.nodes[edge.to];
    y += kLineHeight;
    body += "<text x=\"4\" y=\"" + std::to_string(y) + "\"" +
            (edge.cycle ? " class=\"cycle\"" : "") + ">" + nodeText(from) + " \xE2\x86\x92 " +
            nodeText(to) + "</text>\n";
    widest = std::max(widest, from.label.size() + to.label.size() + 3);
  }
  const std::string width = std::to_string(widest * 8 + 8);
  const std::string height = std::to_string(y + kLineHeight / 2);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"include-list\" width=\"" +
         width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
         "\" font-family=\"Helvetica,sans-serif\" font-size=\"13\">\n" + body + "</svg>\n";
}

}  // namespace tarsel::graph
