#include "ui/preview/preview_command.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "ui/byte_text.h"
#include "ui/project_document.h"
#include "ui/project_menu.h"
#include "ui/window_dialogs.h"

namespace tarsel::ui {

PreviewCommand::PreviewCommand(WindowParts& parts)
    : QObject(&parts.window),
      window_(parts.window),
      dialogs_(parts.dialogs),
      document_(parts.document),
      extensions_(parts.extensions) {
  setObjectName(QStringLiteral("PreviewCommand"));
  QMenu* menu = parts.menu.menu();
  action_ = new QAction(QStringLiteral("Preview in &browser"), menu);
  action_->setObjectName(QStringLiteral("actionPreviewInBrowser"));
  connect(action_, &QAction::triggered, this, &PreviewCommand::previewInBrowser);
  // Beside the exported site, the other way to look at the pages.
  const QList<QAction*> items = menu->actions();
  const qsizetype site = items.indexOf(parts.menu.openSiteAction());
  menu->insertAction(site >= 0 && site + 1 < items.size() ? items[site + 1] : nullptr, action_);

  // Every text, check box and tree label: the fields they keep are already up to date when these
  // connections run, as they were made later.
  for (QLineEdit* edit : window_.findChildren<QLineEdit*>())
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { edited(edit->objectName()); });
  for (QPlainTextEdit* memo : window_.findChildren<QPlainTextEdit*>())
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { edited(memo->objectName()); });
  for (QCheckBox* box : window_.findChildren<QCheckBox*>())
    connect(box, &QCheckBox::toggled, this, [this, box] { edited(box->objectName()); });
  connect(&parts.document.treeModel(), &QAbstractItemModel::dataChanged, this,
          [this] { edited(QStringLiteral("TreeView1")); });
}

PreviewCommand::~PreviewCommand() = default;

WindowPreview::Snapshot PreviewCommand::snapshot() const {
  const model::ProjectTree& tree = document_.tree();
  WindowPreview::Snapshot s{
      document_.settings(), tree.nodeCount(), {}, {}, document_.project().wdlAnswer()};
  for (const model::ProjectNode node : document_.treeModel().editedNodes())
    s.labels.emplace_back(node, std::string(tree.text(node)));
  for (const auto& extension : extensions_)
    if (ExportAdditionMaker make = extension->exportAddition()) s.additions.push_back(make);
  return s;
}

void PreviewCommand::edited(const QString& what) {
  if (!preview_) return;
  // Called from the controls' signals: nothing may leave it into the event loop.
  try {
    preview_->update(snapshot(), what.toStdString());
  } catch (const std::exception& error) {
    dialogs_.showError(&window_,
                       showBytes(std::string("The preview missed an edit: ") + error.what()));
  }
}

void PreviewCommand::previewInBrowser() {
  bool started = false;
  if (!preview_) {
    std::optional<std::string> problem;
    auto preview = std::make_unique<WindowPreview>();
    try {
      // The preview's thread tells the window, on the window's own thread, when it stops.
      problem = preview->start(snapshot(), [this](const std::string& reason) {
        QMetaObject::invokeMethod(
            this, [this, reason] { dialogs_.showError(&window_, showBytes(reason)); },
            Qt::QueuedConnection);
      });
    } catch (const std::exception& error) {
      problem = error.what();
    }
    if (problem) {
      dialogs_.showError(&window_, showBytes("The preview could not start: " + *problem));
      return;
    }
    preview_ = std::move(preview);
    started = true;
  }
  const QString url = QString::fromStdString(preview_->url());
  dialogs_.openWebPage(QUrl(url));
  // Whether a browser opened cannot be known: the address is said once, where it can be copied.
  if (started)
    dialogs_.showAddress(&window_,
                         QStringLiteral("The preview runs at %1 until the window closes. "
                                        "If no browser opened, open this address in one.")
                             .arg(url),
                         url);
}

std::unique_ptr<WindowExtension> makePreviewCommand(WindowParts& parts) {
  return std::make_unique<PreviewCommand>(parts);
}

}  // namespace tarsel::ui
