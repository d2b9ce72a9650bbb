// The "Export" tab: which parts the pages show, the export button, the link to page templates
// and the instructions.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QTextEdit>

#include "ui/controls.h"
#include "ui/instructions_text.h"
#include "ui/main_window.h"

namespace tarsel::ui {

QWidget* TForm1::buildExportTab() {
  auto* tab = named<QWidget>("TabSheet4");
  auto* column = new QVBoxLayout(tab);

  const struct {
    QCheckBox*& box;
    const char* name;
    const char* caption;
    bool& field;
    int row;
    int gridColumn;
  } boxes[] = {
      {CheckBox1, "CheckBox1", "Export functions", settings_.exportFunctions, 0, 0},
      {CheckBox2, "CheckBox2", "Export actions", settings_.exportActions, 1, 0},
      {CheckBox3, "CheckBox3", "Export panels", settings_.exportPanels, 2, 0},
      {CheckBox7, "CheckBox7", "Export variables", settings_.exportVariables, 3, 0},
      {CheckBox11, "CheckBox11", "Export page titles", settings_.exportPageTitles, 4, 0},
      {CheckBox4, "CheckBox4", "Export texts", settings_.exportTexts, 0, 1},
      {CheckBox5, "CheckBox5", "Export views", settings_.exportViews, 1, 1},
      {CheckBox6, "CheckBox6", "Export bitmaps", settings_.exportBitmaps, 2, 1},
      {CheckBox12, "CheckBox12", "Show bitmaps in documentation", settings_.showBitmaps, 3, 1},
      {CheckBox9, "CheckBox9", "Export strings", settings_.exportStrings, 4, 1},
  };
  auto* options = new QGridLayout;
  options->setVerticalSpacing(0);
  for (const auto& b : boxes) {
    b.box = named<QCheckBox>(b.name, QString::fromLatin1(b.caption));
    bind(b.box, b.field);
    if (&b.box != &CheckBox12) {
      options->addWidget(b.box, b.row, b.gridColumn);
      continue;
    }
    // "Show bitmaps in documentation" belongs to "Export bitmaps": set in by the width of a box.
    const QStyle* style = b.box->style();
    auto* indented = new QHBoxLayout;
    indented->addSpacing(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b.box) +
                         style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b.box));
    indented->addWidget(b.box);
    // It may reach under the export button, which stands only in the first row.
    options->addLayout(indented, b.row, b.gridColumn, 1, 2);
  }
  Button4 = named<QPushButton>("Button4", QStringLiteral("Export as html"));
  options->addWidget(Button4, 0, 2, Qt::AlignTop | Qt::AlignRight);
  options->setColumnStretch(2, 1);

  auto* templates = new QHBoxLayout;
  templates->addStretch();
  templates->addWidget(new QLabel(QStringLiteral("Templates:")));
  Label31 = named<QLabel>("Label31", QString::fromUtf8(kTemplatesSite));
  QFont bold = Label31->font();
  bold.setBold(true);
  Label31->setFont(bold);
  Label31->setCursor(Qt::PointingHandCursor);
  Label31->installEventFilter(this);
  Label31MouseLeave();  // blue until the pointer is over it
  templates->addWidget(Label31);

  GroupBox1 = named<QGroupBox>("GroupBox1", QStringLiteral(" Instructions "));
  RichEdit1 = named<QTextEdit>("RichEdit1");
  RichEdit1->setAcceptRichText(false);
  RichEdit1->setTabChangesFocus(true);
  RichEdit1->setPlainText(instructionsText());
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  roomFor(RichEdit1, 24, 5);
  auto* frame = new QVBoxLayout(GroupBox1);
  frame->addWidget(RichEdit1);

  column->addLayout(options);
  column->addLayout(templates);
  column->addWidget(GroupBox1, 1);

  connect(CheckBox6, &QCheckBox::clicked, this, &TForm1::CheckBox6Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  return tab;
}

}  // namespace tarsel::ui
