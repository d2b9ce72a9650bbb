// Linked into tarseldoc.exe only. The C runtime on Windows turns every LF written to standard
// output into CR LF, and every CR LF read into LF; the command line's output must be the same
// bytes as on every other system, so the standard streams are switched to binary mode before
// main() runs.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

struct BinaryStandardStreams {
  BinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
  }
};

const BinaryStandardStreams binaryStandardStreams;

}  // namespace
