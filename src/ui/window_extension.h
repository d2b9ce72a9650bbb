// What a capability adds to the window: its menu entries and controls, put in place when the
// window is built, a listener for each scan, and the files it adds to each export. The window
// knows capabilities only through this interface; each one linked into the window names the
// function that makes its extension in src/ui/CMakeLists.txt, which lists them for
// windowExtensionMakers().
#pragma once

#include <memory>
#include <span>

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
};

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
};

using WindowExtensionMaker = std::unique_ptr<WindowExtension> (*)(WindowParts& parts);

// The makers of the extensions linked into the window, in the order they were linked.
std::span<const WindowExtensionMaker> windowExtensionMakers();

}  // namespace tarsel::ui
