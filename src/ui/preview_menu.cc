// Project ▸ "Preview in browser": starts the live preview for the window's settings, opens the
// browser on it, and passes every edit in the window on to it.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "ui/byte_text.h"
#include "ui/main_window.h"

namespace tarsel::ui {

void TForm1::addPreviewCommand() {
  PreviewAction = new QAction(QStringLiteral("Preview in &browser"), ProjectMenu);
  PreviewAction->setObjectName(QStringLiteral("actionPreviewInBrowser"));
  connect(PreviewAction, &QAction::triggered, this, &TForm1::previewInBrowser);
  // Beside the exported site, the other way to look at the pages.
  const QList<QAction*> items = ProjectMenu->actions();
  const qsizetype site = items.indexOf(OpenSiteAction);
  ProjectMenu->insertAction(site >= 0 && site + 1 < items.size() ? items[site + 1] : nullptr,
                            PreviewAction);

  // Every text, check box and tree label: the fields they keep are already up to date when these
  // connections run, as they were made later.
  for (QLineEdit* edit : findChildren<QLineEdit*>())
    connect(edit, &QLineEdit::textChanged, this,
            [this, edit] { previewEdited(edit->objectName()); });
  for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>())
    connect(memo, &QPlainTextEdit::textChanged, this,
            [this, memo] { previewEdited(memo->objectName()); });
  for (QCheckBox* box : findChildren<QCheckBox*>())
    connect(box, &QCheckBox::toggled, this, [this, box] { previewEdited(box->objectName()); });
  connect(&treeModel_, &QAbstractItemModel::dataChanged, this,
          [this] { previewEdited(QStringLiteral("TreeView1")); });
}

WindowPreview::Snapshot TForm1::previewSnapshot() const {
  WindowPreview::Snapshot s{settings_, tree_.nodeCount(), {}};
  for (const std::uint32_t id : treeModel_.editedNodes())
    s.labels.emplace_back(id, std::string(tree_.text(tree_.nodeAt(id))));
  return s;
}

void TForm1::previewEdited(const QString& what) {
  if (preview_) preview_->update(previewSnapshot(), what.toStdString());
}

void TForm1::previewInBrowser() {
  if (!preview_) {
    auto preview = std::make_unique<WindowPreview>();
    if (auto problem = preview->start(previewSnapshot())) {
      dialogs_.showError(this, showBytes("The preview could not start: " + *problem));
      return;
    }
    preview_ = std::move(preview);
  }
  dialogs_.openWebPage(QUrl(QString::fromStdString(preview_->url())));
}

}  // namespace tarsel::ui
