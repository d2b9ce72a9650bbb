/*
 * Asks isatty about the standard descriptors; an error counts as no terminal.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace tarsel::platform {

bool standardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

bool standardOutputIsTerminal() {
  return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace tarsel::platform
