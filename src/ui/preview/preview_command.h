// Project ▸ "Preview in browser": starts the live preview for the window's settings, opens the
// browser on it, and passes every edit in the window on to it.
#pragma once

#include <QObject>
#include <memory>

#include "ui/preview/window_preview.h"
#include "ui/window_extension.h"

class QAction;

namespace tarsel::ui {

class PreviewCommand : public QObject, public WindowExtension {
  Q_OBJECT

 public:
  explicit PreviewCommand(WindowParts& parts);
  ~PreviewCommand() override;

  // The live preview, once the command started it.
  const WindowPreview* preview() const { return preview_.get(); }

 public slots:
  void previewInBrowser();

 private:
  WindowPreview::Snapshot snapshot() const;
  void edited(const QString& what);

  QWidget& window_;
  WindowDialogs& dialogs_;
  const ProjectDocument& document_;
  const std::vector<std::unique_ptr<WindowExtension>>& extensions_;
  QAction* action_ = nullptr;
  std::unique_ptr<WindowPreview> preview_;  // while the preview runs; it ends with the window
};

}  // namespace tarsel::ui
