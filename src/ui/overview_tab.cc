// The "Overview" tab: the counts of the last scan on the left, the texts for the pages on the
// right.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/controls.h"
#include "ui/main_window.h"

namespace tarsel::ui {
namespace {

QPlainTextEdit* memo(const char* name) {
  auto* box = named<QPlainTextEdit>(name);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setTabChangesFocus(true);
  return box;
}

}  // namespace

QWidget* TForm1::buildOverviewTab() {
  auto* tab = named<QWidget>("TabSheet2");
  auto* columns = new QHBoxLayout(tab);

  // The counts, in the order of the statistics, with a gap after the files and before the lines.
  auto* counts = new QGridLayout;
  const struct {
    const char* caption;
    QLabel*& label;
    const char* name;
    bool gapBefore;
  } rows[] = {
      {"Header files: ", Label18, "Label18", false}, {"Code files:", Label19, "Label19", false},
      {"Functions:", Label11, "Label11", true},      {"Actions:", Label12, "Label12", false},
      {"Panels:", Label13, "Label13", false},        {"Variables:", Label14, "Label14", false},
      {"Strings:", Label15, "Label15", false},       {"Texts:", Label16, "Label16", false},
      {"Views:", Label17, "Label17", false},         {"Lines:", Label21, "Label21", true},
  };
  int gridRow = 0;
  for (const auto& row : rows) {
    if (row.gapBefore) counts->setRowMinimumHeight(gridRow++, fontMetrics().height() / 2);
    row.label = named<QLabel>(row.name, QStringLiteral("0"));
    row.label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    counts->addWidget(new QLabel(QString::fromLatin1(row.caption)), gridRow, 0);
    counts->addWidget(row.label, gridRow, 1);
    ++gridRow;
  }
  // Under the counts, after a scan: how many declarations carry the comment their page shows.
  // It takes the width the counts leave and wraps, so that the columns keep their widths.
  LabelDocumented = named<QLabel>("LabelDocumented");
  LabelDocumented->setWordWrap(true);
  LabelDocumented->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  LabelDocumented->setContentsMargins(0, fontMetrics().height() / 2, 0, 0);
  LabelDocumented->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LabelDocumented->hide();
  counts->addWidget(LabelDocumented, gridRow++, 0, 1, 2);
  counts->setRowStretch(gridRow, 1);
  counts->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(QStringLiteral("0000000")));

  // The texts for the pages, each with its label to its left.
  auto* texts = new QGridLayout;
  Edit3 = named<QLineEdit>("Edit3");
  Edit2 = named<QLineEdit>("Edit2");
  Memo1 = memo("Memo1");
  Memo2 = memo("Memo2");
  Edit4 = named<QLineEdit>("Edit4");
  const struct {
    const char* label;
    QWidget* field;
  } fields[] = {{"Headline:", Edit3},
                {"Project name:", Edit2},
                {"Project description:", Memo1},
                {"Team:", Memo2},
                {"Footline:", Edit4}};
  for (QWidget* edit :
       {static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit4)})
    roomFor(edit, 24);
  roomFor(Memo1, 24, 3);
  roomFor(Memo2, 24, 3);
  for (int i = 0; i < 5; ++i) {
    auto* label = new QLabel(QString::fromLatin1(fields[i].label));
    label->setBuddy(fields[i].field);
    // Beside a one-line box the label sits on its middle, beside a memo on its first line.
    const bool memo = qobject_cast<QPlainTextEdit*>(fields[i].field) != nullptr;
    label->setAlignment(Qt::AlignLeft | (memo ? Qt::AlignTop : Qt::AlignVCenter));
    label->setWordWrap(true);  // "Project description:" takes two lines where room is short
    texts->addWidget(label, i, 0);
    texts->addWidget(fields[i].field, i, 1);
  }
  texts->setRowStretch(2, 1);
  texts->setRowStretch(3, 1);
  texts->setColumnStretch(1, 1);

  columns->addLayout(counts);
  columns->addSpacing(fontMetrics().averageCharWidth() * 2);
  columns->addLayout(texts, 1);

  bind(Edit3, settings_.headline);
  bind(Edit2, settings_.projectName);
  bind(Memo1, settings_.projectDescription);
  bind(Memo2, settings_.team);
  bind(Edit4, settings_.footline);
  return tab;
}

}  // namespace tarsel::ui
