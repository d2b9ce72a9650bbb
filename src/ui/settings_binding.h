// Keeps each control equal to the settings field it shows: an edit sets the field at once, and
// showAll() puts the fields back into their controls, as after a project was opened.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/settings.h"
#include "project/project_settings.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tarsel::ui {

class SettingsBinding : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The control shows the field now and sets it on every edit; the field must outlive both.
  void bind(QLineEdit* edit, std::string& field);
  void bind(QPlainTextEdit* memo, std::vector<std::string>& field);
  void bind(QCheckBox* box, bool& field);
  // Every control in `window` that the setting table names for a key is bound to that key's
  // field: the window's settings (`shown`) for a key the scan or the export reads, the file's
  // `values` for the others. A control added for a key is loaded, saved and marked as changed
  // like every other, with no code of its own. Call again after controls were added.
  void bindKeys(QWidget& window, model::DocumentationSettings& shown,
                project::ProjectSettings& values);
  // Shows every field in its control; the edits this makes are not reported.
  void showAll();

 signals:
  // The user changed a bound control (not showAll()).
  void edited();

 private:
  void changed();

  // Shows a bound field in its control now, and again in showAll().
  void add(std::function<void()> show);

  std::vector<std::function<void()>> shows_;
  std::unordered_set<const QObject*> keyed_;  // the controls bindKeys() has bound
  bool showing_ = false;
};

}  // namespace tarsel::ui
