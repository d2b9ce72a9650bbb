// The "UML - Diagram" tab: whether to include the diagram, its picture and its description.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/controls.h"
#ifdef TARSEL_HAVE_GRAPH
#include "ui/graph_preview.h"
#endif
#include "ui/main_window.h"

namespace tarsel::ui {

QWidget* TForm1::buildUmlTab() {
  auto* tab = named<QWidget>("TabSheet3");
  auto* grid = new QGridLayout(tab);

  CheckBox10 = named<QCheckBox>("CheckBox10", QStringLiteral("Include an UML - Diagram"));
  auto* hint = new QLabel(QStringLiteral("best width: 550 px"));
  QFont bold = hint->font();
  bold.setBold(true);
  hint->setFont(bold);
  Edit5 = named<QLineEdit>("Edit5");
  auto* imageLabel = new QLabel(QStringLiteral("Image file:"));
  imageLabel->setBuddy(Edit5);
  Button3 = browseButton("Button3");
  Memo3 = named<QPlainTextEdit>("Memo3");
  Memo3->setTabChangesFocus(true);
  roomFor(Edit5, 24);
  roomFor(Memo3, 24, 3);
  auto* descriptionLabel = new QLabel(QStringLiteral("Description:"));
  descriptionLabel->setBuddy(Memo3);

  auto* top = new QHBoxLayout;
  top->addWidget(CheckBox10);
  top->addStretch();
  top->addWidget(hint);
  grid->addLayout(top, 0, 0, 1, 3);
  grid->addWidget(imageLabel, 1, 0);
  grid->addWidget(Edit5, 1, 1);
  grid->addWidget(Button3, 1, 2);
  grid->addWidget(descriptionLabel, 2, 0, 1, 3);
  grid->addWidget(Memo3, 3, 0, 1, 3);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(1, 1);
#ifdef TARSEL_HAVE_GRAPH
  // Below everything else, so that no control above it moves; the description keeps the room
  // that is left, and gives some of it up only while a graph is shown.
  graphPreview_ = new GraphPreview;
  grid->addWidget(graphPreview_, 4, 0, 1, 3);
#endif

  bind(CheckBox10, settings_.includeUmlDiagram);
  bind(Edit5, settings_.umlImageFile);
  bind(Memo3, settings_.umlDescription);
  connect(CheckBox10, &QCheckBox::clicked, this, &TForm1::CheckBox10Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  return tab;
}

}  // namespace tarsel::ui
