// Whether the window shows every control whole: no control smaller than it needs, none reaching
// outside the widget that holds it.
#pragma once

#include <QStringList>

class QWidget;

namespace tarsel::testing {

// Shows each tab of the window in turn and returns a line for every control that is cut off.
QStringList cutOffControls(QWidget* window);

}  // namespace tarsel::testing
