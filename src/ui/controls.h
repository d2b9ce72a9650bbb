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

}  // namespace tarsel::ui
