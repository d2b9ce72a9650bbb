/*
 * Reads a project file's TOML text into settings, and turns settings back into the text to save.
 * parseProjectFile has toml++ build the tree, then a Reader checks each key against the setting
 * table, stores its value and notes the line it came from. The first problem ends the reading with
 * a ProjectFileError that carries its place in the text. The original text is kept beside the
 * settings, so that saving unchanged settings can give the same bytes back.
 */
#include "project/project_file.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "project/effective_settings.h"
#include "project/nearest_name.h"
#include "project/setting_table.h"
#include "project/tomlplusplus.h"

namespace tarsel::project {

// The base class is initialised before the members, so what() is built from file and message
// before they are moved from. It reads like "p.toml:3:5: text".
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
  // Each phrase carries its article, as the messages put it straight after "not".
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

bool isTable(std::string_view name) {
  const auto tables = settingTables();
  return std::find(tables.begin(), tables.end(), name) != tables.end();
}

std::optional<Key> keyFor(std::string_view table, std::string_view name) {
  if (const Setting* row = settingNamed(table, name)) return row->key;
  return std::nullopt;
}

// A key of the file with its value, in the order of the text.
struct Entry {
  // The two pointers below lead into the parsed tree, so an Entry must not outlive the table
  // handed to Reader::read.
  std::string_view table;  // "" at the top
  const toml::key* key;
  const toml::node* value;
};

// Fills one ProjectFile from one parsed tree. Its checks end in fail or a direct throw, so code
// after a failed check never runs, and a file with an error yields no settings to the caller of
// parseProjectFile.
class Reader {
 public:
  Reader(std::string_view path, ProjectFile& out) : path_(path), out_(out) {}

  [[noreturn]] void fail(const toml::source_region& at, std::string message) const {
    throw ProjectFileError(path_, static_cast<int>(at.begin.line),
                           static_cast<int>(at.begin.column), std::move(message));
  }

  // Flattens the top level and the known tables into one list, puts it in the order of the text,
  // and takes schema first, then the rest. The checks for pairs come last because they need the
  // origins that take has noted.
  void read(const toml::table& root) {
    std::vector<Entry> entries;
    for (const auto& [key, node] : root) {
      if (isTable(key.str())) {
        const toml::table* table = node.as_table();
        // The name is that of a table, but the file gives it a plain value, as in name = 1.
        if (!table)
          fail(key.source(), "'" + std::string(key.str()) + "' must be a table, not " +
                                 std::string(typeName(node)));
        for (const auto& [innerKey, inner] : *table)
          entries.push_back({settingTables()[tableIndex(key.str())], &innerKey, &inner});
      } else {
        entries.push_back({"", &key, &node});
      }
    }
    // A toml++ table is iterated by key name, not by position. Sorting by line, then column, makes
    // the error reported among these keys the one that stands first in the file.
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
      // unknown does not return, so key holds a value from here on.
      if (!key) unknown(e);
      if (*key != Key::Schema) take(*key, e);
    }
    exclusive(Key::SiteDescription, Key::SiteDescriptionFile);
    exclusive(Key::SiteTeam, Key::SiteTeamFile);
    exclusive(Key::UmlDescription, Key::UmlDescriptionFile);
  }

 private:
  // Only for a name that isTable accepted; for another the result would be one past the last
  // table.
  static std::size_t tableIndex(std::string_view name) {
    const auto tables = settingTables();
    return static_cast<std::size_t>(std::find(tables.begin(), tables.end(), name) - tables.begin());
  }

  // Looks for a near name in the same table first, and only then for the exact name in another
  // one. Always throws, with or without a suggestion.
  [[noreturn]] void unknown(const Entry& e) const {
    const std::string_view name = e.key->str();
    std::string message = "unknown key '" + std::string(name) + "'";
    if (!e.table.empty()) message += " in [" + std::string(e.table) + "]";
    std::vector<std::string_view> sameTable;
    for (std::size_t i = 0; i < kKeyCount; ++i)
      if (keyName(static_cast<Key>(i)).table == e.table)
        sameTable.push_back(keyName(static_cast<Key>(i)).name);
    // A mistyped [table] header arrives here as an unknown key of the top part, so the table names
    // are candidates as well.
    if (e.table.empty())
      sameTable.insert(sameTable.end(), settingTables().begin(), settingTables().end());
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

  std::string text(const Setting& row, const Entry& e) const {
    const auto* v = e.value->as_string();
    if (!v) wrongType(row.key, e, "a string");
    // An empty string is refused unless the row permits it; the row's help text tells the user
    // what was expected.
    if (!row.mayBeEmpty && v->get().empty())
      fail(e.value->source(), "'" + dottedName(row.key) + "' must not be empty: " +
                                  std::string(row.help) + "; leave it out for none");
    return v->get();
  }
  bool flag(Key key, const Entry& e) const {
    if (const auto* v = e.value->as_boolean()) return v->get();
    wrongType(key, e, "true or false");
  }
  std::vector<std::string> strings(Key key, const Entry& e) const {
    const toml::array* array = e.value->as_array();
    if (!array) wrongType(key, e, "an array of strings");
    std::vector<std::string> out;
    // Items are counted from 1 in the message, and the error points at the item itself instead of
    // the key.
    for (std::size_t i = 0; i < array->size(); ++i) {
      const toml::node& item = *array->get(i);
      if (!item.is_string())
        fail(item.source(), "'" + dottedName(key) + "' must be an array of strings, but item " +
                                std::to_string(i + 1) + " is " + std::string(typeName(item)));
      out.push_back(item.as_string()->get());
    }
    return out;
  }

  // Stores one value in the field its setting row names, after checking the type that row asks
  // for. The origin is noted before the value is checked; that does no harm, since a failed check
  // throws and the half-filled result is dropped.
  void take(Key key, const Entry& e) {
    Origin& origin = originOf(out_.origins, key);
    origin.from = Origin::From::File;
    origin.file = path_;
    origin.line = static_cast<int>(e.key->source().begin.line);
    const Setting& row = settingOf(key);
    ProjectSettings& s = out_.settings;
    switch (row.type) {
      case SettingType::Schema: {
        const auto* v = e.value->as_integer();
        if (!v) wrongType(key, e, "an integer");
        // Asked before the lower limit so that a larger number is explained as a newer layout.
        // After both checks the value lies between 1 and kSchema, so the cast to int loses
        // nothing.
        if (v->get() > kSchema)
          fail(e.key->source(), "written by a newer version of tarseldoc (schema " +
                                    std::to_string(v->get()) + "); this version reads schema " +
                                    std::to_string(kSchema) + " and older");
        if (v->get() < 1)
          fail(e.key->source(), "'schema' must be 1 or more, not " + std::to_string(v->get()));
        fieldOf<int>(row, s) = static_cast<int>(v->get());
        return;
      }
      case SettingType::Text:
        fieldOf<std::string>(row, s) = text(row, e);
        return;
      case SettingType::OptionalText:
      case SettingType::TextFile:
        // A key that is absent leaves the optional empty, which later code can tell from a text
        // that was given.
        fieldOf<std::optional<std::string>>(row, s) = text(row, e);
        return;
      case SettingType::Block:
        // Split by the same function as a text file's bytes, so an inline text and a file with the
        // same content give equal lines. The Lines type below takes one array item as one line
        // instead.
        fieldOf<std::vector<std::string>>(row, s) = linesOf(text(row, e));
        return;
      case SettingType::Lines:
        fieldOf<std::vector<std::string>>(row, s) = strings(key, e);
        return;
      case SettingType::Switch:
      case SettingType::YesNo:
        fieldOf<bool>(row, s) = flag(key, e);
        return;
      case SettingType::Percent: {
        // Integers are accepted as well: 80 is read as 80.0.
        const std::optional<double> v =
            e.value->is_number() ? e.value->value<double>() : std::nullopt;
        if (!v) wrongType(key, e, "a number");
        // Written as a negated range so that nan, which TOML allows, is refused: both comparisons
        // are false for it, and a test for below 0 or above 100 would let it pass.
        if (!(*v >= 0 && *v <= 100)) {
          std::ostringstream shown;
          shown << toml::toml_formatter(*e.value);
          fail(e.key->source(),
               "'" + dottedName(key) + "' must be between 0 and 100, not " + shown.str());
        }
        fieldOf<double>(row, s) = *v;
        return;
      }
      case SettingType::Kinds:
        fieldOf<std::vector<DeclarationKind>>(row, s) = kinds(key, e);
        return;
    }
  }

  std::vector<DeclarationKind> kinds(Key key, const Entry& e) const {
    std::vector<DeclarationKind> out;
    const toml::array* array = e.value->as_array();
    // strings throws when the value is no array, so array is not null in the code below.
    const std::vector<std::string> names = strings(key, e);
    // No kind at all would make every threshold pass, counting nothing.
    if (names.empty())
      fail(e.key->source(), "'" + dottedName(key) +
                                "' must name at least one kind: functions, actions, panels, "
                                "variables, texts, views, bitmaps or strings");
    std::vector<std::string_view> known;
    for (DeclarationKind kind : model::kAllDeclarationKinds) known.push_back(kindName(kind));
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::optional<DeclarationKind> kind = kindNamed(names[i]);
      if (!kind) {
        std::string message = "'" + dottedName(key) + "' has '" + names[i] + "', which is no kind";
        if (const auto near = nearest(names[i], known))
          message += "; did you mean '" + std::string(*near) + "'?";
        else
          message +=
              "; the kinds are functions, actions, panels, variables, texts, views, "
              "bitmaps and strings";
        fail(array->get(i)->source(), message);
      }
      // A kind named twice is kept once, at its first place: texts, views, texts gives texts,
      // views.
      if (std::find(out.begin(), out.end(), *kind) == out.end()) out.push_back(*kind);
    }
    return out;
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
  // Held by reference, so the ProjectFile must outlive the Reader.
  ProjectFile& out_;
};

// toml++ says "Error while parsing key-value pair: expected value, saw '\n'".
std::string syntaxMessage(std::string_view description) {
  constexpr std::string_view kPrefix = "Error while parsing ";
  // Turns "Error while parsing key-value pair: expected value" into "syntax error in key-value
  // pair: expected value".
  if (description.substr(0, kPrefix.size()) == kPrefix)
    return "syntax error in " + std::string(description.substr(kPrefix.size()));
  return "syntax error: " + std::string(description);
}

}  // namespace

// The text is stored before it is parsed, for textToSave to compare with later. Syntax errors of
// toml++ are turned into ProjectFileError, so callers handle one type for bad syntax and bad
// values alike.
ProjectFile parseProjectFile(std::string_view text, std::string_view path) {
  ProjectFile out;
  out.path = std::string(path);
  out.text = std::string(text);
  out.textRead = true;
  toml::table root;
  try {
    root = toml::parse(text, path);
  } catch (const toml::parse_error& e) {
    throw ProjectFileError(std::string(path), static_cast<int>(e.source().begin.line),
                           static_cast<int>(e.source().begin.column),
                           syntaxMessage(e.description()));
  }
  // root has to stay alive during this call, as the entries point into it.
  Reader(path, out).read(root);
  return out;
}

// An error from reading the disk passes through unchanged; only problems in the text become a
// ProjectFileError.
ProjectFile loadProjectFile(platform::Disk& disk, std::string_view path) {
  return parseProjectFile(disk.readFile(path), path);
}

// Parses the kept text again and returns it untouched when it still means the same settings, which
// preserves the user's comments and layout. The settings must be in the form the file stores:
// paths joined to a folder would count as changes and cause a full rewrite.
std::string textToSave(const ProjectFile& file) {
  if (file.textRead) {
    try {
      if (parseProjectFile(file.text, file.path).settings == file.settings) return file.text;
    } catch (const ProjectFileError&) {
      // The text read no longer reads: write the settings out in full.
    }
  }
  return renderProjectFile(file.settings);
}

// The kept text is replaced only after the write. If the write throws, file still holds the text
// it had before, and the save can be tried again.
void saveProjectFile(platform::Disk& disk, ProjectFile& file) {
  std::string bytes = textToSave(file);
  disk.writeFile(file.path, bytes);
  file.text = std::move(bytes);
  file.textRead = true;
}

}  // namespace tarsel::project
