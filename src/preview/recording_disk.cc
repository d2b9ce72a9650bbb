/*
 * Passes disk calls on to another disk and keeps each question about an input together with a
 * short text form of its answer. Recording methods call inner_ first and then note(), which drops
 * ignored folders and repeated questions. takeQuestions() hands the list over, and
 * Question::askAgain() later builds the same text from the disk's current state, so a plain string
 * comparison shows whether an input changed.
 */
#include "preview/recording_disk.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include "platform/path.h"

namespace tarsel::preview {

namespace fs = std::filesystem;

namespace {

std::string readAnswer(platform::Disk& disk, std::string_view path, std::size_t limit) {
  try {
    return digestOf(disk.readStart(path, limit));
  } catch (const platform::FileError& e) {
    // A digest starts with a digit, so the "!" keeps a failed read from ever equaling a successful
    // one. A file that appears, vanishes or fails for another reason thus gives a different
    // answer.
    return "!" + e.reason();
  }
}

std::string yesNo(bool answer) {
  return answer ? "1" : "0";
}

}  // namespace

std::string digestOf(std::string_view bytes) {
  // std::hash need only be stable within one run of the program, so these digests must not be
  // stored and compared with those of another run.
  return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string_view>{}(bytes));
}

std::string treeDigest(std::string_view folder) {
  std::error_code ec;
  const fs::path root(platform::toDiskPath(folder));
  // A missing folder gives an empty text, while an existing empty one gives "tree 0:" and a hash,
  // so the two differ.
  if (!fs::is_directory(root, ec)) return {};
  std::vector<std::string> lines;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // symlink_status() does not follow links, so a symbolic link is neither folder nor regular
    // file here and stays out of the digest.
    const fs::file_status status = it->symlink_status(ec);
    const std::string relative = it->path().lexically_relative(root).generic_string();
    if (fs::is_directory(status)) {
      lines.push_back(relative + "/");
    } else if (fs::is_regular_file(status)) {
      platform::RealDisk disk;
      lines.push_back(relative + " " +
                      readAnswer(disk, it->path().string(), platform::Disk::kWholeFile));
    }
  }
  // Directory iteration has no fixed order; without the sort an unchanged tree could give another
  // digest.
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return "tree " + digestOf(all);
}

std::string absolutePath(std::string_view path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(fs::path(platform::toDiskPath(path)), ec);
  return absolute.lexically_normal().generic_string();
}

// Each case must build its text just as the recording method for that kind does, or unchanged
// inputs would look changed.
std::string Question::askAgain(platform::Disk& disk) const {
  switch (kind) {
    case Kind::IsFile:
      return yesNo(disk.isFile(path));
    case Kind::IsFolder:
      return yesNo(disk.isFolder(path));
    case Kind::Read:
      return readAnswer(disk, path, limit);
    case Kind::Exists:
      return yesNo(disk.fileIdentity(path).has_value());
    case Kind::Canonical:
      return disk.canonicalFolder(path);
    case Kind::Tree:
      return treeDigest(path);
  }
  return {};
}

RecordingDisk::RecordingDisk(platform::Disk& inner, std::vector<std::string> ignored)
    : inner_(inner) {
  for (const std::string& folder : ignored) {
    std::string absolute = absolutePath(folder);
    // The closing slash makes the prefix test in ignored() stop at whole names: "/w/site/" covers
    // "/w/site/a.html" but not "/w/site-old/a.html". ignored() adds one to the path as well, so
    // the folder itself matches too.
    if (absolute.empty() || absolute.back() != '/') absolute += '/';
    ignored_.push_back(std::move(absolute));
  }
}

bool RecordingDisk::ignored(std::string_view path) const {
  const std::string absolute = absolutePath(path) + "/";
  return std::any_of(ignored_.begin(), ignored_.end(), [&](const std::string& folder) {
    return absolute.compare(0, folder.size(), folder) == 0;
  });
}

void RecordingDisk::note(Question::Kind kind, std::string_view path, std::size_t limit,
                         std::string answer) {
  if (ignored(path)) return;
  // The limit is part of the key because reads of the same path with different limits can have
  // different answers. The path comes last, so spaces in it cannot blur the fields.
  std::string key = std::to_string(static_cast<int>(kind)) + " " + std::to_string(limit) + " ";
  key += path;
  if (!asked_.insert(std::move(key)).second) return;  // the first answer is the one to compare
  questions_.push_back({kind, std::string(path), limit, std::move(answer)});
}

bool RecordingDisk::isFile(std::string_view path) {
  const bool answer = inner_.isFile(path);
  note(Question::Kind::IsFile, path, 0, yesNo(answer));
  return answer;
}

bool RecordingDisk::isFolder(std::string_view path) {
  const bool answer = inner_.isFolder(path);
  note(Question::Kind::IsFolder, path, 0, yesNo(answer));
  return answer;
}

std::string RecordingDisk::readStart(std::string_view path, std::size_t limit) {
  try {
    std::string bytes = inner_.readStart(path, limit);
    // The digest is taken from the very bytes the caller gets, so a change made right after the
    // read still shows up later.
    note(Question::Kind::Read, path, limit, digestOf(bytes));
    return bytes;
  } catch (const platform::FileError& e) {
    note(Question::Kind::Read, path, limit, "!" + e.reason());
    throw;
  }
}

// Writes are passed on without a note, as they are output and not something the export depends on.
void RecordingDisk::writePieces(std::string_view path, std::span<const std::string_view> pieces) {
  inner_.writePieces(path, pieces);
}

bool RecordingDisk::copyFile(std::string_view from, std::string_view to) {
  const bool copied = inner_.copyFile(from, to);
  // The copy returns no bytes, so the source is read once more for its digest. Only `from` is
  // noted, whether or not `copied` is true.
  note(Question::Kind::Read, from, kWholeFile, readAnswer(inner_, from, kWholeFile));
  return copied;
}

bool RecordingDisk::copyFolder(std::string_view from, std::string_view intoFolder) {
  const bool copied = inner_.copyFolder(from, intoFolder);
  note(Question::Kind::Tree, from, 0, treeDigest(from));
  return copied;
}

void RecordingDisk::makeFolders(std::string_view path) {
  inner_.makeFolders(path);
}

void RecordingDisk::forgetListings() {
  inner_.forgetListings();
}

std::optional<std::string> RecordingDisk::fileIdentity(std::string_view path) {
  std::optional<std::string> identity = inner_.fileIdentity(path);
  note(Question::Kind::Exists, path, 0, yesNo(identity.has_value()));
  return identity;
}

std::optional<platform::FileStamp> RecordingDisk::fileStamp(std::string_view path) {
  std::optional<platform::FileStamp> stamp = inner_.fileStamp(path);
  // Noted as Exists, so only the file's appearing or vanishing changes this answer, not a new
  // stamp.
  note(Question::Kind::Exists, path, 0, yesNo(stamp.has_value()));
  return stamp;
}

std::string RecordingDisk::canonicalFolder(std::string_view path) {
  std::string folder = inner_.canonicalFolder(path);
  note(Question::Kind::Canonical, path, 0, folder);
  return folder;
}

std::vector<Question> RecordingDisk::takeQuestions() {
  asked_.clear();
  // exchange() leaves an empty list, and with asked_ cleared too the next questions are recorded
  // afresh.
  return std::exchange(questions_, {});
}

}  // namespace tarsel::preview
