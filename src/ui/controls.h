// Small helpers for building the window's controls with their names.
#pragma once

#include <QPushButton>
#include <QString>
#include <utility>

namespace tarsel::ui {

// A new control with its objectName, the name under which the window describes it.
template <class Control, class... Args>
Control* named(const char* name, Args&&... args) {
  auto* control = new Control(std::forward<Args>(args)...);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// The small "..." button beside a path box: as wide as its text needs, no wider.
inline QPushButton* browseButton(const char* name) {
  auto* button = named<QPushButton>(name, QStringLiteral("..."));
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  button->setMaximumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  return button;
}

// Gives a text box room for at least this many average characters and, when `lines` is not 0,
// this many lines, in the control's own font, so that a large desktop font widens the window
// instead of squeezing the box. The request stays with the box, so that fitRooms() can measure it
// again when the font changes.
void roomFor(QWidget* box, int characters, int lines = 0);
void fitRooms(QWidget* window);

}  // namespace tarsel::ui
