// Showing a page in the user's web browser.
#pragma once

#include <string>

namespace tarsel::platform {

// Asks the desktop to open `url` in the browser (xdg-open; on Windows, the shell's choice for web
// addresses); returns at once. False when the opener could not be started.
bool openInBrowser(const std::string& url);

}  // namespace tarsel::platform
