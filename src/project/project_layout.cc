// The commented layout of a project file, as `init` and the window write it.
#include <sstream>

#include "project/effective_settings.h"
#include "project/project_file.h"
#include "project/toml_values.h"

namespace tarsel::project {

namespace {

class Layout {
 public:
  void comment(std::string_view text) { out_ << "# " << text << '\n'; }
  void key(std::string_view name, const std::string& value) {
    out_ << name << " = " << value << '\n';
  }
  // A key without a value: shown commented out with an example.
  void optional(std::string_view name, const std::optional<std::string>& value,
                std::string_view example) {
    if (value)
      key(name, tomlString(*value));
    else
      out_ << "# " << name << " = " << tomlString(std::string(example)) << '\n';
  }
  void table(std::string_view name) { out_ << "\n[" << name << "]\n"; }
  std::string text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

}  // namespace

std::string renderProjectFile(const ProjectSettings& s) {
  Layout l;
  l.comment("The settings of a Tarsel Documentation project, read by `tarseldoc scan`,");
  l.comment("`tarseldoc export` and the window. Paths are relative to this file's folder;");
  l.comment("a key left out, or commented out, takes its default.");
  l.key("schema", std::to_string(s.schema));
  l.comment("The main script, which includes all the others.");
  l.key("main", tomlString(s.main));
  l.comment("The folder the site is exported into.");
  l.optional("output", s.output, "site");

  l.table("scan");
  l.comment("Take in the .wdl file beside the main script.");
  l.key("wdl", tomlBool(s.wdl));
  l.comment("Take functions only from the .c files, none from the headers.");
  l.key("ignore_header_functions", tomlBool(s.ignoreHeaderFunctions));

  l.table("site");
  l.comment("The site's name; left out, the main script's name less its extension.");
  l.optional("project_name", s.projectName, defaultProjectName(s.main));
  l.comment("The path bar and the footer of every page.");
  l.key("headline", tomlString(s.headline));
  l.key("footline", tomlString(s.footline));
  l.comment("The project description on the index page, one paragraph per line,");
  l.comment("or description_file: a file that holds it.");
  if (s.description.file)
    l.key("description_file", tomlString(*s.description.file));
  else
    l.key("description", tomlBlock(s.description.lines));
  l.comment("The team, one member per item, or team_file: a file with one member per line.");
  if (s.team.file)
    l.key("team_file", tomlString(*s.team.file));
  else
    l.key("team", tomlStringArray(s.team.lines));
  l.comment("The folder to take doc.css and img from; left out, the usual templates.");
  l.optional("templates", s.templates, "templates");

  l.table("uml");
  l.comment("Write the UML page, with this picture and the lines below it");
  l.comment("(or description_file: a file that holds them).");
  l.key("enabled", tomlBool(s.umlEnabled));
  l.optional("image", s.umlImage, "classes.png");
  if (s.umlDescription.file)
    l.key("description_file", tomlString(*s.umlDescription.file));
  else
    l.key("description", tomlBlock(s.umlDescription.lines));
  l.comment("Show the include graph on the UML page.");
  l.key("include_graph", tomlBool(s.includeGraph));

  l.table("pages");
  l.comment("The kinds of declaration the file pages show.");
  for (model::DeclarationKind kind : model::kAllDeclarationKinds)
    l.key(kindName(kind), tomlBool(s.pages[model::indexOf(kind)]));
  l.comment("Show each file's leading comment on its page.");
  l.key("page_titles", tomlBool(s.pageTitles));
  l.comment("Show and copy the bitmaps' pictures.");
  l.key("show_bitmaps", tomlBool(s.showBitmaps));

  l.table("coverage");
  l.comment("The least share of documented declarations, in percent, and the kinds counted.");
  l.key("fail_under", tomlNumber(s.failUnder));
  std::vector<std::string> kinds;
  for (model::DeclarationKind kind : s.coverageKinds) kinds.emplace_back(kindName(kind));
  l.key("kinds", tomlStringArray(kinds));
  return l.text();
}

}  // namespace tarsel::project
