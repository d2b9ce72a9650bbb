#include "project/project_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "project/effective_settings.h"

namespace tarsel::project {

ProjectFileError::ProjectFileError(std::string file, int line, int column, std::string message)
    : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                         message),
      file_(std::move(file)),
      line_(line),
      column_(column),
      message_(std::move(message)) {}

namespace {

using model::DeclarationKind;

// The type of a value as a message names it.
std::string_view typeName(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a floating-point number";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::table:
      return "a table";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

// How far apart two names are: the edits (insert, delete, replace, swap of neighbours) that make
// one the other, letters compared without regard to ASCII case.
std::size_t editDistance(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// The name among `names` nearest to `name`, when one is near enough to be a slip.
std::optional<std::string_view> nearest(std::string_view name,
                                        const std::vector<std::string_view>& names) {
  std::optional<std::string_view> best;
  std::size_t bestDistance = 0;
  for (std::string_view candidate : names) {
    const std::size_t d = editDistance(name, candidate);
    if (d >= std::max(name.size(), candidate.size())) continue;
    if (d > std::max<std::size_t>(2, candidate.size() / 3)) continue;
    if (!best || d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best;
}

// The tables of the file, in the order the layout writes them.
constexpr std::string_view kTables[] = {"scan", "site", "uml", "pages", "coverage"};

bool isTable(std::string_view name) {
  return std::find(std::begin(kTables), std::end(kTables), name) != std::end(kTables);
}

std::optional<Key> keyFor(std::string_view table, std::string_view name) {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const KeyName k = keyName(static_cast<Key>(i));
    if (k.table == table && k.name == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

// A key of the file with its value, in the order of the text.
struct Entry {
  std::string_view table;  // "" at the top
  const toml::key* key;
  const toml::node* value;
};

class Reader {
 public:
  Reader(std::string_view path, ProjectFile& out) : path_(path), out_(out) {}

  [[noreturn]] void fail(const toml::source_region& at, std::string message) const {
    throw ProjectFileError(path_, static_cast<int>(at.begin.line),
                           static_cast<int>(at.begin.column), std::move(message));
  }

  void read(const toml::table& root) {
    std::vector<Entry> entries;
    for (const auto& [key, node] : root) {
      if (isTable(key.str())) {
        const toml::table* table = node.as_table();
        if (!table)
          fail(key.source(), "'" + std::string(key.str()) + "' must be a table, not " +
                                 std::string(typeName(node)));
        for (const auto& [innerKey, inner] : *table)
          entries.push_back({kTables[tableIndex(key.str())], &innerKey, &inner});
      } else {
        entries.push_back({"", &key, &node});
      }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      const auto& pa = a.key->source().begin;
      const auto& pb = b.key->source().begin;
      return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
    });
    // A newer layout may have keys this version does not know: say that, not that they are wrong.
    for (const Entry& e : entries)
      if (e.table.empty() && e.key->str() == "schema") take(Key::Schema, e);
    for (const Entry& e : entries) {
      const std::optional<Key> key = keyFor(e.table, e.key->str());
      if (!key) unknown(e);
      if (*key != Key::Schema) take(*key, e);
    }
    exclusive(Key::SiteDescription, Key::SiteDescriptionFile);
    exclusive(Key::SiteTeam, Key::SiteTeamFile);
    exclusive(Key::UmlDescription, Key::UmlDescriptionFile);
  }

 private:
  static std::size_t tableIndex(std::string_view name) {
    return static_cast<std::size_t>(std::find(std::begin(kTables), std::end(kTables), name) -
                                    std::begin(kTables));
  }

  [[noreturn]] void unknown(const Entry& e) const {
    const std::string_view name = e.key->str();
    std::string message = "unknown key '" + std::string(name) + "'";
    if (!e.table.empty()) message += " in [" + std::string(e.table) + "]";
    std::vector<std::string_view> sameTable;
    for (std::size_t i = 0; i < kKeyCount; ++i)
      if (keyName(static_cast<Key>(i)).table == e.table)
        sameTable.push_back(keyName(static_cast<Key>(i)).name);
    if (e.table.empty()) sameTable.insert(sameTable.end(), std::begin(kTables), std::end(kTables));
    if (const auto near = nearest(name, sameTable)) {
      message += "; did you mean '" + std::string(*near) + "'?";
    } else {
      // The right name in the wrong table.
      for (std::size_t i = 0; i < kKeyCount; ++i) {
        const KeyName k = keyName(static_cast<Key>(i));
        if (k.name != name) continue;
        message += "; did you mean '" + std::string(k.name) + "' in " +
                   (k.table.empty() ? std::string("the top part, before any [table]")
                                    : "[" + std::string(k.table) + "]") +
                   "?";
        break;
      }
    }
    fail(e.key->source(), message);
  }

  [[noreturn]] void wrongType(Key key, const Entry& e, std::string_view wanted) const {
    fail(e.key->source(), "'" + dottedName(key) + "' must be " + std::string(wanted) + ", not " +
                              std::string(typeName(*e.value)));
  }

  std::string text(Key key, const Entry& e) const {
    if (const auto* v = e.value->as_string()) return v->get();
    wrongType(key, e, "a string");
  }
  bool flag(Key key, const Entry& e) const {
    if (const auto* v = e.value->as_boolean()) return v->get();
    wrongType(key, e, "true or false");
  }
  std::vector<std::string> strings(Key key, const Entry& e) const {
    const toml::array* array = e.value->as_array();
    if (!array) wrongType(key, e, "an array of strings");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < array->size(); ++i) {
      const toml::node& item = *array->get(i);
      if (!item.is_string())
        fail(item.source(), "'" + dottedName(key) + "' must be an array of strings, but item " +
                                std::to_string(i + 1) + " is " + std::string(typeName(item)));
      out.push_back(item.as_string()->get());
    }
    return out;
  }

  void take(Key key, const Entry& e) {
    Origin& origin = originOf(out_.origins, key);
    origin.from = Origin::From::File;
    origin.file = path_;
    origin.line = static_cast<int>(e.key->source().begin.line);
    ProjectSettings& s = out_.settings;
    switch (key) {
      case Key::Schema: {
        const auto* v = e.value->as_integer();
        if (!v) wrongType(key, e, "an integer");
        if (v->get() > kSchema)
          fail(e.key->source(), "written by a newer version of tarseldoc (schema " +
                                    std::to_string(v->get()) + "); this version reads schema " +
                                    std::to_string(kSchema) + " and older");
        if (v->get() < 1)
          fail(e.key->source(), "'schema' must be 1 or more, not " + std::to_string(v->get()));
        s.schema = static_cast<int>(v->get());
        return;
      }
      case Key::Main:
        s.main = text(key, e);
        return;
      case Key::Output:
        s.output = text(key, e);
        return;
      case Key::ScanWdl:
        s.wdl = flag(key, e);
        return;
      case Key::ScanIgnoreHeaderFunctions:
        s.ignoreHeaderFunctions = flag(key, e);
        return;
      case Key::SiteProjectName:
        s.projectName = text(key, e);
        return;
      case Key::SiteHeadline:
        s.headline = text(key, e);
        return;
      case Key::SiteFootline:
        s.footline = text(key, e);
        return;
      case Key::SiteDescription:
        s.description.lines = linesOf(text(key, e));
        return;
      case Key::SiteDescriptionFile:
        s.description.file = text(key, e);
        return;
      case Key::SiteTeam:
        s.team.lines = strings(key, e);
        return;
      case Key::SiteTeamFile:
        s.team.file = text(key, e);
        return;
      case Key::SiteTemplates:
        s.templates = text(key, e);
        return;
      case Key::UmlEnabled:
        s.umlEnabled = flag(key, e);
        return;
      case Key::UmlImage:
        s.umlImage = text(key, e);
        return;
      case Key::UmlDescription:
        s.umlDescription.lines = linesOf(text(key, e));
        return;
      case Key::UmlDescriptionFile:
        s.umlDescription.file = text(key, e);
        return;
      case Key::UmlIncludeGraph:
        s.includeGraph = flag(key, e);
        return;
      case Key::PagesPageTitles:
        s.pageTitles = flag(key, e);
        return;
      case Key::PagesShowBitmaps:
        s.showBitmaps = flag(key, e);
        return;
      case Key::CoverageFailUnder: {
        const std::optional<double> v =
            e.value->is_number() ? e.value->value<double>() : std::nullopt;
        if (!v) wrongType(key, e, "a number");
        if (!(*v >= 0 && *v <= 100)) {
          std::ostringstream shown;
          shown << toml::toml_formatter(*e.value);
          fail(e.key->source(),
               "'coverage.fail_under' must be between 0 and 100, not " + shown.str());
        }
        s.failUnder = *v;
        return;
      }
      case Key::CoverageKinds: {
        s.coverageKinds.clear();
        const toml::array* array = e.value->as_array();
        const std::vector<std::string> names = strings(key, e);
        std::vector<std::string_view> known;
        for (DeclarationKind kind : model::kAllDeclarationKinds) known.push_back(kindName(kind));
        for (std::size_t i = 0; i < names.size(); ++i) {
          const std::optional<DeclarationKind> kind = kindNamed(names[i]);
          if (!kind) {
            std::string message = "'coverage.kinds' has '" + names[i] + "', which is no kind";
            if (const auto near = nearest(names[i], known))
              message += "; did you mean '" + std::string(*near) + "'?";
            else
              message +=
                  "; the kinds are functions, actions, panels, variables, texts, views, "
                  "bitmaps and strings";
            fail(array->get(i)->source(), message);
          }
          if (std::find(s.coverageKinds.begin(), s.coverageKinds.end(), *kind) ==
              s.coverageKinds.end())
            s.coverageKinds.push_back(*kind);
        }
        return;
      }
      default:
        break;
    }
    // The page flags, one per kind.
    const std::size_t kind =
        static_cast<std::size_t>(key) - static_cast<std::size_t>(Key::PagesFunctions);
    s.pages[kind] = flag(key, e);
  }

  void exclusive(Key inlineKey, Key fileKey) const {
    const Origin& a = originOf(out_.origins, inlineKey);
    const Origin& b = originOf(out_.origins, fileKey);
    if (a.from != Origin::From::File || b.from != Origin::From::File) return;
    const KeyName k = keyName(fileKey);
    throw ProjectFileError(path_, std::max(a.line, b.line), 1,
                           "[" + std::string(k.table) + "] has both '" +
                               std::string(keyName(inlineKey).name) + "' and '" +
                               std::string(k.name) + "'; keep one of them");
  }

  std::string path_;
  ProjectFile& out_;
};

// toml++ says "Error while parsing key-value pair: expected value, saw '\n'".
std::string syntaxMessage(std::string_view description) {
  constexpr std::string_view kPrefix = "Error while parsing ";
  if (description.substr(0, kPrefix.size()) == kPrefix)
    return "syntax error in " + std::string(description.substr(kPrefix.size()));
  return "syntax error: " + std::string(description);
}

}  // namespace

ProjectFile parseProjectFile(std::string_view text, std::string_view path) {
  ProjectFile out;
  out.path = std::string(path);
  out.text = std::string(text);
  toml::table root;
  try {
    root = toml::parse(text, path);
  } catch (const toml::parse_error& e) {
    throw ProjectFileError(std::string(path), static_cast<int>(e.source().begin.line),
                           static_cast<int>(e.source().begin.column),
                           syntaxMessage(e.description()));
  }
  Reader(path, out).read(root);
  return out;
}

ProjectFile loadProjectFile(platform::Disk& disk, std::string_view path) {
  return parseProjectFile(disk.readFile(path), path);
}

std::string textToSave(const ProjectFile& file) {
  if (!file.text.empty()) {
    try {
      if (parseProjectFile(file.text, file.path).settings == file.settings) return file.text;
    } catch (const ProjectFileError&) {
      // The text read no longer reads: write the settings out in full.
    }
  }
  return renderProjectFile(file.settings);
}

void saveProjectFile(platform::Disk& disk, ProjectFile& file) {
  std::string bytes = textToSave(file);
  disk.writeFile(file.path, bytes);
  file.text = std::move(bytes);
}

}  // namespace tarsel::project
