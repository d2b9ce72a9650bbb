// An export that runs again whenever what it read changes: `export --watch`, `serve` and the
// window's preview. Each run goes through a RecordingDisk; the folders of what it read or looked
// for are watched; a burst of changes is let settle, then the questions in the folders concerned
// are asked again, and only a different answer starts the next export.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/folder_watch.h"
#include "preview/recording_disk.h"

namespace tarsel::preview {

// One export: true when it completed. What it has to say (the scan's messages, the file that
// could not be read or written) goes to `messages`. Whatever it throws makes a failed export.
using ExportJob = std::function<bool(platform::Disk& disk, std::ostream& messages)>;

struct ExportReport {
  bool ok = false;
  std::string messages;              // as the export wrote them
  std::chrono::milliseconds took{};  // the export alone
  std::vector<std::string> changed;  // the inputs that changed since the last export
  bool siteChanged = false;          // some file in the export folder is new, different or gone
};

struct LiveExportOptions {
  std::string exportFolder;
  // Files the job reads on its own, not through the disk it is given (the project file).
  std::vector<std::string> extraInputs;
  // How long the inputs must stay quiet before the export runs, and how long a burst may
  // delay it at most.
  std::chrono::milliseconds settle{50};
  std::chrono::milliseconds longestDelay{1000};
};

class LiveExport {
 public:
  LiveExport(ExportJob job, LiveExportOptions options, platform::RealDisk& disk,
             platform::FolderWatch& watch);

  // Exports now, whatever changed.
  ExportReport exportNow();
  // Waits for a change to what the last export read and exports once it has settled. Nothing
  // when stop() was called or the timeout passed without a change that matters.
  std::optional<ExportReport> next(std::optional<std::chrono::milliseconds> timeout = {});
  // Has next() export soon although no file changed, with `reason` as what changed (settings
  // edited in the window); requests close together give one export. Safe from any thread.
  void exportSoon(std::string reason);
  // Ends the current and every later next() at once; safe from a signal handler.
  void stop();
  bool stopped() const { return stopped_; }

  // The folders watched now (for tests and messages).
  const std::vector<std::string>& watchedFolders() const { return watched_; }

 private:
  struct Place {
    std::string folder;  // an existing folder to watch
    std::string name;    // the name in it that leads to the question's path, lower case; empty:
                         // anything in the folder
  };
  ExportReport run(std::vector<std::string> changed);
  void rewatch();
  // The inputs whose answers differ now, among those the changes concern.
  std::vector<std::string> changedInputs(const platform::FolderWatch::Changes& changes);
  std::vector<Place> placesOf(const Question& question);

  ExportJob job_;
  LiveExportOptions options_;
  platform::RealDisk& disk_;
  platform::FolderWatch& watch_;
  std::vector<Question> questions_;
  std::vector<std::vector<Place>> places_;  // for each question
  std::vector<std::string> watched_;
  std::atomic<bool> stopped_{false};
  // The reasons given to exportSoon() since the last export.
  std::mutex requestsMutex_;
  std::vector<std::string> requests_;
  bool takeRequests(std::vector<std::string>& into);
};

// One line for the terminal about an export, then the export's own messages, each indented.
std::string describe(const ExportReport& report, std::string_view exportFolder);

// What a folder tree holds, as far as a change to it shows: each file's name, size and time.
std::string folderSignature(const std::string& folder);

}  // namespace tarsel::preview
