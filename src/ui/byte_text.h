// How the window shows the byte texts of the core and hands typed texts back to it. The scripts
// were written in Windows-1252, newer ones in UTF-8: a text is shown as UTF-8 when it is valid
// UTF-8 and as Windows-1252 otherwise; whatever the user types is stored as UTF-8.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace tarsel::ui {

// Every byte has a character, so that any text can be shown. The five bytes that Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, as Windows itself decodes them.
QString fromWindows1252(std::string_view bytes);

// The text as the window shows it.
QString showBytes(std::string_view bytes);

// The bytes for a text the user has in a control that showed `original`: the original bytes when
// the text reads the same as before, so that an untouched or restored text keeps its code page;
// otherwise the typed text in UTF-8.
std::string bytesFor(const QString& shown, std::string_view original);

// The lines of a memo as typed, one entry per line; a line break at the very end starts no
// further line, so an empty memo gives no lines.
std::vector<std::string> linesOf(const QString& memoText);
QString memoTextOf(const std::vector<std::string>& lines);

}  // namespace tarsel::ui
