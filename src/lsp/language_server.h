// `tarseldoc lsp`: the language server over a pair of streams, standard input and output in the
// program, string streams in tests.
#pragma once

#include <iosfwd>

#include "platform/disk.h"

namespace tarsel::lsp {

// Answers the editor until it says exit or the input ends; returns the exit code. Problems that
// end the conversation are written to `log`.
int serve(std::istream& in, std::ostream& out, std::ostream& log, platform::Disk& disk);

}  // namespace tarsel::lsp
