/*
 * Ties edit controls to settings fields in both directions. Each bind() stores a function that
 * shows the field and connects the control's change signal to a handler that writes the field and
 * calls changed(). bindKeys() finds controls by the names in the setting table and hands them to
 * the matching bind(). The stored functions hold plain pointers and references, so controls and
 * fields must still exist whenever showAll() runs.
 */
#include "ui/settings_binding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "project/setting_table.h"
#include "ui/byte_text.h"

namespace tarsel::ui {

void SettingsBinding::bind(QLineEdit* edit, std::string& field) {
  const auto show = [edit, &field] {
    edit->setText(showBytes(field));
    edit->setCursorPosition(0);  // a text longer than the box shows its beginning
  };
  // The first showing comes before connect(), so that filling the control neither writes the field
  // nor reports an edit. The other two overloads keep this order.
  add(show);
  connect(edit, &QLineEdit::textChanged, this, [this, &field](const QString& text) {
    field = bytesFor(text, field);
    changed();
  });
}

void SettingsBinding::bind(QPlainTextEdit* memo, std::vector<std::string>& field) {
  const auto show = [memo, &field] { memo->setPlainText(memoTextOf(field)); };
  add(show);
  connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, &field] {
    field = linesOf(memo->toPlainText());
    changed();
  });
}

void SettingsBinding::bind(QCheckBox* box, bool& field) {
  const auto show = [box, &field] { box->setChecked(field); };
  add(show);
  connect(box, &QCheckBox::toggled, this, [this, &field](bool on) {
    field = on;
    changed();
  });
}

void SettingsBinding::bindKeys(QWidget& window, model::DocumentationSettings& shown,
                               project::ProjectSettings& values) {
  using D = model::DocumentationSettings;
  for (const project::Setting& row : project::settingTable()) {
    if (row.control.empty()) continue;
    const QString name = QString::fromLatin1(row.control.data(), qsizetype(row.control.size()));
    auto* control = window.findChild<QWidget*>(name);
    // Skipping known controls makes repeated calls harmless; a second connection would handle and
    // report each edit twice.
    if (!control || keyed_.contains(control)) continue;
    keyed_.insert(control);
    // A key the scan or the export reads shows the window's settings; the others the file's own
    // values (true or false, the only kind such a key has so far).
    if (const auto* on = std::get_if<bool D::*>(&row.taken)) {
      // `on` points to a member, so this binds the field inside the caller's `shown` itself, not a
      // copy.
      if (auto* box = qobject_cast<QCheckBox*>(control)) bind(box, shown.*(*on));
    } else if (const auto* text = std::get_if<std::string D::*>(&row.taken)) {
      if (auto* edit = qobject_cast<QLineEdit*>(control)) bind(edit, shown.*(*text));
    } else if (const auto* lines = std::get_if<std::vector<std::string> D::*>(&row.taken)) {
      if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) bind(memo, shown.*(*lines));
    } else if (std::holds_alternative<project::FieldOf<bool>>(row.field)) {
      if (auto* box = qobject_cast<QCheckBox*>(control))
        bind(box, project::fieldOf<bool>(row, values));
    }
  }
}

void SettingsBinding::add(std::function<void()> show) {
  show();
  shows_.push_back(std::move(show));
}

void SettingsBinding::showAll() {
  // Setting a control to something new fires its handler, which still writes the field; the flag
  // just holds back edited().
  showing_ = true;
  for (const auto& show : shows_) show();
  showing_ = false;
}

void SettingsBinding::changed() {
  if (!showing_) emit edited();
}

}  // namespace tarsel::ui
