/*
 * Builds one tab with a column of scan counts beside a grid of text boxes, then refreshes the
 * counts on request. The constructor creates each control once. The text boxes are made by
 * settings key, which lets the window bind them to the settings afterwards. Later calls only write
 * into existing controls, reading the document's current state each time.
 */
#include "ui/overview_tab.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/byte_text.h"
#include "ui/controls.h"

namespace tarsel::ui {
namespace {

// Tab moves the focus on from the box; otherwise the key would type a tab character into the text.
QPlainTextEdit* memo(project::Key key) {
  auto* box = controlFor<QPlainTextEdit>(key);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setTabChangesFocus(true);
  return box;
}

}  // namespace

OverviewTab::OverviewTab(WindowServices services, QObject* parent)
    : QObject(parent), services_(services) {
  tab_ = named<QWidget>("TabSheet2");
  page_ = new QVBoxLayout(tab_);
  auto* columns = new QHBoxLayout;
  // The stretch of 1 gives the columns the spare height, so that lines appended by addLine keep to
  // the bottom.
  page_->addLayout(columns, 1);
  const QFontMetrics metrics = tab_->fontMetrics();

  // The counts, in the order of the statistics, with a gap after the files and before the lines.
  auto* counts = new QGridLayout;
  const struct {
    const char* caption;
    const char* name;
    bool gapBefore;
  } rows[] = {
      {"Header files: ", "Label18", false}, {"Code files:", "Label19", false},
      {"Functions:", "Label11", true},      {"Actions:", "Label12", false},
      {"Panels:", "Label13", false},        {"Variables:", "Label14", false},
      {"Strings:", "Label15", false},       {"Texts:", "Label16", false},
      {"Views:", "Label17", false},         {"Lines:", "Label21", true},
  };
  // This compares only the number of rows; their order must also match the array in showCounts,
  // which fills the labels by index.
  static_assert(std::size(rows) == std::tuple_size_v<decltype(countLabels_)>);
  int gridRow = 0;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    // A gap uses up a grid row of its own: the files take rows 0 and 1, the gap row 2,
    // "Functions:" row 3, and "Lines:" ends up in row 11 after the gap in row 10.
    if (rows[i].gapBefore) counts->setRowMinimumHeight(gridRow++, metrics.height() / 2);
    QLabel*& label = countLabels_[i];
    label = named<QLabel>(rows[i].name, QStringLiteral("0"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    counts->addWidget(new QLabel(QString::fromLatin1(rows[i].caption)), gridRow, 0);
    counts->addWidget(label, gridRow, 1);
    ++gridRow;
  }
  // The empty row after the last count takes the spare height and keeps the counts together at the
  // top.
  counts->setRowStretch(gridRow, 1);
  counts->setColumnMinimumWidth(1, metrics.horizontalAdvance(QStringLiteral("0000000")));

  // The texts for the pages, each with its label to its left.
  auto* texts = new QGridLayout;
  headlineEdit_ = controlFor<QLineEdit>(project::Key::SiteHeadline);
  projectNameEdit_ = controlFor<QLineEdit>(project::Key::SiteProjectName);
  descriptionMemo_ = memo(project::Key::SiteDescription);
  teamMemo_ = memo(project::Key::SiteTeam);
  footlineEdit_ = controlFor<QLineEdit>(project::Key::SiteFootline);
  const struct {
    const char* label;
    QWidget* field;
  } fields[] = {{"Headline:", headlineEdit_},
                {"Project name:", projectNameEdit_},
                {"Project description:", descriptionMemo_},
                {"Team:", teamMemo_},
                {"Footline:", footlineEdit_}};
  for (QWidget* edit :
       {static_cast<QWidget*>(headlineEdit_), static_cast<QWidget*>(projectNameEdit_),
        static_cast<QWidget*>(footlineEdit_)})
    roomFor(edit, 24);
  roomFor(descriptionMemo_, 24, 3);
  roomFor(teamMemo_, 24, 3);
  for (int i = 0; i < 5; ++i) {
    auto* label = new QLabel(QString::fromLatin1(fields[i].label));
    label->setBuddy(fields[i].field);
    // Beside a one-line box the label sits on its middle, beside a memo on its first line.
    const bool isMemo = qobject_cast<QPlainTextEdit*>(fields[i].field) != nullptr;
    label->setAlignment(Qt::AlignLeft | (isMemo ? Qt::AlignTop : Qt::AlignVCenter));
    label->setWordWrap(true);  // "Project description:" takes two lines where room is short
    texts->addWidget(label, i, 0);
    texts->addWidget(fields[i].field, i, 1);
  }
  // Rows 2 and 3 are the two memos by their position in `fields`, so a change of order there must
  // be followed here.
  texts->setRowStretch(2, 1);
  texts->setRowStretch(3, 1);
  texts->setColumnStretch(1, 1);

  // Joining the tab's layout gives the captions, created without a parent, the tab as their owner.
  columns->addLayout(counts);
  columns->addSpacing(metrics.averageCharWidth() * 2);
  columns->addLayout(texts, 1);
}

// The tab becomes the line's parent, and several lines stack in the order of the calls.
void OverviewTab::addLine(QWidget* line) {
  page_->addWidget(line);
}

void OverviewTab::showCounts() {
  const scan::ScanStatistics& s = services_.document.scanState().statistics;
  const std::int32_t counts[] = {s.headerFiles, s.codeFiles, s.functions, s.actions, s.panels,
                                 s.variables,   s.strings,   s.texts,     s.views,   s.lines};
  for (std::size_t i = 0; i < countLabels_.size(); ++i)
    countLabels_[i]->setText(QString::number(counts[i]));
}

// Needs the scan's name to be in the settings already. A differing name makes the box emit
// textChanged, just as typing does.
void OverviewTab::showScan() {
  showCounts();
  // The scan names the project after the main script.
  projectNameEdit_->setText(showBytes(services_.document.settings().projectName));
}

}  // namespace tarsel::ui
