// The file a command writes its report into with -o FILE, as a stream written as it goes: each
// piece goes to the disk as it is made (platform::FileWriter), and the file is put in place only
// when the report is whole.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace tarsel::cli {

class OutputFile {
 public:
  // Throws platform::FileError when the file cannot be started.
  OutputFile(platform::Disk& disk, std::string_view path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // A failure to write comes out of the stream as platform::FileError.
  std::ostream& stream() { return stream_; }
  // Puts the file in place; throws platform::FileError. Without it, the file stays as it was.
  void finish();

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(platform::FileWriter& writer);

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    void hand();
    platform::FileWriter& writer_;
    std::string room_;
  };

  std::unique_ptr<platform::FileWriter> writer_;
  Buffer buffer_;
  std::ostream stream_;
};

}  // namespace tarsel::cli
