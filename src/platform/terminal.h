// Whether a person watches: progress is shown on a terminal only, so that scripts and pipes see
// exactly the bytes they always saw.
#pragma once

namespace tarsel::platform {

bool standardErrorIsTerminal();
// Whether standard output goes to a terminal too (then a report and the progress share it).
bool standardOutputIsTerminal();

}  // namespace tarsel::platform
