/*
 * Turns drawings into SVG by sending their text to child processes and reading the answers back,
 * all on the caller's thread. The pool alternates between handing out jobs and waiting for the
 * processes until the count of finished drawings reaches the number asked for, so a drawing must
 * be counted exactly once, whether it is laid out, cached, reused or listed. A job that fails goes
 * back into a queue with the fast settings; if it fails with those, it becomes a plain list. When
 * a process ends early, only the job it was working on is blamed, and the others are queued again
 * unchanged.
 */
#include "graph/layout.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <deque>
#include <thread>

#include "graph/drawing_text.h"
#include "graph/graph_text.h"
#include "graph/layout_cache.h"
#include "graph/layout_protocol.h"
#include "platform/child_process.h"
#include "platform/disk.h"
#include "platform/text.h"

namespace tarsel::graph {

namespace {

using Clock = std::chrono::steady_clock;

#ifdef _WIN32
constexpr const char* kLayoutProgramName = "tarsel-layout.exe";
bool runnable(const std::string& program) {
  return platform::RealDisk().isFile(program);
}
#else
constexpr const char* kLayoutProgramName = "tarsel-layout";
// Asks for execute permission, so that a file that is there but may not be run is passed over and
// layoutProgram tries the next place.
bool runnable(const std::string& program) {
  return ::access(program.c_str(), X_OK) == 0;
}
#endif

// The limit is cut to whole seconds: 30000 ms reads as 30, 1500 ms as 1.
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

// One drawing on its way: laid out with the settings asked for first, then, when that fails,
// with the fast ones.
struct Job {
  // Travels with the job because answers come from several processes in no set order, and `done`
  // needs to know which drawing it gets.
  std::size_t index = 0;
  Effort effort = Effort::Normal;
  std::string text;     // the drawing's text
  std::string key;      // its key in the cache; empty when there is none
  std::string problem;  // why the first layout failed
};

// One layout process and the work handed to it. Answers carry no index: the next record read
// belongs to the front job, so `jobs` must keep the order of sending.
struct Worker {
  platform::ChildProcess process;
  std::deque<Job> jobs;  // sent or being sent, in order; the first is being laid out
  std::string outgoing;  // what is still to be sent
  RecordReader reader;
  // When the front job is given up; without meaning while `jobs` is empty.
  Clock::time_point deadline;
};

class Pool {
 public:
  // The functions and the options are held by reference and must outlive the pool.
  Pool(std::size_t count, const std::function<Drawing(std::size_t)>& drawingAt,
       const std::function<void(std::size_t, Picture&&)>& done, const LayoutOptions& options)
      : count_(count),
        drawingAt_(drawingAt),
        done_(done),
        options_(options),
        cache_(options.cacheFolder ? *options.cacheFolder : userLayoutCacheFolder()),
        program_(options.program.empty() ? layoutProgram() : options.program) {
    if (!options.fault.empty())
      environment_.push_back(std::string(kLayoutFaultVariable) + "=" + options.fault);
    // hardware_concurrency may return 0 when the number is not known.
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    // Never more workers than drawings: 3 drawings on 8 processors make 3 workers. The vector
    // keeps this size, so the pointers that wait() takes into it stay valid.
    workers_.resize(std::min(count, options.processes ? options.processes : processors));
  }

  // With 2 workers and 3 drawings to lay out, the first round gives each worker one and the second
  // gives the first worker the third. A worker that already holds enough is passed over until its
  // answers come in.
  void run() {
    while (finished_ < count_) {
      // Round by round, so that a few drawings are spread over the processes.
      for (std::size_t held = 1; held <= kDrawingsAhead; ++held)
        for (Worker& worker : workers_)
          if (worker.jobs.size() < held) give(worker);
      wait();
    }
    // Each process sees its input end and leaves.
    for (Worker& worker : workers_)
      if (worker.process.running()) worker.process.finish(false);
    // Comes last, when the entries this run used have had their time renewed.
    cache_.forgetUnused();
  }

 private:
  // The next job that needs a layout process; none when every drawing is handed out.
  std::optional<Job> nextJob() {
    // Retries come before new drawings. They have been through the cache and `reuse` already and
    // must not be asked about again.
    if (!retries_.empty()) {
      Job job = std::move(retries_.front());
      retries_.pop_front();
      return job;
    }
    while (next_ < count_) {
      Job job;
      job.index = next_++;
      job.effort = options_.effort;
      // The text stays in the job, so a retry sends it again without another call of drawingAt_.
      job.text = drawingText(drawingAt_(job.index));
      // The key is made with the first settings and stays the same when the job is later tried
      // with the fast ones.
      if (cache_.enabled() || options_.reuse)
        job.key = layoutKey(settings(options_.effort), job.text);
      if (options_.reuse && options_.reuse(job.index, job.key)) {
        // Counted here because `done` is not called for a reused picture; without this, run()
        // would never end.
        ++finished_;
        continue;
      }
      if (cache_.enabled()) {
        if (options_.alreadyHeld) {
          // Over a site exported before, most pictures are there already: they are checked
          // against the digest alone, so that each is read once, not once here and once more
          // when written.
          const std::optional<std::string> digest = cache_.recordedDigest(job.key);
          if (digest && options_.alreadyHeld(job.index, *digest)) {
            cache_.markUsed(job.key);
            if (options_.counts) ++options_.counts->fromCache;
            finish(job, Picture::How::Laid, {}, true);
            continue;
          }
        }
        if (std::optional<std::string> svg = cache_.find(job.key)) {
          if (options_.counts) ++options_.counts->fromCache;
          finish(job, Picture::How::Laid, std::move(*svg));
          continue;
        }
      }
      return job;
    }
    return std::nullopt;
  }

  // Sends the worker the next drawing that needs a layout, if any.
  void give(Worker& worker) {
    std::optional<Job> job = nextJob();
    if (!job) return;
    // A process is started only once there is a job for it, and again after the one before has
    // ended. If the start fails, the job takes the usual way through failed().
    if (!worker.process.running()) {
      if (program_.empty() || !worker.process.start(program_, {}, environment_)) {
        failed(std::move(*job), endingText({}, options_.timeLimit));
        return;
      }
      if (options_.counts) ++options_.counts->processes;
    }
    if (options_.counts) ++options_.counts->layouts;
    worker.outgoing += recordText(effortTag(job->effort), job->text);
    // Only for a worker that was idle: otherwise the deadline belongs to the job in front and must
    // not be put off by sending another.
    if (worker.jobs.empty()) worker.deadline = Clock::now() + options_.timeLimit;
    worker.jobs.push_back(std::move(*job));
  }

  // Waits until some worker can write, has answered or has run out of time, and deals with it.
  void wait() {
    std::vector<platform::ChildWait> waits;
    std::vector<Worker*> waiting;
    Clock::time_point first = Clock::time_point::max();
    for (Worker& worker : workers_) {
      if (worker.jobs.empty()) continue;
      // Readiness to write is asked for only when there is something to send; a pipe with room
      // would otherwise end the wait at once, again and again.
      waits.push_back({&worker.process, !worker.outgoing.empty()});
      waiting.push_back(&worker);
      first = std::min(first, worker.deadline);
    }
    if (waits.empty()) return;
    // Rounded up, so that a remainder below a millisecond does not become a wait of 0 and a busy
    // loop.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - Clock::now()).count();
    platform::waitForChildren(waits,
                              std::chrono::milliseconds(std::clamp<long long>(left, 0, 1000)));
    for (std::size_t k = 0; k < waits.size(); ++k) {
      Worker& worker = *waiting[k];
      if (waits[k].canSend || waits[k].canReceive) serve(worker, waits[k]);
      // Checked after serve(), which may have moved the deadline or emptied `jobs`.
      if (!worker.jobs.empty() && Clock::now() >= worker.deadline) ended(worker, true);
    }
  }

  void serve(Worker& worker, const platform::ChildWait& ready) {
    if (ready.canSend && !worker.outgoing.empty()) {
      // The process may take only part of the bytes; the rest stays in `outgoing` for the next
      // round.
      const long sent = worker.process.send(worker.outgoing);
      if (sent < 0) return ended(worker, false);
      worker.outgoing.erase(0, static_cast<std::size_t>(sent));
    }
    if (!ready.canReceive) return;
    char buffer[64 * 1024];
    bool closed = false;
    const long got = worker.process.receive(buffer, sizeof buffer, closed);
    if (got > 0) {
      worker.reader.take(std::string_view(buffer, static_cast<std::size_t>(got)));
      // The next job's time starts with the answer to the one before, not when it was sent.
      worker.deadline = Clock::now() + options_.timeLimit;
    } else if (closed) {
      return ended(worker, false);
    }
    // One read may bring several records, or only part of one, which the reader keeps until the
    // rest arrives.
    while (!worker.jobs.empty()) {
      std::optional<Record> record = worker.reader.next();
      if (!record) break;
      Job job = std::move(worker.jobs.front());
      worker.jobs.pop_front();
      // With any other tag the record holds the reason for the failure instead of a picture.
      if (record->tag != '1') {
        failed(std::move(job), std::move(record->bytes));
      } else if (job.effort == options_.effort) {
        cache_.store(job.key, record->bytes);
        finish(job, Picture::How::Laid, std::move(record->bytes));
      } else {
        finish(job, Picture::How::LaidFast, std::move(record->bytes));
      }
    }
    if (worker.reader.broken()) ended(worker, true);
  }

  // The worker's process stopped (or is stopped) before it answered: the drawing it was laying
  // out is to blame; those sent after it go to another process as they were.
  void ended(Worker& worker, bool kill) {
    const platform::ChildEnding ending = worker.process.finish(kill);
    std::deque<Job> jobs = std::move(worker.jobs);
    worker.jobs.clear();
    worker.outgoing.clear();
    worker.reader = {};
    if (jobs.empty()) return;
    // From the last to the second, each put in front: with A, B and C in hand, A is blamed and the
    // queue then starts with B, C.
    for (std::size_t k = jobs.size(); k-- > 1;) {
      // These were counted when sent but not laid out; give() counts them again.
      if (options_.counts) --options_.counts->layouts;
      retries_.push_front(std::move(jobs[k]));
    }
    failed(std::move(jobs.front()), endingText(ending, options_.timeLimit));
  }

  void failed(Job job, std::string problem) {
    // A job gets here at most twice: the change to Fast makes a second failure final.
    if (job.effort != Effort::Fast) {
      job.effort = Effort::Fast;
      job.problem = std::move(problem);
      retries_.push_back(std::move(job));
      return;
    }
    finish(job, Picture::How::Listed, listPicture(drawingAt_(job.index)));
  }

  // The one way to `done`. The job is counted first; `svg` is empty when `unchanged` is set.
  void finish(const Job& job, Picture::How how, std::string&& svg, bool unchanged = false) {
    ++finished_;
    Picture picture;
    picture.how = how;
    picture.svg = std::move(svg);
    picture.unchanged = unchanged;
    if (how != Picture::How::Laid) picture.problem = job.problem;
    picture.key = job.key;
    done_(job.index, std::move(picture));
  }

  const std::string& settings(Effort effort) {
    // Made on first use and kept, one slot for each effort's numeric value.
    std::string& text = settings_[static_cast<std::size_t>(effort)];
    if (text.empty()) text = layoutSettings(effort);
    return text;
  }

  const std::size_t count_;
  const std::function<Drawing(std::size_t)>& drawingAt_;
  const std::function<void(std::size_t, Picture&&)>& done_;
  const LayoutOptions& options_;
  const LayoutCache cache_;
  const std::string program_;
  std::vector<std::string> environment_;
  std::vector<Worker> workers_;
  std::deque<Job> retries_;
  std::size_t next_ = 0;
  std::size_t finished_ = 0;
  std::string settings_[3];
};

}  // namespace

LayoutOptions chosenLayout(bool cache, bool quick) {
  LayoutOptions options;
  if (!cache) options.cacheFolder = "";
  if (quick) options.effort = Effort::Quick;
  return options;
}

// Returns only when all drawings are finished, so the functions need to live no longer than this
// call.
void drawPictures(std::size_t count, const std::function<Drawing(std::size_t)>& drawingAt,
                  const std::function<void(std::size_t, Picture&&)>& done,
                  const LayoutOptions& options) {
  Pool(count, drawingAt, done, options).run();
}

std::vector<Picture> drawPictures(const std::vector<Drawing>& drawings,
                                  const LayoutOptions& options) {
  std::vector<Picture> pictures(drawings.size());
  // Stored by index, as pictures finish out of order. A drawing that `reuse` claims keeps its
  // default Picture, with no SVG.
  drawPictures(
      drawings.size(), [&](std::size_t i) { return drawings[i]; },
      [&](std::size_t i, Picture&& picture) { pictures[i] = std::move(picture); }, options);
  return pictures;
}

std::string layoutProgram() {
  // The first runnable one wins, beside this program before the installed one. The names are
  // appended directly, so the folder must end with its separator.
  const std::string folder = platform::programFolder();
  for (const std::string& program : {folder + kLayoutProgramName, folder + TARSEL_RELATIVE_LAYOUT,
                                     std::string(TARSEL_INSTALLED_LAYOUT)})
    if (runnable(program)) return program;
  return {};
}

// Needs no layout process, which makes it the last resort. Edges index into `nodes` unchecked and
// must be in range.
std::string listPicture(const Drawing& drawing) {
  constexpr int kLineHeight = 18;
  std::vector<std::string> lines;
  std::size_t widest = 40;
  std::string body;
  auto nodeText = [&](const DrawNode& node) {
    const std::string text = platform::escapeMarkup(toUtf8(node.label));
    if (node.page.empty()) return text;
    // The SVG may be embedded in a page; "_parent" opens the link in the page around it.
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
    // Counted in bytes of the labels, plus 3 for the arrow and its two spaces.
    widest = std::max(widest, from.label.size() + to.label.size() + 3);
  }
  // Eight units a character and a margin: the least width is 40 * 8 + 8 = 328. Two edges put the
  // last line at y = 54 and make the height 63.
  const std::string width = std::to_string(widest * 8 + 8);
  const std::string height = std::to_string(y + kLineHeight / 2);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"include-list\" width=\"" +
         width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
         "\" font-family=\"Helvetica,sans-serif\" font-size=\"13\">\n" + body + "</svg>\n";
}

}  // namespace tarsel::graph
