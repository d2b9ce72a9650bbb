/*
 * Gives a test a fresh folder under the system's temporary directory and deletes it with its
 * contents on destruction. The constructor sets path_ only after the folder has been made, and the
 * other members build their paths on it.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#ifdef _WIN32
#include <process.h>

#include <random>
#endif

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tarsel::testing {

TempFolder::TempFolder() {
#ifdef _WIN32
  // No mkdtemp there: a new name until one can be made that was not there yet.
  static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::_getpid()));
  // create_directory returns false for a folder already there, so a taken name leads to another
  // try, up to 101 in all.
  for (int attempt = 0;; ++attempt) {
    const fs::path folder =
        fs::temp_directory_path() / ("tarsel-test-" + std::to_string(random() % 1000000000));
    if (fs::create_directory(folder)) {
      path_ = folder.string() + "/";
      return;
    }
    if (attempt == 100) throw std::runtime_error("cannot make a temp folder");
  }
#else
  // mkdtemp replaces the XXXXXX in this string's own buffer, so afterwards it holds the real name.
  std::string pattern = (fs::temp_directory_path() / "tarsel-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
  path_ = pattern + "/";
#endif
}

TempFolder::~TempFolder() {
  // Filesystem errors land here, since an exception leaving a destructor would end the program.
  std::error_code ec;
  // Give back write permission that a test may have taken away, so everything can go.
  for (auto it = fs::recursive_directory_iterator(
           path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Links are left out because permissions follows them and could change a folder elsewhere.
    // Each folder is opened up before the walk steps into it.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // The walk visits only what lies below the folder, not the folder itself.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

// Replaces a file already there; binary mode keeps "\r\n" as given.
std::string TempFolder::write(std::string_view relative, std::string_view bytes) const {
  const fs::path file = fs::path(path_) / std::string(relative);
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.string();
}

std::string TempFolder::makeFolder(std::string_view relative) const {
  const fs::path folder = fs::path(path_) / std::string(relative);
  fs::create_directories(folder);
  return folder.string();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // EXPECT lets the test go on after recording the failure, here with an empty string.
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool exists(const std::string& path) {
  std::error_code ec;
  // Looks at a link itself, so one whose target is gone still exists.
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace tarsel::testing
