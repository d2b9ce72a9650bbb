// Small helpers for building the window's controls with their names.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QString>
#include <type_traits>
#include <utility>

#include "project/setting_table.h"

namespace tarsel::ui {

// A new control with its objectName, the name under which the window describes it.
template <class Control, class... Args>
Control* named(const char* name, Args&&... args) {
  auto* control = new Control(std::forward<Args>(args)...);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// The control of a setting, named as its row names it, a check box with the row's caption.
// SettingsBinding::bindKeys binds it to the setting's field.
template <class Control>
Control* controlFor(project::Key key) {
  const project::Setting& row = project::settingOf(key);
  auto* control = new Control;
  control->setObjectName(QString::fromLatin1(row.control.data(), qsizetype(row.control.size())));
  if constexpr (std::is_base_of_v<QCheckBox, Control>)
    control->setText(QString::fromLatin1(row.caption.data(), qsizetype(row.caption.size())));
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
