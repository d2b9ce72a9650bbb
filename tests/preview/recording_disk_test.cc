#include "preview/recording_disk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tarsel::preview {
namespace {

// A real disk that notes which of its methods were called, and with which path.
class NotingDisk : public platform::RealDisk {
 public:
  std::vector<std::string> calls;

  bool isFile(std::string_view path) override {
    note("isFile", path);
    return RealDisk::isFile(path);
  }
  bool isFolder(std::string_view path) override {
    note("isFolder", path);
    return RealDisk::isFolder(path);
  }
  std::string readStart(std::string_view path, std::size_t limit) override {
    note("readStart", path);
    return RealDisk::readStart(path, limit);
  }
  void writePieces(std::string_view path, std::span<const std::string_view> pieces) override {
    note("writePieces", path);
    RealDisk::writePieces(path, pieces);
  }
  bool copyFile(std::string_view from, std::string_view to) override {
    note("copyFile", from);
    return RealDisk::copyFile(from, to);
  }
  bool copyFolder(std::string_view from, std::string_view intoFolder) override {
    note("copyFolder", from);
    return RealDisk::copyFolder(from, intoFolder);
  }
  void makeFolders(std::string_view path) override {
    note("makeFolders", path);
    RealDisk::makeFolders(path);
  }
  void forgetListings() override {
    note("forgetListings", "");
    RealDisk::forgetListings();
  }
  std::optional<std::string> fileIdentity(std::string_view path) override {
    note("fileIdentity", path);
    return RealDisk::fileIdentity(path);
  }
  std::optional<platform::FileStamp> fileStamp(std::string_view path) override {
    note("fileStamp", path);
    return RealDisk::fileStamp(path);
  }
  void willAskIn(std::string_view folder) override {
    note("willAskIn", folder);
    RealDisk::willAskIn(folder);
  }
  std::string canonicalFolder(std::string_view path) override {
    note("canonicalFolder", path);
    return RealDisk::canonicalFolder(path);
  }

 private:
  void note(std::string_view method, std::string_view path) {
    calls.push_back(std::string(method) + " " + std::string(path));
  }
};

// Every question reaches the disk that the recording disk stands in front of: a method left to
// Disk's default answers from what the base class can tell (a stamp without size or time, so that
// no file met again is ever taken as unchanged) instead of the real disk.
TEST(RecordingDisk, PassesEveryMethodOnToItsDisk) {
  testing::TempFolder t;
  const std::string file = t.write("game/main.c", "var a;\n");
  const std::string folder = t / "game";
  NotingDisk inner;
  RecordingDisk recording(inner, {t / "site"});
  struct Row {
    std::string call;  // as the inner disk notes it
    std::function<void()> ask;
  };
  const std::string_view piece = "x";
  const Row rows[] = {
      {"isFile " + file, [&] { recording.isFile(file); }},
      {"isFolder " + folder, [&] { recording.isFolder(folder); }},
      {"readStart " + file, [&] { recording.readStart(file, 3); }},
      {"writePieces " + (t / "site/a.html"),
       [&] {
         recording.writePieces(t / "site/a.html", {&piece, 1});
       }},
      {"copyFile " + file, [&] { recording.copyFile(file, t / "site/main.c"); }},
      {"copyFolder " + folder, [&] { recording.copyFolder(folder, t / "site"); }},
      {"makeFolders " + (t / "site/sub"), [&] { recording.makeFolders(t / "site/sub"); }},
      {"forgetListings ", [&] { recording.forgetListings(); }},
      {"fileIdentity " + file, [&] { recording.fileIdentity(file); }},
      {"fileStamp " + file, [&] { recording.fileStamp(file); }},
      {"willAskIn " + folder, [&] { recording.willAskIn(folder); }},
      {"canonicalFolder " + folder, [&] { recording.canonicalFolder(folder); }},
  };
  inner.makeFolders(t / "site");
  for (const Row& row : rows) {
    inner.calls.clear();
    row.ask();
    ASSERT_FALSE(inner.calls.empty()) << row.call;
    EXPECT_EQ(inner.calls.front(), row.call);
  }
}

// serve and --watch export through a recording disk: a file met again is reused only when its
// stamp tells that it is unchanged, so the stamp must come whole from the real disk.
TEST(RecordingDisk, AStampKeepsSizeAndTimeAndIsAQuestionAskedAgainLater) {
  testing::TempFolder t;
  const std::string file = t.write("main.c", "var a;\n");
  platform::RealDisk disk;
  RecordingDisk recording(disk, {});
  const std::optional<platform::FileStamp> stamp = recording.fileStamp(file);
  ASSERT_TRUE(stamp);
  EXPECT_TRUE(stamp->sameUnchanged(*disk.fileStamp(file)));
  const std::optional<platform::FileStamp> missing = recording.fileStamp(t / "gone.h");
  EXPECT_FALSE(missing);
  const std::vector<Question> questions = recording.takeQuestions();
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0].kind, Question::Kind::Exists);
  EXPECT_EQ(questions[0].answer, "1");
  EXPECT_EQ(questions[1].answer, "0");
  t.write("gone.h", "");
  EXPECT_EQ(questions[0].askAgain(disk), "1");
  EXPECT_EQ(questions[1].askAgain(disk), "1");
}

}  // namespace
}  // namespace tarsel::preview
