// The words the source pages mark as keywords. They are the keyword groups of the scripts'
// grammar in editors/vscode/syntaxes/tarsel.tmLanguage.json; a test reads that grammar and fails
// when the two lists part, so that the editor and the site mark the same words.
#pragma once

#include <span>
#include <string_view>

namespace tarsel::sources {

// Sorted, so that a word is found by a binary search.
std::span<const std::string_view> keywords();
bool isKeyword(std::string_view word);

}  // namespace tarsel::sources
