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
  add(edit, show);
  connect(edit, &QLineEdit::textChanged, this, [this, &field](const QString& text) {
    field = bytesFor(text, field);
    changed();
  });
}

void SettingsBinding::bind(QPlainTextEdit* memo, std::vector<std::string>& field) {
  const auto show = [memo, &field] { memo->setPlainText(memoTextOf(field)); };
  add(memo, show);
  connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, &field] {
    field = linesOf(memo->toPlainText());
    changed();
  });
}

void SettingsBinding::bind(QCheckBox* box, bool& field) {
  const auto show = [box, &field] { box->setChecked(field); };
  add(box, show);
  connect(box, &QCheckBox::toggled, this, [this, &field](bool on) {
    field = on;
    changed();
  });
}

void SettingsBinding::bindKeys(QWidget& window, project::ProjectSettings& values) {
  for (const project::Setting& row : project::settingTable()) {
    if (row.control.empty()) continue;
    const QString name = QString::fromLatin1(row.control.data(), qsizetype(row.control.size()));
    // A check box for a key that is true or false: the only pair a key without a field of the
    // window's settings has so far.
    auto* box = window.findChild<QCheckBox*>(name);
    if (!box || keyed_.contains(box) || !std::holds_alternative<project::FieldOf<bool>>(row.field))
      continue;
    keyed_.insert(box);
    bool& field = project::fieldOf<bool>(row, values);
    if (!bound_.contains(box)) {
      bind(box, field);
      continue;
    }
    // Bound by its tab to a field of the window's settings: the key follows the box too, so that
    // the file is saved from the keys alike for every box, whichever field the window reads.
    field = box->isChecked();
    connect(box, &QCheckBox::toggled, this, [this, &field](bool on) {
      field = on;
      changed();
    });
  }
}

void SettingsBinding::add(QObject* control, std::function<void()> show) {
  bound_.insert(control);
  show();
  shows_.push_back(std::move(show));
}

void SettingsBinding::showAll() {
  showing_ = true;
  for (const auto& show : shows_) show();
  showing_ = false;
}

void SettingsBinding::changed() {
  if (!showing_) emit edited();
}

}  // namespace tarsel::ui
