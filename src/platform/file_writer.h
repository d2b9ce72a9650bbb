// A file written a piece at a time, for output too large to be held whole (the JSON model of a
// big project): Disk::startFile gives one.
#pragma once

#include <string>
#include <string_view>

namespace tarsel::platform {

class Disk;

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Adds bytes after those written before; throws FileError.
  virtual void write(std::string_view piece) = 0;
  // Puts the file in place with everything written; throws FileError. A writer dropped before
  // this leaves whatever stood at the path as it was.
  virtual void finish() = 0;
};

// The writer that disks without one of their own give: it holds the pieces and hands them to
// Disk::writeFile at finish().
class GatheringFileWriter : public FileWriter {
 public:
  GatheringFileWriter(Disk& disk, std::string_view path) : disk_(disk), path_(path) {}
  void write(std::string_view piece) override { bytes_ += piece; }
  void finish() override;

 private:
  Disk& disk_;
  std::string path_;
  std::string bytes_;
};

}  // namespace tarsel::platform
