// Every value the user sets that scanning or export reads. Texts are bytes, as typed.
#pragma once

#include <string>
#include <vector>

#include "model/declaration_kind.h"

namespace tarsel::model {

struct DocumentationSettings {
  std::string mainFile = "C:\\";
  bool ignoreHeaderFunctions = true;
  std::string headline = "Game title - Purpose - Date";
  std::string projectName;
  std::vector<std::string> projectDescription = {
      "This is a temporary project description, that will", "be displayed on the index page."};
  std::vector<std::string> team = {"Team member 1", "Team member 2", "Team member 3"};
  std::string footline = "Date - Place - Copyrights";
  bool includeUmlDiagram = true;
  std::string umlImageFile = "C:\\";
  std::vector<std::string> umlDescription = {"This is a description for the UML - diagram!"};
  bool exportFunctions = true;
  bool exportActions = true;
  bool exportPanels = true;
  bool exportVariables = true;
  bool exportTexts = true;
  bool exportViews = true;
  bool exportBitmaps = true;
  bool exportStrings = true;
  bool exportPageTitles = true;
  bool showBitmaps = false;
  // The site's search box, index and A-Z pages; links from names in comments.
  bool search = false;
  bool crossLinks = false;
  // A page of highlighted, linked code for each script with a file page; where each declaration
  // is used.
  bool sources = false;
  // A page for every script the scan read, in the site's folders as the scripts lie.
  bool allFiles = false;

  // The main file's folder, its last backslash, slash or colon included; empty when it has none.
  std::string mainFolder() const;
  // Whether the file pages show the section of a kind.
  bool exports(DeclarationKind kind) const;
  void setExports(DeclarationKind kind, bool on);

  bool operator==(const DocumentationSettings&) const = default;
};

}  // namespace tarsel::model
