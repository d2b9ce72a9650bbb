// Showing a page in the user's web browser.
#pragma once

#include <functional>
#include <string>

namespace tarsel::platform {

// Why the opener could not show the page ("xdg-open ended with exit status 3").
using BrowserFailed = std::function<void(const std::string& reason)>;

// Asks the desktop to open `url` in the browser (xdg-open; on Windows, the shell's choice for web
// addresses); returns at once. False when the opener could not be started. An opener that starts
// and then finds no browser to start says so only when it ends: `failed` is then called, on a
// thread of its own. (The Windows shell answers before this returns: false then.)
bool openInBrowser(const std::string& url, BrowserFailed failed = {});

}  // namespace tarsel::platform
