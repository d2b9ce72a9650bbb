// The project file as the window saves it: what the user changed is written, the rest stays as
// the file had it.
#include "window/window_project.h"

#include <gtest/gtest.h>

#include "platform/disk.h"
#include "project/effective_settings.h"
#include "project/project_file.h"
#include "support/temp_folder.h"

namespace tarsel::window {
namespace {

using project::ProjectSettings;
using tarsel::testing::TempFolder;

// A project file with these settings in `t`'s folder proj/, as the window opens it.
WindowProject opened(const TempFolder& t, const ProjectSettings& s, platform::Disk& disk) {
  const std::string path = t.write("proj/tarseldoc.toml", project::renderProjectFile(s));
  return WindowProject::load(disk, path);
}

TEST(WindowProject, ChangesFromTheWindowKeepWhatWasNotTouched) {
  TempFolder t;
  platform::RealDisk disk;
  t.write("proj/about.txt", "About\n");
  ProjectSettings saved;
  saved.main = "src\\main.c";
  saved.description.file = "about.txt";
  saved.output = "site";
  const WindowProject project = opened(t, saved, disk);
  const std::string path = t / "proj/tarseldoc.toml";
  const model::DocumentationSettings before = project.shown();

  EXPECT_TRUE(project.settingsFor(before, project.values(), path) == saved);

  model::DocumentationSettings after = before;
  after.headline = "New head";
  after.team = {"Cy"};
  after.umlImageFile = t / "proj/design/c.png";
  after.mainFile = t / "proj/other.c";
  after.exportStrings = false;
  after.search = true;
  ProjectSettings expected = saved;
  expected.headline = "New head";
  expected.team.lines = {"Cy"};
  expected.umlImage = "design/c.png";
  expected.main = "other.c";
  expected.pages[7] = false;
  expected.search = true;
  const ProjectSettings changed = project.settingsFor(after, project.values(), path);
  EXPECT_TRUE(changed == expected) << project::renderProjectFile(changed);
}

// A text typed in replaces the file that held it; the picture taken away leaves no key, so that
// the file read back shows the window's default again.
TEST(WindowProject, ATypedTextReplacesItsFileAndNoPictureLeavesNoKey) {
  TempFolder t;
  platform::RealDisk disk;
  t.write("proj/about.txt", "About\n");
  ProjectSettings withImage;
  withImage.main = "main.c";
  withImage.description.file = "about.txt";
  withImage.umlImage = "x.png";
  const WindowProject project = opened(t, withImage, disk);
  model::DocumentationSettings after = project.shown();
  EXPECT_EQ(after.projectDescription, std::vector<std::string>{"About"});
  after.projectDescription = {"Typed in"};
  after.umlImageFile = model::DocumentationSettings().umlImageFile;
  const ProjectSettings changed =
      project.settingsFor(after, project.values(), t / "proj/tarseldoc.toml");
  EXPECT_FALSE(changed.description.file);
  EXPECT_EQ(changed.description.lines, std::vector<std::string>{"Typed in"});
  EXPECT_FALSE(changed.umlImage);
}

// Texts the window holds as Windows-1252 bytes are written as the characters they stand for.
TEST(WindowProject, TextsAreWrittenAsTheWindowShowsThem) {
  TempFolder t;
  platform::RealDisk disk;
  ProjectSettings s;
  s.main = "main.c";
  const WindowProject project = opened(t, s, disk);
  model::DocumentationSettings after = project.shown();
  after.headline = "Caf\xE9";
  after.team = {"Ren\xE9", "Zo\xC3\xAB"};
  const ProjectSettings changed =
      project.settingsFor(after, project.values(), t / "proj/tarseldoc.toml");
  EXPECT_EQ(changed.headline, "Caf\xC3\xA9");
  EXPECT_EQ(changed.team.lines, (std::vector<std::string>{"Ren\xC3\xA9", "Zo\xC3\xAB"}));
}

}  // namespace
}  // namespace tarsel::window
