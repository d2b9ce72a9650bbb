/*
 * Assembles the instructions from a fixed list of lines, taking the home page address from the
 * header's constant, and returns them as one plain string.
 */
#include "ui/instructions_text.h"

#include <QStringList>

namespace tarsel::ui {

QString instructionsText() {
  // An empty QString() entry becomes a blank line. Sentences are split across entries by hand, so
  // rewording one may mean moving its break.
  const QStringList lines = {
      QStringLiteral("Welcome to Tarsel Documentation"),
      QStringLiteral("==========================="),
      QStringLiteral("Version 0.8"),
      QString::fromUtf8(kHomePage),
      QString(),
      QStringLiteral("Instructions"),
      QStringLiteral("------------------"),
      QStringLiteral("- All items (Functions, actions, panels,...) must be commented in the first"),
      QStringLiteral("line of their declaration."),
      QString(),
      QStringLiteral("Examples:"),
      QStringLiteral("function testfunc() { //Comment"),
      QStringLiteral("action testaction() { //Comment"),
      QStringLiteral("BMAP* testbmp = { //Comment"),
      QStringLiteral("..."),
      QString(),
      QStringLiteral(
          "- Page descriptions have to be placed on the beginning of each file and have"),
      QStringLiteral(
          "to start with \"//\". Whenever a line does not start with \"//\" the page title will"),
      QStringLiteral("be seen as done."),
  };
  // The break goes only between entries, so the text ends without one.
  return lines.join(u'\n');
}

}  // namespace tarsel::ui
