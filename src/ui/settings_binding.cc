#include "ui/settings_binding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/byte_text.h"

namespace tarsel::ui {

void SettingsBinding::bind(QLineEdit* edit, std::string& field) {
  const auto show = [edit, &field] {
    edit->setText(showBytes(field));
    edit->setCursorPosition(0);  // a text longer than the box shows its beginning
  };
  show();
  shows_.push_back(show);
  connect(edit, &QLineEdit::textChanged, this, [this, &field](const QString& text) {
    field = bytesFor(text, field);
    changed();
  });
}

void SettingsBinding::bind(QPlainTextEdit* memo, std::vector<std::string>& field) {
  const auto show = [memo, &field] { memo->setPlainText(memoTextOf(field)); };
  show();
  shows_.push_back(show);
  connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, &field] {
    field = linesOf(memo->toPlainText());
    changed();
  });
}

void SettingsBinding::bind(QCheckBox* box, bool& field) {
  const auto show = [box, &field] { box->setChecked(field); };
  show();
  shows_.push_back(show);
  connect(box, &QCheckBox::toggled, this, [this, &field](bool on) {
    field = on;
    changed();
  });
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
