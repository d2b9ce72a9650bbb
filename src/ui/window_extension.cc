/*
 * Gives every hook a default that does nothing, so an extension overrides just what it needs; a
 * null pointer or empty function means it has nothing to contribute.
 */
#include "ui/window_extension.h"

namespace tarsel::ui {

scan::ScanObserver* WindowExtension::scanStarts(model::ProjectTree&, platform::Disk&,
                                                const model::DocumentationSettings&) {
  return nullptr;
}

void WindowExtension::scanCompleted(const model::ProjectTree&, scan::Progress*) {}

void WindowExtension::scanEnded(const model::ProjectTree*) {}

void WindowExtension::projectReplaced() {}

const site::SiteExtras* WindowExtension::exportExtras() {
  return nullptr;
}

ExportAdditionMaker WindowExtension::exportAddition() {
  return {};
}

}  // namespace tarsel::ui
