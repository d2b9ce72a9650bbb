/*
 * Walks the tabs of a window and measures the controls on each page as they are laid out.
 * cutOffControls brings a page to the front, lets Qt handle the pending events, and has checkTab
 * add a line to a shared list for each shortfall it finds. Hidden controls are passed over, so the
 * window must be shown before the call; otherwise the list comes back empty without anything
 * having been measured.
 */
#include "layout_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <algorithm>

namespace tarsel::testing {
namespace {

// A control without an object name is told by its text in quotes, so an unnamed label reads as
// QLabel "Team:" in a failure message.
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
    // With 12 px of text, a margin of 4 px and a hint of 80 px, the button needs 12 + 2 * 4 = 20
    // px; a long caption is never asked to exceed the hint.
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
    // Text boxes scroll, but must still show a useful part of their text: a few lines of about
    // twenty characters.
    const bool textBox = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                         qobject_cast<QTextEdit*>(w) || qobject_cast<QTreeView*>(w);
    if (textBox && w->width() < 20 * w->fontMetrics().averageCharWidth())
      problems << QStringLiteral("%1 is only %2 px wide").arg(describe(w)).arg(w->width());
    if (qobject_cast<QAbstractScrollArea*>(w) && w->height() < 3 * w->fontMetrics().lineSpacing())
      problems << QStringLiteral("%1 is only %2 px high").arg(describe(w)).arg(w->height());
    // The geometry is given in the parent's coordinates, as is the parent's own rect, so the two
    // compare directly.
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
    // Layout work for the new page may still be queued; sizes read before it runs could be stale.
    QApplication::processEvents();
    checkTab(tabs->widget(i), problems);
  }
  tabs->setCurrentIndex(0);
  return problems;
}

}  // namespace tarsel::testing
