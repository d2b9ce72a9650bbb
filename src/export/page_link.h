// How a page of the site is named in a link to it. Page names are file names (a script's name
// with ".html" after it), and a script may be named with anything its disk allows: a blank, '#',
// '%', '?', '"', '&', a byte past ASCII in the code page it was written in.
#pragma once

#include <string>
#include <string_view>

namespace tarsel::site {

// The page's link: its name's bytes as they are on the disk ('\' is the folder separator there,
// written '/'), with RFC 3986's unreserved characters and '/' kept and every other byte written
// as %XX. A byte past ASCII is encoded as it is, never recoded: a name whose 0xE9 is "é" in
// Windows-1252 links to "%E9", the byte its page is saved under. What is left holds nothing that
// markup or a JavaScript string reads ('&', '<', '>', '"', '\'' and '\\' are all encoded), so
// the link goes into an attribute between double quotes, or into the search's index, as it is.
// The search's pages, its index and the links in comments all link pages with it.
std::string pageLink(std::string_view name);
// The same, appended to `out`.
void appendPageLink(std::string& out, std::string_view name);
// True when pageLink gives the name back as it is.
bool plainInPageLinks(std::string_view name);

// The link the default pages write: the name as it is but for '#', '%', '?' and '"', which no
// link can hold as they are on any system (a fragment, an escape, a query, the attribute's end),
// written as %XX. Bytes past ASCII stay raw, as the default pages always wrote them: a browser
// on Windows reads them in the page's code page and finds the file by them.
std::string defaultPageLink(std::string_view name);

}  // namespace tarsel::site
