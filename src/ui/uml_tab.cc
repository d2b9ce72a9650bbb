/*
 * Builds the diagram tab's controls, lays them out in a three-column grid and handles its two
 * interactions. The browse button puts a chosen path into the picture field, and the check box
 * decides whether the picture and description controls are enabled. Further controls can be
 * appended as new rows at the bottom.
 */
#include "ui/uml_tab.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/controls.h"

namespace tarsel::ui {

UmlTab::UmlTab(WindowServices services, QObject* parent) : QObject(parent), services_(services) {
  tab_ = named<QWidget>("TabSheet3");
  grid_ = new QGridLayout(tab_);

  includeDiagramBox_ = controlFor<QCheckBox>(project::Key::UmlEnabled);
  auto* hint = new QLabel(QStringLiteral("best width: 550 px"));
  QFont bold = hint->font();
  bold.setBold(true);
  hint->setFont(bold);
  pictureEdit_ = controlFor<QLineEdit>(project::Key::UmlImage);
  auto* imageLabel = new QLabel(QStringLiteral("Image file:"));
  imageLabel->setBuddy(pictureEdit_);
  choosePictureButton_ = browseButton("Button3");
  descriptionMemo_ = controlFor<QPlainTextEdit>(project::Key::UmlDescription);
  descriptionMemo_->setTabChangesFocus(true);
  roomFor(pictureEdit_, 24);
  roomFor(descriptionMemo_, 24, 3);
  auto* descriptionLabel = new QLabel(QStringLiteral("Description:"));
  descriptionLabel->setBuddy(descriptionMemo_);

  auto* top = new QHBoxLayout;
  top->addWidget(includeDiagramBox_);
  top->addStretch();
  top->addWidget(hint);
  grid_->addLayout(top, 0, 0, 1, 3);
  grid_->addWidget(imageLabel, 1, 0);
  grid_->addWidget(pictureEdit_, 1, 1);
  grid_->addWidget(choosePictureButton_, 1, 2);
  grid_->addWidget(descriptionLabel, 2, 0, 1, 3);
  grid_->addWidget(descriptionMemo_, 3, 0, 1, 3);
  // Spare height goes to the description's row, and spare width to the picture field's column.
  grid_->setRowStretch(3, 1);
  grid_->setColumnStretch(1, 1);

  // clicked is not emitted by setChecked(), so code that sets the box itself must call
  // showDiagramChoice() afterwards.
  connect(includeDiagramBox_, &QCheckBox::clicked, this, &UmlTab::showDiagramChoice);
  connect(choosePictureButton_, &QPushButton::clicked, this, &UmlTab::choosePicture);
}

void UmlTab::addBelow(QWidget* control) {
  // rowCount() is one past the last row: the first control added goes into row 4, the next into
  // row 5.
  grid_->addWidget(control, grid_->rowCount(), 0, 1, 3);
}

void UmlTab::choosePicture() {
  // Cancelling leaves the old path; a new one emits textChanged, as typing would.
  if (const std::optional<QString> chosen = services_.dialogs.openPicture(services_.window))
    pictureEdit_->setText(*chosen);
}

void UmlTab::showDiagramChoice() {
  const bool on = includeDiagramBox_->isChecked();
  for (QWidget* control :
       {static_cast<QWidget*>(pictureEdit_), static_cast<QWidget*>(descriptionMemo_),
        static_cast<QWidget*>(choosePictureButton_)})
    control->setEnabled(on);
}

}  // namespace tarsel::ui
