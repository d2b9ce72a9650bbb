#include "project/project_settings.h"

#include "model/settings.h"

namespace tarsel::project {

using model::DeclarationKind;

ProjectSettings::ProjectSettings() {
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
  wdl = true;
  ignoreHeaderFunctions = d.ignoreHeaderFunctions;
  coverageKinds.assign(model::kAllDeclarationKinds.begin(), model::kAllDeclarationKinds.end());
}

namespace {

constexpr KeyName kKeyNames[kKeyCount] = {
    {"", "schema"},
    {"", "main"},
    {"", "output"},
    {"scan", "wdl"},
    {"scan", "ignore_header_functions"},
    {"site", "project_name"},
    {"site", "headline"},
    {"site", "footline"},
    {"site", "description"},
    {"site", "description_file"},
    {"site", "team"},
    {"site", "team_file"},
    {"site", "templates"},
    {"uml", "enabled"},
    {"uml", "image"},
    {"uml", "description"},
    {"uml", "description_file"},
    {"uml", "include_graph"},
    {"pages", "functions"},
    {"pages", "actions"},
    {"pages", "panels"},
    {"pages", "variables"},
    {"pages", "texts"},
    {"pages", "views"},
    {"pages", "bitmaps"},
    {"pages", "strings"},
    {"pages", "page_titles"},
    {"pages", "show_bitmaps"},
    {"coverage", "fail_under"},
    {"coverage", "kinds"},
};

}  // namespace

KeyName keyName(Key key) {
  return kKeyNames[static_cast<std::size_t>(key)];
}

std::string dottedName(Key key) {
  const KeyName k = keyName(key);
  if (k.table.empty()) return std::string(k.name);
  return std::string(k.table) + "." + std::string(k.name);
}

Key pageKey(DeclarationKind kind) {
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
