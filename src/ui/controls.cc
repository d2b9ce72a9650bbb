/*
 * Sizes boxes by their text: roomFor() stores the wanted characters and lines on the box as
 * dynamic properties, by which fitRooms() later finds it.
 */
#include "ui/controls.h"

#include <QFontMetrics>
#include <QVariant>

namespace tarsel::ui {
namespace {

constexpr char kCharacters[] = "tarselRoomCharacters";
constexpr char kLines[] = "tarselRoomLines";

void fit(QWidget* box) {
  const QFontMetrics metrics = box->fontMetrics();
  box->setMinimumWidth(metrics.averageCharWidth() * box->property(kCharacters).toInt());
  // With line spacing 16 and height 15, 5 lines ask for 80 + 10 pixels.
  if (const int lines = box->property(kLines).toInt(); lines > 0)
    box->setMinimumHeight(metrics.lineSpacing() * lines + 2 * metrics.height() / 3);
}

}  // namespace

void roomFor(QWidget* box, int characters, int lines) {
  box->setProperty(kCharacters, characters);
  box->setProperty(kLines, lines);
  fit(box);
}

void fitRooms(QWidget* window) {
  for (QWidget* box : window->findChildren<QWidget*>())
    if (box->property(kCharacters).isValid()) fit(box);
}

}  // namespace tarsel::ui
