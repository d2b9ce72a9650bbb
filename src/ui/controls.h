// Small helpers for building the window's controls with their names.
#pragma once

#include <QFontMetrics>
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
// instead of squeezing the box.
inline void roomFor(QWidget* box, int characters, int lines = 0) {
  const QFontMetrics metrics = box->fontMetrics();
  box->setMinimumWidth(metrics.averageCharWidth() * characters);
  if (lines > 0) box->setMinimumHeight(metrics.lineSpacing() * lines + 2 * metrics.height() / 3);
}

}  // namespace tarsel::ui
