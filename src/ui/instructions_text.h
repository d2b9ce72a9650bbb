// The fixed texts of the "Export" tab: the instructions and the two web addresses.
#pragma once

#include <QString>

namespace tarsel::ui {

// The program's own home page, named in the instructions.
inline constexpr char kHomePage[] = "https://tarseldoc.org/";
// A public site that offers free HTML page templates, opened by the link on the "Export" tab.
inline constexpr char kTemplatesSite[] = "https://html5up.net/";

// The instructions shown in the rich-text box, one line per entry, joined with line breaks.
QString instructionsText();

}  // namespace tarsel::ui
