/*
 * Keeps no flag of its own: Qt's stack of override cursors is the state, and hourglassShown reads
 * its top.
 */
#include "common/ui/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace circ {

bool hourglassShown() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c && c->shape() == Qt::WaitCursor;
}

Hourglass::Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
Hourglass::~Hourglass() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace circ
