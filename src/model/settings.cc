/*
 * Finds the main file's folder and reaches the export flags by declaration kind, through a table
 * of member pointers whose order must match DeclarationKind.
 */
#include "model/settings.h"

#include "platform/path.h"

namespace tarsel::model {

std::string DocumentationSettings::mainFolder() const {
  return std::string(platform::folderPart(mainFile));
}

namespace {
// The export flag of each kind, in DeclarationKind order.
constexpr bool DocumentationSettings::*kExportFlags[kDeclarationKindCount] = {
    &DocumentationSettings::exportFunctions, &DocumentationSettings::exportActions,
    &DocumentationSettings::exportPanels,    &DocumentationSettings::exportVariables,
    &DocumentationSettings::exportTexts,     &DocumentationSettings::exportViews,
    &DocumentationSettings::exportBitmaps,   &DocumentationSettings::exportStrings};
}  // namespace

bool DocumentationSettings::exports(DeclarationKind kind) const {
  // Panels has index 2, so this reads exportPanels. A kind added to the enum needs its flag at the
  // same position.
  return this->*kExportFlags[indexOf(kind)];
}

void DocumentationSettings::setExports(DeclarationKind kind, bool on) {
  this->*kExportFlags[indexOf(kind)] = on;
}

}  // namespace tarsel::model
