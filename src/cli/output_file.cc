#include "cli/output_file.h"

namespace tarsel::cli {

OutputFile::Buffer::Buffer(platform::FileWriter& writer) : writer_(writer) {
  room_.resize(64 * 1024);
  setp(room_.data(), room_.data() + room_.size());
}

void OutputFile::Buffer::hand() {
  if (pptr() == pbase()) return;
  writer_.write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
  setp(room_.data(), room_.data() + room_.size());
}

OutputFile::Buffer::int_type OutputFile::Buffer::overflow(int_type c) {
  hand();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize OutputFile::Buffer::xsputn(const char* s, std::streamsize n) {
  // A large piece goes on as it is, past the room.
  if (n > epptr() - pptr()) {
    hand();
    if (static_cast<std::size_t>(n) >= room_.size()) {
      writer_.write(std::string_view(s, static_cast<std::size_t>(n)));
      return n;
    }
  }
  return std::streambuf::xsputn(s, n);
}

int OutputFile::Buffer::sync() {
  hand();
  return 0;
}

OutputFile::OutputFile(platform::Disk& disk, std::string_view path)
    : writer_(disk.startFile(path)), buffer_(*writer_), stream_(&buffer_) {
  // What the disk throws comes out of the stream as it was thrown.
  stream_.exceptions(std::ios::badbit);
}

void OutputFile::finish() {
  stream_.flush();
  writer_->finish();
}

}  // namespace tarsel::cli
