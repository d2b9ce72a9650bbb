/*
 * Describes each key of the project file as one constant row, and turns rows and settings into
 * text: TOML values, defaults for a reader, and the Markdown reference of the keys. A row's .field
 * reaches into a ProjectSettings, so the functions work from the row's type without a branch per
 * key. Rows stand in the order of Key, which is checked at compile time, so settingOf() is a plain
 * array access. valueText() is the centre: renderProjectFile(), defaultText() and, through the
 * latter, referenceTable() build on it.
 */
#include "project/setting_table.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/text.h"
#include "project/toml_values.h"

namespace tarsel::project {

namespace {

using S = ProjectSettings;
using T = SettingType;
using G = OptionGroup;
using D = model::DocumentationSettings;
using model::DeclarationKind;

// The field of one page flag.
template <DeclarationKind kind>
bool& pageField(S& s) {
  // The kind is a template argument rather than a parameter, so that each page row can name a
  // function of its own that takes only the settings, like the lambdas of the other rows.
  return s.pages[model::indexOf(kind)];
}

// A page flag's row: they differ only in their kind.
#define TARSEL_PAGE_ROW(KEY, KIND, NAME, CONTROL, COMMENT)                                       \
  Setting {                                                                                      \
    .key = Key::KEY, .table = "pages", .name = NAME, .type = T::Switch,                          \
    .field = &pageField<DeclarationKind::KIND>, .taken = &D::export##KIND, .option = "--" NAME,  \
    .opposite = "--no-" NAME, .group = G::Export, .control = CONTROL, .caption = "Export " NAME, \
    .help = "show the " NAME " on the file pages", .layoutComment = COMMENT                      \
  }

// The names stand in the order in which the rows of kSettings first use them. Keys at the top of
// the file have an empty table and no entry here. A new table has to be added both here and in its
// rows, since inKeyOrder() compares keys only.
constexpr std::string_view kTables[] = {"scan", "site", "uml", "pages", "coverage", "graph", "lsp"};

// The order matters beyond the lookup by key. Rows of one table stay together, because
// renderProjectFile() starts a heading whenever the table changes, and TOML does not allow the
// same heading twice. A Block or Lines row is followed at once by its TextFile row. A row without
// .layoutComment falls under the comment before it: headline's speaks of the footer too, since
// footline has none. An OptionalText row gives an .example to show while the key is unset;
// project_name needs none, as the layout derives it from main.
constexpr Setting kSettings[] = {
    {.key = Key::Schema,
     .name = "schema",
     .type = T::Schema,
     .field = [](S& s) -> int& { return s.schema; },
     .help =
         "the layout of the file; a file with a higher number than this program reads is refused",
     .layoutComment =
         "The settings of a Tarsel Documentation project, read by `tarseldoc scan`,\n"
         "`tarseldoc export` and the window. Paths are relative to this file's folder;\n"
         "a key left out, or commented out, takes its default."},
    {.key = Key::Main,
     .name = "main",
     .type = T::Text,
     .field = [](S& s) -> std::string& { return s.main; },
     .path = true,
     .taken = &D::mainFile,
     .defaultNote = "not set",
     .option = "MAIN",
     .control = "Edit1",
     .help = "the main script, which includes all the others",
     .layoutComment = "The main script, which includes all the others."},
    {.key = Key::Output,
     .name = "output",
     .type = T::OptionalText,
     .field = [](S& s) -> std::optional<std::string>& { return s.output; },
     .path = true,
     .mayBeEmpty = false,
     .defaultNote = "not set",
     .option = "-o,--output",
     .valueName = "DIR",
     .group = G::Export,
     .help = "the folder the site is exported into; created when missing",
     .layoutComment = "The folder the site is exported into.",
     .example = "site",
     .unsetMeaning = "not set: export needs -o DIR"},
    {.key = Key::ScanWdl,
     .table = "scan",
     .name = "wdl",
     .type = T::YesNo,
     .field = [](S& s) -> bool& { return s.wdl; },
     .option = "--wdl",
     .valueName = "yes|no",
     .group = G::Scan,
     .help = "take in the .wdl file beside the main script",
     .layoutComment = "Take in the .wdl file beside the main script."},
    {.key = Key::ScanIgnoreHeaderFunctions,
     .table = "scan",
     .name = "ignore_header_functions",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.ignoreHeaderFunctions; },
     .taken = &D::ignoreHeaderFunctions,
     .option = "--ignore-header-functions",
     .opposite = "--no-ignore-header-functions",
     .group = G::Scan,
     .control = "CheckBox8",
     .caption = "Ignore functions in headers",
     .help = "take functions only from the .c files, none from the headers",
     .layoutComment = "Take functions only from the .c files, none from the headers."},
    {.key = Key::SiteProjectName,
     .table = "site",
     .name = "project_name",
     .type = T::OptionalText,
     .field = [](S& s) -> std::optional<std::string>& { return s.projectName; },
     .taken = &D::projectName,
     .defaultNote = "MAIN's name less its extension",
     .option = "--project-name",
     .valueName = "TEXT",
     .group = G::Export,
     .control = "Edit2",
     .help = "the site's name",
     .layoutComment = "The site's name; left out, the main script's name less its extension.",
     .unsetMeaning = "not set: the main script's name, "},
    {.key = Key::SiteHeadline,
     .table = "site",
     .name = "headline",
     .type = T::Text,
     .field = [](S& s) -> std::string& { return s.headline; },
     .taken = &D::headline,
     .option = "--headline",
     .valueName = "TEXT",
     .group = G::Export,
     .control = "Edit3",
     .help = "the path bar of every page",
     .layoutComment = "The path bar and the footer of every page."},
    {.key = Key::SiteFootline,
     .table = "site",
     .name = "footline",
     .type = T::Text,
     .field = [](S& s) -> std::string& { return s.footline; },
     .taken = &D::footline,
     .option = "--footline",
     .valueName = "TEXT",
     .group = G::Export,
     .control = "Edit4",
     .help = "the footer text of every page"},
    {.key = Key::SiteDescription,
     .table = "site",
     .name = "description",
     .type = T::Block,
     .field = [](S& s) -> std::vector<std::string>& { return s.description.lines; },
     .taken = &D::projectDescription,
     .defaultNote = "two lines of placeholder text",
     .control = "Memo1",
     .help = "the project description on the index page, one paragraph per line",
     .layoutComment = "The project description on the index page, one paragraph per line,\n"
                      "or description_file: a file that holds it."},
    {.key = Key::SiteDescriptionFile,
     .table = "site",
     .name = "description_file",
     .type = T::TextFile,
     .field = [](S& s) -> std::optional<std::string>& { return s.description.file; },
     .path = true,
     .defaultNote = "not set",
     .option = "--description-file",
     .valueName = "FILE",
     .group = G::Export,
     .help = "a file that holds the project description, one paragraph per line"},
    {.key = Key::SiteTeam,
     .table = "site",
     .name = "team",
     .type = T::Lines,
     .field = [](S& s) -> std::vector<std::string>& { return s.team.lines; },
     .taken = &D::team,
     .defaultNote = "three placeholder names",
     .control = "Memo2",
     .help = "the team on the index page, one member per item",
     .layoutComment =
         "The team, one member per item, or team_file: a file with one member per line."},
    {.key = Key::SiteTeamFile,
     .table = "site",
     .name = "team_file",
     .type = T::TextFile,
     .field = [](S& s) -> std::optional<std::string>& { return s.team.file; },
     .path = true,
     .defaultNote = "not set",
     .option = "--team-file",
     .valueName = "FILE",
     .group = G::Export,
     .help = "a file with one team member per line"},
    {.key = Key::SiteTemplates,
     .table = "site",
     .name = "templates",
     .type = T::OptionalText,
     .field = [](S& s) -> std::optional<std::string>& { return s.templates; },
     .path = true,
     .defaultNote = "the usual templates",
     .option = "--templates",
     .valueName = "DIR",
     .group = G::Export,
     .help = "take doc.css and img from DIR",
     .layoutComment = "The folder to take doc.css and img from; left out, the usual templates.",
     .example = "templates",
     .unsetMeaning = "not set: the usual templates"},
    {.key = Key::SiteSearch,
     .table = "site",
     .name = "search",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.search; },
     .taken = &D::search,
     .option = "--search",
     .opposite = "--no-search",
     .group = G::Export,
     .control = "CheckBoxSearch",
     .caption = "Search box",
     .help = "give every page a search box, every declaration a link, and write an A-Z page",
     .layoutComment = "A search box on every page, that works from disk too, a link for every\n"
                      "declaration and a page of all declarations from A to Z."},
    {.key = Key::SiteCrossLinks,
     .table = "site",
     .name = "cross_links",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.crossLinks; },
     .taken = &D::crossLinks,
     .option = "--cross-links",
     .opposite = "--no-cross-links",
     .group = G::Export,
     .control = "CheckBoxCrossLinks",
     .caption = "Link names",
     .help = "link a name written as name() or `name` in a comment to its declaration",
     .layoutComment = "Link a name written as name() or `name` in a comment to its declaration,\n"
                      "when exactly one declaration has it."},
    {.key = Key::SiteSources,
     .table = "site",
     .name = "sources",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.sources; },
     .taken = &D::sources,
     .option = "--sources",
     .opposite = "--no-sources",
     .group = G::Export,
     .control = "CheckBoxSources",
     .caption = "Source pages",
     .help = "write a page of highlighted, linked code for every script with a page, and where "
             "each declaration is used",
     .layoutComment = "A page of highlighted code for every script with a page, each name linked\n"
                      "to its declaration, and on the file pages where each declaration is used."},
    {.key = Key::SiteAllFiles,
     .table = "site",
     .name = "all_files",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.allFiles; },
     .taken = &D::allFiles,
     .option = "--all-files",
     .opposite = "--no-all-files",
     .group = G::Export,
     .control = "CheckBoxAllFiles",
     .caption = "All scripts",
     .help = "write a page for every script the scan read, in its folder, and files.html",
     .layoutComment = "A page for every script the scan read, in the site's folders as the\n"
                      "scripts lie; scripts outside the main folder go in _outside/."},
    {.key = Key::UmlEnabled,
     .table = "uml",
     .name = "enabled",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.umlEnabled; },
     .taken = &D::includeUmlDiagram,
     .option = "--uml",
     .opposite = "--no-uml",
     .group = G::Export,
     .control = "CheckBox10",
     .caption = "Include an UML - Diagram",
     .help = "write the UML page",
     .layoutComment = "Write the UML page, with this picture and the lines below it\n"
                      "(or description_file: a file that holds them)."},
    {.key = Key::UmlImage,
     .table = "uml",
     .name = "image",
     .type = T::OptionalText,
     .field = [](S& s) -> std::optional<std::string>& { return s.umlImage; },
     .path = true,
     .taken = &D::umlImageFile,
     .defaultNote = "not set",
     .option = "--uml-image",
     .valueName = "FILE",
     .group = G::Export,
     .control = "Edit5",
     .help = "the UML diagram picture",
     .example = "classes.png",
     .unsetMeaning = "not set: no picture"},
    {.key = Key::UmlDescription,
     .table = "uml",
     .name = "description",
     .type = T::Block,
     .field = [](S& s) -> std::vector<std::string>& { return s.umlDescription.lines; },
     .taken = &D::umlDescription,
     .defaultNote = "a placeholder line",
     .control = "Memo3",
     .help = "the lines below the diagram"},
    {.key = Key::UmlDescriptionFile,
     .table = "uml",
     .name = "description_file",
     .type = T::TextFile,
     .field = [](S& s) -> std::optional<std::string>& { return s.umlDescription.file; },
     .path = true,
     .defaultNote = "not set",
     .option = "--uml-description-file",
     .valueName = "FILE",
     .group = G::Export,
     .help = "a file that holds the lines below the diagram"},
    {.key = Key::UmlIncludeGraph,
     .table = "uml",
     .name = "include_graph",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.includeGraph; },
     .option = "--include-graph",
     .opposite = "--no-include-graph",
     .group = G::Export,
     .needsGraph = true,
     .control = "CheckBoxIncludeGraph",
     .caption = "Draw the include graph when no picture is chosen",
     .help = "draw the include graph on the UML page, under the picture or in its place",
     .layoutComment = "Show the include graph on the UML page."},
    TARSEL_PAGE_ROW(PagesFunctions, Functions, "functions", "CheckBox1",
                    "The kinds of declaration the file pages show."),
    TARSEL_PAGE_ROW(PagesActions, Actions, "actions", "CheckBox2", ""),
    TARSEL_PAGE_ROW(PagesPanels, Panels, "panels", "CheckBox3", ""),
    TARSEL_PAGE_ROW(PagesVariables, Variables, "variables", "CheckBox7", ""),
    TARSEL_PAGE_ROW(PagesTexts, Texts, "texts", "CheckBox4", ""),
    TARSEL_PAGE_ROW(PagesViews, Views, "views", "CheckBox5", ""),
    TARSEL_PAGE_ROW(PagesBitmaps, Bitmaps, "bitmaps", "CheckBox6", ""),
    TARSEL_PAGE_ROW(PagesStrings, Strings, "strings", "CheckBox9", ""),
    {.key = Key::PagesPageTitles,
     .table = "pages",
     .name = "page_titles",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.pageTitles; },
     .taken = &D::exportPageTitles,
     .option = "--page-titles",
     .opposite = "--no-page-titles",
     .group = G::Export,
     .control = "CheckBox11",
     .caption = "Export page titles",
     .help = "show each file's leading comment on its page",
     .layoutComment = "Show each file's leading comment on its page."},
    {.key = Key::PagesShowBitmaps,
     .table = "pages",
     .name = "show_bitmaps",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.showBitmaps; },
     .taken = &D::showBitmaps,
     .option = "--show-bitmaps",
     .opposite = "--no-show-bitmaps",
     .group = G::Export,
     .control = "CheckBox12",
     .caption = "Show bitmaps in documentation",
     .help = "show and copy the bitmaps' pictures",
     .layoutComment = "Show and copy the bitmaps' pictures."},
    {.key = Key::CoverageFailUnder,
     .table = "coverage",
     .name = "fail_under",
     .type = T::Percent,
     .field = [](S& s) -> double& { return s.failUnder; },
     .defaultNote = "0 (no threshold)",
     .option = "--fail-under",
     .valueName = "PCT",
     .group = G::Coverage,
     .help = "exit with 3 when less than PCT % (0 to 100) of the declarations is documented",
     .layoutComment =
         "The least share of documented declarations, in percent, and the kinds counted."},
    {.key = Key::CoverageKinds,
     .table = "coverage",
     .name = "kinds",
     .type = T::Kinds,
     .field = [](S& s) -> std::vector<DeclarationKind>& { return s.coverageKinds; },
     .defaultNote = "all eight kinds",
     .option = "--kinds",
     .valueName = "LIST",
     .group = G::Coverage,
     .help = "the kinds of declaration coverage counts, e.g. functions,actions"},
    {.key = Key::GraphCache,
     .table = "graph",
     .name = "cache",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.graphCache; },
     .option = "--graph-cache",
     .opposite = "--no-graph-cache",
     .group = G::Export,
     .needsGraph = true,
     .help = "keep the include graph's layouts in the user's cache folder for the next export",
     .layoutComment = "Keep the include graph's layouts in the user's cache folder\n"
                      "($XDG_CACHE_HOME/tarseldoc/layouts), so that the next export lays out\n"
                      "only the drawings that changed."},
    {.key = Key::GraphQuickLayout,
     .table = "graph",
     .name = "quick_layout",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.graphQuickLayout; },
     .option = "--graph-quick-layout",
     .opposite = "--no-graph-quick-layout",
     .group = G::Export,
     .needsGraph = true,
     .help = "draw the include graph's edges as polylines, which lay out quicker than curves",
     .layoutComment = "Draw the include graph's edges as polylines, which lay out quicker than\n"
                      "curves and still go around the boxes."},
    {.key = Key::LspUndocumented,
     .table = "lsp",
     .name = "undocumented",
     .type = T::Switch,
     .field = [](S& s) -> bool& { return s.lspUndocumented; },
     .help = "in the editor, hint at each declaration without a comment (tarseldoc lsp)",
     .layoutComment = "In the editor, hint at each declaration without a comment."},
};

#undef TARSEL_PAGE_ROW

// Each row sits at its key's place, so that a key is found without a search.
constexpr bool inKeyOrder() {
  // A key used twice fails here as well as a row out of place, since one key cannot equal two
  // indexes.
  for (std::size_t i = 0; i < std::size(kSettings); ++i)
    if (static_cast<std::size_t>(kSettings[i].key) != i) return false;
  // The loop alone would accept a table cut short at its end: without the lsp row the other 36
  // rows still match their indexes, but kKeyCount is 37.
  return std::size(kSettings) == kKeyCount;
}
// The assertion covers keys only. Whoever edits the table has to keep each TextFile row right
// after its text's row, because valueText() and renderProjectFile() find it by adding one to the
// text's key.
static_assert(inKeyOrder(), "every key has its row in the table, in the order of the keys");

// Gives the words for the Type column of referenceTable(). They tell a reader what to write in the
// file, so several setting types may share one wording.
std::string_view typeName(const Setting& row) {
  switch (row.type) {
    case T::Schema:
      return "integer";
    case T::Text:
    case T::OptionalText:
    case T::TextFile:
      // These three types are all strings in the file; .path alone sets apart a path, such as
      // main, from free text, such as headline.
      return row.path ? "path" : "string";
    case T::Block:
      return "string, one line per paragraph";
    case T::Lines:
      return "array of strings";
    case T::Switch:
    // Both types are a boolean in the file and differ on the command line: scan.wdl takes yes or
    // no as a value, while a switch such as site.search has an opposite option instead.
    case T::YesNo:
      return "boolean";
    case T::Percent:
      return "number, 0 to 100";
    case T::Kinds:
      return "array of kind names";
  }
  // Serves only a value without a case above. As the switch has no default branch, a compiler that
  // warns about unhandled enumerators can point at a type added without its wording.
  return "";
}

// The command-line spelling of a row: "`-o`, `--output DIR`" or "`--uml`, `--no-uml`".
std::string optionText(const Setting& row) {
  // A row without an option, such as site.description or lsp.undocumented, gets an empty cell in
  // the reference.
  if (row.option.empty()) return "";
  if (row.option == "MAIN") return "`MAIN`";
  std::string out;
  std::string_view names = row.option;
  while (!names.empty()) {
    // An option may hold several spellings parted by commas. For -o,--output with the value name
    // DIR, the first pass finds the comma at 2, writes -o in backticks and leaves --output; the
    // second finds no comma and writes --output DIR in backticks. Without a comma, substr() takes
    // everything that is left.
    const auto comma = names.find(',');
    if (!out.empty()) out += ", ";
    out += "`" + std::string(names.substr(0, comma));
    if (comma == std::string_view::npos) {
      // The value name follows the last spelling only and goes inside its backticks, so it is
      // printed once however many spellings there are.
      if (!row.valueName.empty()) out += " " + std::string(row.valueName);
      // Emptying the view ends the loop, but only after the closing backtick below has been added.
      names = {};
    } else {
      names.remove_prefix(comma + 1);
    }
    out += "`";
  }
  // The opposite is a separate option with backticks of its own, and comes after the spellings of
  // the option itself: --uml, then --no-uml.
  if (!row.opposite.empty()) out += ", `" + std::string(row.opposite) + "`";
  return out;
}

}  // namespace

std::span<const Setting> settingTable() {
  // The span views a constant with static storage, so the span and pointers to its rows stay valid
  // for the whole run.
  return kSettings;
}

const Setting& settingOf(Key key) {
  // The index is not checked: the key must be one of the enumerators. That holds for a key made by
  // arithmetic too, such as a text's key plus one.
  return kSettings[static_cast<std::size_t>(key)];
}

const Setting* settingNamed(std::string_view table, std::string_view name) {
  // Both parts have to match, because names repeat across tables: description and description_file
  // stand in site and in uml. A key at the top of the file is found with an empty table.
  for (const Setting& s : kSettings)
    if (s.table == table && s.name == name) return &s;
  // Null means that no key has this name in this table, so a caller has to test the result before
  // using it.
  return nullptr;
}

std::span<const std::string_view> settingTables() {
  return kTables;
}

// A file's name that is not UTF-8 (written on Windows) cannot stand in the file as it is: it is
// written as the pages show it, and found again by findPathsWrittenAsText.
std::string asText(const Setting& row, const std::string& value) {
  // Only rows marked .path are converted; other texts, such as a headline, pass through unchanged.
  return row.path ? platform::toUtf8(value) : value;
}

// Gives the value as TOML, ready to stand after the equals sign, or nullopt when the key has
// nothing to write. renderProjectFile() answers nullopt by commenting the key out, or, for a
// text's file key, by writing the inline text instead; defaultText() turns it into an empty
// string.
std::optional<std::string> valueText(const Setting& row, const ProjectSettings& s) {
  switch (row.type) {
    case T::Schema:
      return std::to_string(fieldOf<int>(row, s));
    case T::Text:
      return tomlString(asText(row, fieldOf<std::string>(row, s)));
    case T::OptionalText:
    case T::TextFile: {
      const auto& value = fieldOf<std::optional<std::string>>(row, s);
      // Unset and empty are different: an unset key has no value at all, while an empty string
      // that was set is still written, as a quoted empty text.
      if (!value) return std::nullopt;
      return tomlString(asText(row, *value));
    }
    case T::Block:
    // The key after a text's own is that of its file: SiteTeam is 10 and SiteTeamFile is 11. When
    // the file is set, the inline lines give nullopt even if there are some, so the two keys of a
    // pair do not both show a value. The nested call gets a TextFile row, which looks no further,
    // so the recursion is one level deep.
    case T::Lines: {
      // A text read from a file shows under the file's key.
      if (valueText(settingOf(static_cast<Key>(static_cast<std::size_t>(row.key) + 1)), s))
        return std::nullopt;
      const auto& lines = fieldOf<std::vector<std::string>>(row, s);
      // Lines become an array and a Block becomes one string through tomlLine(). The written
      // project file does not use that string: renderProjectFile() only asks here whether a Block
      // has a value, and layoutValue() then writes its lines with tomlBlock().
      if (row.type == T::Lines) return tomlStringArray(lines);
      return tomlLine(lines);
    }
    case T::Switch:
    case T::YesNo:
      return tomlBool(fieldOf<bool>(row, s));
    case T::Percent:
      return tomlNumber(fieldOf<double>(row, s));
    case T::Kinds: {
      std::vector<std::string> names;
      // The names follow the order of the stored list, which need not be that of DeclarationKind.
      for (DeclarationKind kind : fieldOf<std::vector<DeclarationKind>>(row, s))
        names.emplace_back(model::kindName(kind));
      return tomlStringArray(names);
    }
  }
  // Each case above returns, so this serves only a type without a case, which then looks like a
  // key without a value.
  return std::nullopt;
}

std::string defaultText(const Setting& row) {
  // A note in the row wins over the computed value, where words tell more than TOML would:
  // coverage.kinds reads "all eight kinds" instead of listing them. A note is plain text, so a
  // default changed in the constructor of ProjectSettings needs its note changed here as well.
  if (!row.defaultNote.empty()) return std::string(row.defaultNote);
  // Freshly constructed settings hold the defaults. A row that is unset by default and has no note
  // gives an empty string.
  return valueText(row, ProjectSettings()).value_or("");
}

bool defaultOn(const Setting& row) {
  // The row must be a Switch or a YesNo, whose .field gives a bool. The flag is copied into the
  // return value before the temporary settings are destroyed at the end of the statement.
  return fieldOf<bool>(row, ProjectSettings());
}

// Writes a Markdown table with one line per setting, in the order of the rows. The cells built in
// the loop have to match the five columns of the heading in number and order.
std::string referenceTable() {
  std::string out =
      "| Key | Type | Default | Command line | Meaning |\n"
      "|---|---|---|---|---|\n";
  for (const Setting& row : kSettings) {
    // Follows the form that dottedName() gives: site.headline, or main alone for a key without a
    // table.
    std::string key = row.table.empty() ? std::string(row.name)
                                        : std::string(row.table) + "." + std::string(row.name);
    std::string help(row.help);
    // The help texts begin in lower case and have no final period; here they become sentences,
    // with a capital now and the period added to the cell below. The cast to unsigned char is
    // needed because std::toupper is undefined for a negative char other than EOF.
    if (!help.empty())
      help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
    // A value is code; a default in words is prose.
    const std::string defaultCell =
        row.defaultNote.empty() ? "`" + defaultText(row) + "`" : defaultText(row);
    std::string line;
    // An empty option text still makes a cell, so the meaning stays in its column. The value name
    // of scan.wdl, yes|no, holds a bar that would split its cell in two; it is written with a
    // backslash before the bar.
    for (const std::string& cell :
         {"`" + key + "`", std::string(typeName(row)), defaultCell, optionText(row), help + "."}) {
      line += "| ";
      // A bar inside a cell would end it.
      for (char c : cell) line += c == '|' ? std::string("\\|") : std::string(1, c);
      line += " ";
    }
    // Each cell brings its own opening bar, so only the end of the line needs one more.
    line += "|";
    out += line + "\n";
  }
  return out;
}

}  // namespace tarsel::project
