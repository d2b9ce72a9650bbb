#include "layout_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

namespace tarsel::testing {
namespace {

QString describe(const QWidget* w) {
  QString name = w->objectName();
  if (name.isEmpty()) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) name = '"' + label->text() + '"';
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
      name = '"' + button->text() + '"';
  }
  return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

// The size a control needs to show its text whole. A push button's own hint adds a minimum width
// for looks, which a small "..." button does without.
QSize need(const QWidget* w) {
  if (const auto* button = qobject_cast<const QPushButton*>(w)) {
    const int margin = w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
    const int text = w->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    return QSize(std::min(text + 2 * margin, w->minimumSizeHint().width()),
                 w->minimumSizeHint().height());
  }
  return w->minimumSizeHint();
}

void checkTab(QWidget* tab, QStringList& problems) {
  for (QWidget* w : tab->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    const bool textControl = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QLineEdit*>(w);
    const QSize needed = need(w);
    if (textControl && (w->width() < needed.width() || w->height() < needed.height()))
      problems << QStringLiteral("%1 is %2x%3 but needs %4x%5")
                      .arg(describe(w))
                      .arg(w->width())
                      .arg(w->height())
                      .arg(needed.width())
                      .arg(needed.height());
    // Scroll areas may be small, but must still show a few lines.
    if (qobject_cast<QAbstractScrollArea*>(w) && w->height() < 3 * w->fontMetrics().height())
      problems << QStringLiteral("%1 is only %2 px high").arg(describe(w)).arg(w->height());
    const QWidget* holder = w->parentWidget();
    if (holder && !holder->rect().contains(w->geometry()))
      problems << QStringLiteral("%1 reaches outside %2").arg(describe(w), describe(holder));
  }
}

}  // namespace

QStringList cutOffControls(QWidget* window) {
  QStringList problems;
  auto* tabs = window->findChild<QTabWidget*>();
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    QApplication::processEvents();
    checkTab(tabs->widget(i), problems);
  }
  tabs->setCurrentIndex(0);
  return problems;
}

}  // namespace tarsel::testing
