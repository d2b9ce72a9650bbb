// What a capability adds to the window: its menu entries and controls, put in place when the
// window is built, a listener for each scan, and the files it adds to each export. The window
// knows capabilities only through this interface; each one linked into the window names the
// function that makes its extension in src/ui/CMakeLists.txt, which lists them for
// windowExtensionMakers().
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "export/export_site.h"
#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/progress.h"
#include "scan/scan_observer.h"

class QWidget;

namespace tarsel::ui {

class ExportTab;
class OverviewTab;
class WindowExtension;
class ProjectDocument;
class ProjectMenu;
class ProjectTab;
class UmlTab;
class WindowDialogs;

// The parts of the window an extension may add to or read from, while it is made.
struct WindowParts {
  QWidget& window;
  WindowDialogs& dialogs;
  ProjectDocument& document;
  ProjectMenu& menu;
  ProjectTab& projectTab;
  OverviewTab& overviewTab;
  UmlTab& umlTab;
  ExportTab& exportTab;
  // The extensions made so far; all of them once the window is built.
  const std::vector<std::unique_ptr<WindowExtension>>& extensions;
};

// What an extension adds to an export that scans anew rather than taking the window's tree, as
// the preview's after each edit does. One is made for each such export, from the window's state
// at the time; it is used on another thread, so it keeps nothing of the window.
class ExportAddition {
 public:
  virtual ~ExportAddition() = default;
  // The export's scan starts: the listener that follows it, or none.
  virtual scan::ScanObserver* scanStarts(platform::Disk& disk,
                                         const model::DocumentationSettings& settings) = 0;
  // The scan completed with this tree: what the export adds to the site, or none.
  virtual const site::SiteExtras* extras(const model::ProjectTree& tree) = 0;
};
using ExportAdditionMaker = std::function<std::unique_ptr<ExportAddition>()>;

class WindowExtension {
 public:
  virtual ~WindowExtension() = default;

  // A scan starts building `tree`: the listener that follows it, or none.
  virtual scan::ScanObserver* scanStarts(model::ProjectTree& tree, platform::Disk& disk,
                                         const model::DocumentationSettings& settings);
  // The scan completed with this tree, still the scan's own: work that may take long is done
  // now, while the progress lets the window answer (Cancel throws scan::Cancelled).
  virtual void scanCompleted(const model::ProjectTree& tree, scan::Progress* progress);
  // The scan ended and the window took its tree over; none when the scan failed or was refused.
  virtual void scanEnded(const model::ProjectTree* tree);
  // A project took the place of the one before: its tree is empty.
  virtual void projectReplaced();
  // What the export adds to the site, or none.
  virtual const site::SiteExtras* exportExtras();
  // The same for an export that scans anew, as the window's settings stand now: what makes the
  // addition for each such export, or none (an empty function).
  virtual ExportAdditionMaker exportAddition();
};

using WindowExtensionMaker = std::unique_ptr<WindowExtension> (*)(WindowParts& parts);

// The makers of the extensions linked into the window, in the order they were linked.
std::span<const WindowExtensionMaker> windowExtensionMakers();

}  // namespace tarsel::ui
