// Whether a person watches: progress is shown on a terminal only, so that scripts and pipes see
// exactly the bytes they always saw.
#pragma once

namespace tarsel::platform {

bool standardErrorIsTerminal();

}  // namespace tarsel::platform
