// How the bytes of file names reach a picture: as UTF-8 text, and as links that a browser reads
// exactly as the page's file name.
#pragma once

#include <string>
#include <string_view>

namespace tarsel::graph {

// Valid UTF-8 stays as it is; anything else is read as Windows-1252, the code page the scripts
// were written in (its five undefined bytes become the control characters of the same number).
std::string toUtf8(std::string_view bytes);

// Every byte but ASCII letters, digits and "-._~" as %XX: a relative link with no "&", "#", blank
// or colon left to misread, whatever the page's name holds.
std::string percentEncode(std::string_view bytes);

}  // namespace tarsel::graph
