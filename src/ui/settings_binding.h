// Keeps each control equal to the settings field it shows: an edit sets the field at once, and
// showAll() puts the fields back into their controls, as after a project was opened.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace tarsel::ui {

class SettingsBinding : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The control shows the field now and sets it on every edit; the field must outlive both.
  void bind(QLineEdit* edit, std::string& field);
  void bind(QPlainTextEdit* memo, std::vector<std::string>& field);
  void bind(QCheckBox* box, bool& field);
  // Shows every field in its control; the edits this makes are not reported.
  void showAll();

 signals:
  // The user changed a bound control (not showAll()).
  void edited();

 private:
  void changed();

  std::vector<std::function<void()>> shows_;
  bool showing_ = false;
};

}  // namespace tarsel::ui
