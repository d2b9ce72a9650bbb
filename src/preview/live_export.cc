#include "preview/live_export.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/path.h"

namespace tarsel::preview {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path.empty() ? std::string(".") : path, ec);
}

// The folder part without its last slash ("" for the current folder), and the name after it.
std::pair<std::string, std::string> splitLast(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const std::size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return {"", trimmed};
  return {slash == 0 ? "/" : trimmed.substr(0, slash), trimmed.substr(slash + 1)};
}

}  // namespace

LiveExport::LiveExport(ExportJob job, LiveExportOptions options, platform::RealDisk& disk,
                       platform::FolderWatch& watch)
    : job_(std::move(job)), options_(std::move(options)), disk_(disk), watch_(watch) {}

ExportReport LiveExport::exportNow() {
  return run({});
}

void LiveExport::exportSoon(std::string reason) {
  {
    std::lock_guard lock(requestsMutex_);
    requests_.push_back(std::move(reason));
  }
  watch_.wake();
}

bool LiveExport::takeRequests(std::vector<std::string>& into) {
  std::lock_guard lock(requestsMutex_);
  if (requests_.empty()) return false;
  for (std::string& reason : requests_)
    if (std::find(into.begin(), into.end(), reason) == into.end())
      into.push_back(std::move(reason));
  requests_.clear();
  return true;
}

void LiveExport::stop() {
  stopped_ = true;
  watch_.wake();
}

ExportReport LiveExport::run(std::vector<std::string> changed) {
  ExportReport report;
  report.changed = std::move(changed);
  const std::string before = folderSignature(options_.exportFolder);
  RecordingDisk recording(disk_, {options_.exportFolder});
  std::ostringstream messages;
  const auto start = Clock::now();
  // Whatever stops the job is this export's failure: the thread that runs it (the window's
  // preview, the watch of serve and export --watch) goes on with the next one.
  try {
    report.ok = job_(recording, messages);
  } catch (const platform::FileError& e) {
    messages << e.what() << '\n';
  } catch (const std::exception& e) {
    messages << "The export stopped: " << e.what() << '\n';
  } catch (...) {
    messages << "The export stopped on an unknown error\n";
  }
  report.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  report.messages = std::move(messages).str();
  report.siteChanged = report.ok && folderSignature(options_.exportFolder) != before;

  questions_ = recording.takeQuestions();
  for (const std::string& extra : options_.extraInputs) {
    Question q{Question::Kind::Read, extra, platform::Disk::kWholeFile, {}};
    q.answer = q.askAgain(disk_);
    questions_.push_back(std::move(q));
  }
  rewatch();
  return report;
}

std::vector<LiveExport::Place> LiveExport::placesOf(const Question& question) {
  // The file's folder as the disk finds it (by case too); a folder that does not exist is
  // watched through the nearest one above it that does, for the name that would lead down.
  std::string path = disk_.resolve(question.path);
  if (path.empty()) path = ".";
  std::vector<Place> places;
  if (question.kind == Question::Kind::Tree && isFolder(path)) {
    // A copied folder: every folder in it, and the folder itself where it lies.
    std::error_code ec;
    places.push_back({path, ""});
    for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::end(it);
         it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec)) places.push_back({it->path().string(), ""});
  }
  auto [folder, name] = splitLast(path);
  while (!isFolder(folder)) {
    if (folder.empty() || folder == "/" || folder == ".") break;
    std::tie(folder, name) = splitLast(folder);
  }
  places.push_back({folder, lowerAscii(name)});
  return places;
}

void LiveExport::rewatch() {
  disk_.forgetListings();
  places_.clear();
  std::set<std::string> folders;
  for (const Question& q : questions_) {
    places_.push_back(placesOf(q));
    for (const Place& place : places_.back()) folders.insert(place.folder);
  }
  watched_ = watch_.watch(std::vector<std::string>(folders.begin(), folders.end()));
}

std::vector<std::string> LiveExport::changedInputs(const platform::FolderWatch::Changes& changes) {
  // A name changed in a folder concerns the questions that go through that name there, whatever
  // its case (the scripts' names are matched by case); a change to the folder itself, all of them.
  std::set<std::pair<std::string, std::string>> touched;
  std::set<std::string> touchedFolders, wholeFolders;
  for (const auto& [folder, name] : changes.entries) {
    if (name.empty()) {
      wholeFolders.insert(folder);
    } else {
      touched.emplace(folder, lowerAscii(name));
      touchedFolders.insert(folder);
    }
  }
  auto concerns = [&](const Place& p) {
    if (changes.everything || wholeFolders.count(p.folder)) return true;
    if (p.name.empty()) return touchedFolders.count(p.folder) > 0;
    return touched.count({p.folder, p.name}) > 0;
  };
  disk_.forgetListings();
  std::vector<std::string> changed;
  std::set<std::string> named;
  for (std::size_t i = 0; i < questions_.size(); ++i) {
    const bool concerned = std::any_of(places_[i].begin(), places_[i].end(), concerns);
    if (!concerned) continue;
    const Question& q = questions_[i];
    if (q.askAgain(disk_) != q.answer && named.insert(q.path).second) changed.push_back(q.path);
  }
  return changed;
}

std::optional<ExportReport> LiveExport::next(std::optional<std::chrono::milliseconds> timeout) {
  const auto deadline = timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
  while (!stopped_) {
    std::optional<std::chrono::milliseconds> left;
    if (deadline) {
      left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
      if (left->count() <= 0) return std::nullopt;
    }
    platform::FolderWatch::Changes changes = watch_.wait(left);
    if (stopped_) return std::nullopt;
    std::vector<std::string> requested;
    const bool asked = takeRequests(requested);
    if (!changes.any() && !asked) {
      if (deadline && !changes.woken) return std::nullopt;
      continue;
    }
    // Let the burst settle: a branch switch, a save through a temporary file, a delete and
    // re-create come as several events close together, and so do keystrokes in the window.
    const auto burstEnd = Clock::now() + options_.longestDelay;
    for (;;) {
      const auto quiet = std::min<Clock::duration>(options_.settle, burstEnd - Clock::now());
      if (quiet <= Clock::duration::zero()) break;
      platform::FolderWatch::Changes more =
          watch_.wait(std::chrono::duration_cast<std::chrono::milliseconds>(quiet));
      if (stopped_) return std::nullopt;
      const bool askedAgain = takeRequests(requested);
      if (!more.any() && !askedAgain) break;
      changes.entries.insert(more.entries.begin(), more.entries.end());
      changes.everything = changes.everything || more.everything;
    }
    std::vector<std::string> changed = changedInputs(changes);
    changed.insert(changed.end(), requested.begin(), requested.end());
    if (!changed.empty()) return run(std::move(changed));
    rewatch();  // a folder may have appeared or gone: watch what is there now
  }
  return std::nullopt;
}

std::string describe(const ExportReport& report, std::string_view exportFolder) {
  std::string line = "tarseldoc: ";
  if (!report.changed.empty()) {
    line += "\"" + report.changed.front() + "\"";
    if (report.changed.size() > 1)
      line += " and " + std::to_string(report.changed.size() - 1) + " more";
    line += " changed: ";
  }
  const std::string took = std::to_string(report.took.count()) + " ms";
  if (report.ok)
    line += "exported into \"" + std::string(exportFolder) + "\" in " + took;
  else
    line += "the export failed after " + took;
  if (report.ok && !report.siteChanged) line += " (no page changed)";
  line += '\n';
  std::istringstream messages(report.messages);
  for (std::string message; std::getline(messages, message);) line += "  " + message + '\n';
  return line;
}

std::string folderSignature(const std::string& folder) {
  std::error_code ec;
  std::vector<std::string> lines;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const auto size = it->file_size(fileEc);
    const auto time = it->last_write_time(fileEc).time_since_epoch().count();
    lines.push_back(it->path().generic_string() + " " + std::to_string(size) + " " +
                    std::to_string(time));
  }
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

}  // namespace tarsel::preview
