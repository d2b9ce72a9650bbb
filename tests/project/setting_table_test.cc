// The table of settings against the reader, the writer and `config show`: a key that one of them
// leaves out, or handles as another key, shows here without a test of its own.
#include "project/setting_table.h"

#include <gtest/gtest.h>

#include "platform/disk.h"
#include "project/effective_settings.h"
#include "project/project_file.h"
#include "project/settings_report.h"

namespace tarsel::project {
namespace {

using model::DeclarationKind;

// Settings in which every key holds a value other than its default, each a different one.
ProjectSettings everyKeyChanged() {
  ProjectSettings s;
  s.main = "game/star fall.c";
  s.output = "out/site";
  s.wdl = false;
  s.ignoreHeaderFunctions = false;
  s.projectName = "Starfall \"deluxe\"";
  s.headline = "Head";
  s.footline = "Foot";
  s.description.lines = {"First.", "", "Third, with a \\ backslash."};
  s.team.lines = {"Ann", "Bo"};
  s.templates = "tpl";
  s.search = true;
  s.crossLinks = true;
  s.sources = true;
  s.allFiles = true;
  s.umlEnabled = false;
  s.umlImage = "design/classes.png";
  s.umlDescription.lines = {"Below"};
  s.includeGraph = true;
  s.pages.fill(false);
  s.pageTitles = false;
  s.showBitmaps = true;
  s.failUnder = 72.5;
  s.coverageKinds = {DeclarationKind::Views, DeclarationKind::Functions};
  s.graphCache = false;
  s.graphQuickLayout = true;
  s.lspUndocumented = false;
  return s;
}

// The texts in files; the inline ones, which a file replaces, as the defaults.
ProjectSettings withFiles(ProjectSettings s) {
  const ProjectSettings defaults;
  s.description.lines = defaults.description.lines;
  s.team.lines = defaults.team.lines;
  s.umlDescription.lines = defaults.umlDescription.lines;
  s.description.file = "text/about.txt";
  s.team.file = "text/team.txt";
  s.umlDescription.file = "text/uml.txt";
  return s;
}

TEST(SettingTable, EveryRowIsItsKeysAndNamesItsField) {
  const ProjectSettings defaults;
  const ProjectSettings changed = withFiles(everyKeyChanged());
  const ProjectSettings inlineTexts = everyKeyChanged();
  for (const Setting& row : settingTable()) {
    SCOPED_TRACE(dottedName(row.key));
    EXPECT_EQ(settingNamed(row.table, row.name), &row);
    EXPECT_FALSE(row.help.empty());
    EXPECT_FALSE(defaultText(row).empty());
    // Its field is its own: a value other than the default shows as one.
    if (row.key == Key::Schema || row.type == SettingType::Block || row.type == SettingType::Lines)
      continue;
    EXPECT_NE(valueText(row, defaults), valueText(row, changed));
  }
  for (Key key : {Key::SiteDescription, Key::SiteTeam, Key::UmlDescription})
    EXPECT_NE(valueText(settingOf(key), defaults), valueText(settingOf(key), inlineTexts));
}

// The default shown in the reference, the usage text and `config show` is the default the
// program starts from: a value is never restated by hand, and a note in words stands only where
// the value cannot be shown as it is.
TEST(SettingTable, EachDefaultIsTheProgramsOwn) {
  const ProjectSettings defaults;
  for (const Setting& row : settingTable()) {
    SCOPED_TRACE(dottedName(row.key));
    const std::optional<std::string> value = valueText(row, defaults);
    if (row.defaultNote.empty()) {
      ASSERT_TRUE(value);
      EXPECT_EQ(defaultText(row), *value);
    } else {
      EXPECT_NE(row.defaultNote, value.value_or(""));
      EXPECT_EQ(defaultText(row), row.defaultNote);
    }
    if (row.type == SettingType::Switch || row.type == SettingType::YesNo) {
      EXPECT_EQ(defaultText(row), defaultOn(row) ? "true" : "false");
    }
  }
}

// Each key the scan or the export reads reaches the settings they take: a value other than the
// default in the file is a value other than the default there, and the default stays the default.
TEST(SettingTable, EachTakenKeyReachesTheSettingsTheScanTakes) {
  platform::RealDisk disk;
  const model::DocumentationSettings plain = toDocumentation(ProjectSettings(), disk);
  const model::DocumentationSettings changed = toDocumentation(everyKeyChanged(), disk);
  const model::DocumentationSettings defaults;
  for (const Setting& row : settingTable()) {
    if (std::holds_alternative<std::monostate>(row.taken)) continue;
    SCOPED_TRACE(dottedName(row.key));
    std::visit(
        [&](auto field) {
          if constexpr (!std::is_same_v<decltype(field), std::monostate>) {
            // The main script has no default in the file: a run without one is refused.
            if (row.key != Key::Main) {
              EXPECT_EQ(plain.*field, defaults.*field);
            }
            EXPECT_NE(changed.*field, defaults.*field);
          }
        },
        row.taken);
  }
}

// What the writer writes, the reader reads back: every key, inline texts and texts in files.
TEST(SettingTable, TheLayoutReadsBackAsTheSameSettings) {
  for (const ProjectSettings& s :
       {ProjectSettings(), everyKeyChanged(), withFiles(everyKeyChanged())}) {
    const std::string text = renderProjectFile(s);
    SCOPED_TRACE(text);
    const ProjectFile read = parseProjectFile(text, "tarseldoc.toml");
    EXPECT_TRUE(read.settings == s);
  }
}

// Every line `config show` prints for a key with a value is a line the reader takes, with the
// same value: what the user copies from it into the file means what it showed.
TEST(SettingTable, ConfigShowPrintsWhatTheReaderTakes) {
  for (const ProjectSettings& s :
       {ProjectSettings(), everyKeyChanged(), withFiles(everyKeyChanged())}) {
    EffectiveSettings effective;
    effective.values = s;
    const std::string report = reportSettings(effective);
    for (const Setting& row : settingTable()) {
      const std::optional<std::string> value = valueText(row, s);
      if (!value) continue;
      SCOPED_TRACE(dottedName(row.key) + " = " + *value);
      EXPECT_NE(report.find("\n" + dottedName(row.key) + " = " + *value + " "), std::string::npos)
          << report;
      std::string text = row.table.empty() ? "" : "[" + std::string(row.table) + "]\n";
      text += std::string(row.name) + " = " + *value + "\n";
      ProjectFile read;
      ASSERT_NO_THROW(read = parseProjectFile(text, "tarseldoc.toml"));
      EXPECT_EQ(valueText(row, read.settings), value);
    }
  }
}

// Keys whose value is refused though its type is right: each with the message naming the line.
TEST(SettingTable, ValuesThatCannotBeUsedAreRefusedWithTheirLine) {
  const struct {
    std::string text, error;
  } cases[] = {
      {"schema = 1\noutput = \"\"\n",
       "p.toml:2:10: 'output' must not be empty: the folder the site is exported into; created "
       "when "
       "missing; "
       "leave it out for none"},
      {"[coverage]\nkinds = []\n",
       "p.toml:2:1: 'coverage.kinds' must name at least one kind: functions, actions, panels, "
       "variables, texts, views, bitmaps or strings"},
      {"[coverage]\nfail_under = 100.5\n",
       "p.toml:2:1: 'coverage.fail_under' must be between 0 and 100, not 100.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseProjectFile(c.text, "p.toml");
      ADD_FAILURE() << "no error";
    } catch (const ProjectFileError& e) {
      EXPECT_EQ(e.what(), c.error);
    }
  }
}

}  // namespace
}  // namespace tarsel::project
