// Names for the files written beside a file before they replace it.
#pragma once

namespace tarsel::platform {

// A number that no other call in this process returns. The window's export and its preview
// thread replace files at the same time, so the count is shared and must not be lost between them.
unsigned long long nextTempNumber();

}  // namespace tarsel::platform
