#pragma once
// A report sheet shows its changes a few dozen times a second, not at once: on a loaded machine
// one pass of events can come before a window's column widths reach its sheets' panes.
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "common/ui/ReportSheetView.h"

namespace circ::test {

// Handles events until no sheet of `w` has changes waiting to be shown (five seconds at most).
inline void settleSheets(QWidget* w) {
  for (int i = 0; i < 500; ++i) {
    QApplication::processEvents();
    bool pending = false;
    for (ReportSheetView* v : w->findChildren<ReportSheetView*>())
      for (QTimer* t : v->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) pending = pending || t->isActive();
    if (!pending) return;
    QThread::msleep(10);
  }
}

}  // namespace circ::test
