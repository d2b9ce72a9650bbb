/*
 * Builds the default settings and turns keys into names. The defaults are copied from a
 * default-constructed model::DocumentationSettings and the names come from the rows of the table
 * of settings, so neither is spelled out a second time here.
 */
#include "project/project_settings.h"

#include "model/settings.h"
#include "project/setting_table.h"

namespace tarsel::project {

using model::DeclarationKind;

ProjectSettings::ProjectSettings() {
  // Members not assigned below, such as failUnder and graphCache, keep the initial values of their
  // declarations.
  const model::DocumentationSettings d;
  headline = d.headline;
  footline = d.footline;
  description.lines = d.projectDescription;
  team.lines = d.team;
  umlEnabled = d.includeUmlDiagram;
  umlDescription.lines = d.umlDescription;
  for (DeclarationKind kind : model::kAllDeclarationKinds)
    pages[model::indexOf(kind)] = d.exports(kind);
  pageTitles = d.exportPageTitles;
  showBitmaps = d.showBitmaps;
  search = d.search;
  crossLinks = d.crossLinks;
  sources = d.sources;
  allFiles = d.allFiles;
  wdl = true;
  ignoreHeaderFunctions = d.ignoreHeaderFunctions;
  coverageKinds.assign(model::kAllDeclarationKinds.begin(), model::kAllDeclarationKinds.end());
}

KeyName keyName(Key key) {
  const Setting& row = settingOf(key);
  return {row.table, row.name};
}

std::string dottedName(Key key) {
  const KeyName k = keyName(key);
  if (k.table.empty()) return std::string(k.name);
  return std::string(k.table) + "." + std::string(k.name);
}

Key pageKey(DeclarationKind kind) {
  // The eight page keys must stay adjacent and in DeclarationKind order: a kind with index 3 gives
  // PagesVariables, three past PagesFunctions.
  return static_cast<Key>(static_cast<std::size_t>(Key::PagesFunctions) + model::indexOf(kind));
}

std::string Origin::describe() const {
  switch (from) {
    case From::File:
      return file + ":" + std::to_string(line);
    case From::CommandLine:
      return "command line";
    case From::Default:
      break;
  }
  return "default";
}

}  // namespace tarsel::project
