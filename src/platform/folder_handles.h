// Names looked up from open folders. Include discovery looks at tens of thousands of paths that are
// one folder's path followed by a short name. When includes go round between folders, the folder's
// path grows to thousands of characters, and the system would walk every one of its components
// again for each name; from an open handle of the folder only the name is walked.
//
// Such a lookup must answer exactly as the whole path would. It does so only where that is sure,
// and otherwise answers nothing, so that the caller looks at the whole path as before:
// - the whole text is shorter than the system's limit on a path (a longer one fails as too long);
// - the name crosses no link on its way (links count towards the system's limit on the whole path)
//   and does not end in one;
// - the name is relative, holds no NUL, and ends in a name, not in "." or "..";
// - the folder's text ends in a slash, so that the whole path walks through that very folder, and
//   the folder was found as written (a name matched by case is looked up the slow way).
#pragma once

#include <sys/stat.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tarsel::platform {

class FolderHandles {
 public:
  FolderHandles() = default;
  FolderHandles(const FolderHandles&) = delete;
  FolderHandles& operator=(const FolderHandles&) = delete;
  ~FolderHandles();

  // What a lookup from the folder tells of the folder's text followed by the name's.
  struct Answer {
    enum Kind {
      Unknown,  // it cannot tell, whatever the reason: the caller looks at the whole path
      Found,    // `st` holds what stat(2) of the whole path gives
      Missing,  // the last name is not in the folder it leads to, which was found as written
    } kind = Unknown;
    int folder = -1;            // when Missing: that folder, open
    std::string_view lastName;  // and the name missing from it, as written
  };
  Answer statIn(std::string_view folder, std::string_view name, struct stat& st);
  // Lets go of every handle: a new scan may find other folders under the same texts.
  void clear();

 private:
  int handleOf(const std::string& folder);
  int keep(int fd);  // the handle kept for fd's folder; fd itself is kept or closed

  // Open folders by identity, so that one folder named by many texts is held once.
  std::map<std::pair<dev_t, ino_t>, int> open_;
  // Folder texts, as given, with the handle of the folder each names.
  std::unordered_map<std::string, int> byText_;
  std::string text_;  // room for the folder texts built, used again
  // The folder asked in last: discovery asks for all the directives of a file in a row.
  std::string lastFolder_;
  int lastHandle_ = -1;
  bool usable_ = true;  // false once the system turned the lookup down
};

}  // namespace tarsel::platform
