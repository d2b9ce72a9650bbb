/*
 * Builds the export tab and runs the export from it. The constructor lays out the setting check
 * boxes from a table, the templates link and the instructions, then connects the two controls that
 * act at once. exportSite() gathers the document, its settings and the scan's results into a
 * context, adds search and source pages, and hands it to site::exportSite(); only a completed
 * export is reported back to the document. The link is a plain label, brought to life by
 * eventFilter().
 */
#include "ui/export_tab.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTextEdit>
#include <optional>

#include "export/export_site.h"
#include "search/site_search.h"
#include "sources/source_pages.h"
#include "ui/controls.h"
#include "ui/instructions_text.h"
#include "ui/work_progress.h"

namespace tarsel::ui {

ExportTab::ExportTab(WindowServices services, QObject* parent)
    : QObject(parent), services_(services), folderChooser_(services.dialogs, services.window) {
  tab_ = named<QWidget>("TabSheet4");
  auto* column = new QVBoxLayout(tab_);

  using project::Key;
  // Each setting with its cell in the options grid. PagesBitmaps and PagesShowBitmaps must stay in
  // the table: the loop sets their member pointers, which the connection below and
  // exportBitmapsClicked() use.
  const struct {
    Key key;
    int row;
    int gridColumn;
  } boxes[] = {
      {Key::PagesFunctions, 0, 0},
      {Key::PagesActions, 1, 0},
      {Key::PagesPanels, 2, 0},
      {Key::PagesVariables, 3, 0},
      {Key::PagesPageTitles, 4, 0},
      {Key::PagesTexts, 0, 1},
      {Key::PagesViews, 1, 1},
      {Key::PagesBitmaps, 2, 1},
      {Key::PagesShowBitmaps, 3, 1},
      {Key::PagesStrings, 4, 1},
      // Under the export button, where the tab has room without growing.
      {Key::SiteSearch, 1, 2},
      {Key::SiteCrossLinks, 2, 2},
      {Key::SiteAllFiles, 4, 2},
  };
  auto* options = new QGridLayout;
  options->setVerticalSpacing(0);
  for (const auto& b : boxes) {
    auto* box = controlFor<QCheckBox>(b.key);
    if (b.key == Key::PagesBitmaps) exportBitmapsBox_ = box;
    if (b.key != Key::PagesShowBitmaps) {
      options->addWidget(box, b.row, b.gridColumn);
      continue;
    }
    showBitmapsBox_ = box;
    // "Show bitmaps in documentation" belongs to "Export bitmaps": set in by the width of a box.
    const QStyle* style = box->style();
    auto* indented = new QHBoxLayout;
    indented->addSpacing(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                         style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box));
    indented->addWidget(box);
    // It may reach under the export button, which stands only in the first row.
    options->addLayout(indented, b.row, b.gridColumn, 1, 2);
  }
  exportButton_ = named<QPushButton>("Button4", QStringLiteral("Export as html"));
  options->addWidget(exportButton_, 0, 2, Qt::AlignTop | Qt::AlignRight);
  // The last column takes the spare width, which keeps the check boxes together and the button at
  // the right edge.
  options->setColumnStretch(2, 1);

  auto* templates = new QHBoxLayout;
  // "Source pages" on the line of the templates' link, where the tab has room without growing.
  templates->addWidget(controlFor<QCheckBox>(Key::SiteSources));
  templates->addStretch();
  templates->addWidget(new QLabel(QStringLiteral("Templates:")));
  templatesLink_ = named<QLabel>("Label31", QString::fromUtf8(kTemplatesSite));
  QFont bold = templatesLink_->font();
  bold.setBold(true);
  templatesLink_->setFont(bold);
  templatesLink_->setCursor(Qt::PointingHandCursor);
  // A label has no signals for the pointer entering or for a click on plain text, so its events
  // are watched.
  templatesLink_->installEventFilter(this);
  colourLink(Qt::blue);  // until the pointer is over it
  templates->addWidget(templatesLink_);

  instructionsGroup_ = named<QGroupBox>("GroupBox1", QStringLiteral(" Instructions "));
  instructionsText_ = named<QTextEdit>("RichEdit1");
  instructionsText_->setAcceptRichText(false);
  instructionsText_->setTabChangesFocus(true);
  instructionsText_->setPlainText(instructionsText());
  instructionsText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  roomFor(instructionsText_, 24, 5);
  auto* frame = new QVBoxLayout(instructionsGroup_);
  frame->addWidget(instructionsText_);

  column->addLayout(options);
  column->addLayout(templates);
  column->addWidget(instructionsGroup_, 1);

  // clicked and not toggled: only the user's click carries over to the other box, while a value
  // set by code leaves that one alone.
  connect(exportBitmapsBox_, &QCheckBox::clicked, this, &ExportTab::exportBitmapsClicked);
  connect(exportButton_, &QPushButton::clicked, this, &ExportTab::exportSite);
}

void ExportTab::exportSite() {
  const ProjectDocument& document = services_.document;
  try {
    // Built inside the try, so that a failure to find the template folder is reported like one of
    // the export itself.
    site::ExportContext ctx{
        document.tree(),   document.settings(), document.scanState().searchFolders,
        services_.prompts, services_.disk,      site::findTemplateFolder("", services_.disk)};
    ctx.readScripts = &document.scanState().readScripts;
    // The context has one place for extras: extensions that offer none are passed over, and of
    // several that do, the last is used.
    for (const auto& extension : services_.extensions)
      if (const site::SiteExtras* extras = extension->exportExtras()) ctx.extras = extras;
    // Held here and not inside addToExport(), so that what it puts in them lasts until the export
    // is done.
    std::optional<search::SiteSearch> siteSearch;
    std::optional<sources::SourcePages> sourcePages;
    sources::addToExport(ctx, siteSearch, sourcePages);
    // Leaving the try block ends the progress before a handler runs, so an error is reported after
    // it is gone.
    WorkProgress progress(services_.window, QStringLiteral("Exporting"));
    ctx.progress = &progress;
    if (site::exportSite(ctx, folderChooser_) == site::ExportOutcome::Completed) {
      // The dereference relies on a completed export having chosen its folder through
      // folderChooser_.
      const QString folder =
          QFile::decodeName(QByteArray::fromStdString(*folderChooser_.lastChosen()));
      services_.document.exported(
          QDir::cleanPath(QDir(folder).filePath(QStringLiteral("index.html"))));
    }
  } catch (const scan::Cancelled&) {
    // Stopped between two pages: each page written is whole.
  } catch (const std::exception& error) {
    // Cancelled is caught ahead of this, so stopping an export is not reported as an error.
    services_.reportError(error);
  }
}

// Copies the state both ways, on and off; afterwards the user can still change the second box by
// itself.
void ExportTab::exportBitmapsClicked() {
  showBitmapsBox_->setChecked(exportBitmapsBox_->isChecked());
}

void ExportTab::openTemplatesSite() {
  services_.dialogs.openWebPage(QUrl(QString::fromUtf8(kTemplatesSite)));
}

void ExportTab::colourLink(Qt::GlobalColor colour) {
  // Changes a copy of the label's palette, so that its other colours stay as they are.
  QPalette palette = templatesLink_->palette();
  palette.setColor(QPalette::WindowText, colour);
  templatesLink_->setPalette(palette);
}

bool ExportTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == templatesLink_) {
    switch (event->type()) {
      case QEvent::Enter:
        colourLink(Qt::red);
        break;
      case QEvent::Leave:
        colourLink(Qt::blue);
        break;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) openTemplatesSite();
        break;
      default:
        break;
    }
  }
  // The base class returns false, so the label still gets the events handled above.
  return QObject::eventFilter(watched, event);
}

}  // namespace tarsel::ui
