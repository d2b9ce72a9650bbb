// What an export read or looked for, and whether the disk would answer the same today. An export
// run through a RecordingDisk leaves the list of its questions: every file it read, every path it
// tested (an include that was not found included), every folder it copied. Asked again later,
// the questions tell a real change from a touch, a swap file or a save of the same bytes.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/disk.h"

namespace tarsel::preview {

struct Question {
  enum class Kind {
    IsFile,     // isFile(path)
    IsFolder,   // isFolder(path)
    Read,       // readStart(path, limit): a digest of the bytes, or the reason it failed
    Exists,     // fileIdentity(path), as far as it says whether a regular file is there
    Canonical,  // canonicalFolder(path)
    Tree        // a folder copied whole: its names, kinds and bytes
  };
  Kind kind;
  std::string path;  // as the export gave it
  std::size_t limit = 0;
  std::string answer;

  // The answer the disk gives now.
  std::string askAgain(platform::Disk& disk) const;
};

// A Disk that passes everything on to `inner` and notes each question asked. Files written, and
// questions about paths inside the folders given as `ignored` (the export folder), are not noted.
class RecordingDisk : public platform::Disk {
 public:
  RecordingDisk(platform::Disk& inner, std::vector<std::string> ignored);

  bool isFile(std::string_view path) override;
  bool isFolder(std::string_view path) override;
  std::string readStart(std::string_view path, std::size_t limit) override;
  void writePieces(std::string_view path, std::span<const std::string_view> pieces) override;
  bool copyFile(std::string_view from, std::string_view to) override;
  bool copyFolder(std::string_view from, std::string_view intoFolder) override;
  void makeFolders(std::string_view path) override;
  void forgetListings() override;
  // Only a hint for the answers to come: passed on, not noted.
  void willAskIn(std::string_view folder) override { inner_.willAskIn(folder); }
  std::optional<std::string> fileIdentity(std::string_view path) override;
  // Noted as fileIdentity is: whether a regular file is there. Its size and time come from
  // `inner`, which lets a scan reuse a file met again unchanged.
  std::optional<platform::FileStamp> fileStamp(std::string_view path) override;
  std::string canonicalFolder(std::string_view path) override;

  // The questions asked so far, each once, in the order first asked.
  std::vector<Question> takeQuestions();

 private:
  bool ignored(std::string_view path) const;
  void note(Question::Kind kind, std::string_view path, std::size_t limit, std::string answer);

  platform::Disk& inner_;
  std::vector<std::string> ignored_;  // absolute, each ending in a slash
  std::vector<Question> questions_;
  std::unordered_set<std::string> asked_;
};

// A short text that changes when the bytes do.
std::string digestOf(std::string_view bytes);
// The digest of a folder tree as a copy of it would see it: its folders, regular files and
// their bytes; links are left out, as the copy leaves them out. Empty when it is no folder.
std::string treeDigest(std::string_view folder);
// The path as an absolute, normal disk path (backslashes become slashes).
std::string absolutePath(std::string_view path);

}  // namespace tarsel::preview
