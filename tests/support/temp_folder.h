// A folder of its own for one test, removed with everything in it when the test ends.
#pragma once

#include <string>
#include <string_view>

namespace tarsel::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, with a trailing slash.
  const std::string& path() const { return path_; }
  // The path of `relative` inside the folder.
  std::string operator/(std::string_view relative) const { return path_ + std::string(relative); }
  // Writes a file (its folders made as needed) and returns its path.
  std::string write(std::string_view relative, std::string_view bytes) const;
  std::string makeFolder(std::string_view relative) const;

 private:
  std::string path_;
};

// The bytes of a file; fails the test when it cannot be read.
std::string readFile(const std::string& path);
bool exists(const std::string& path);

}  // namespace tarsel::testing
