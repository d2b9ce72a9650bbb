// How the bytes of file names reach a picture: as UTF-8 text, and as links that a browser reads
// exactly as the page's file name.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace tarsel::graph {

// Names reach a picture as platform::toUtf8 gives them, as in every other output.
using platform::toUtf8;

// Every byte but ASCII letters, digits and "-._~" as %XX: a relative link with no "&", "#", blank
// or colon left to misread, whatever the page's name holds.
std::string percentEncode(std::string_view bytes);
// The same for a page in the site's folders: each '/' kept between the names.
std::string percentEncodePath(std::string_view path);

}  // namespace tarsel::graph
