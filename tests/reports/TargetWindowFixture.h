#pragma once
// The collection target windows on a fixture: a window opened as the current one, the fixture's
// April bill chosen in it, and the agent codes of its sheet.
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <memory>

#include "common/ui/ReportSheetView.h"
#include "reports/ui/CollectionTargetForms.h"

namespace circ::test {

template <class Fixture>
class TargetWindowTest : public Fixture {
 protected:
  template <class W>
  std::unique_ptr<W> open() {
    auto w = std::make_unique<W>();
    w->show();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    return w;
  }
  // The April bill chosen, target dates February to April, collections of May.
  static void april(CollectionTargetForm& w) {
    w.TxPeriod->setText("01-Apr-2012 To 30-Apr-2012");
    w.DTFrom->setDate(QDate(2012, 4, 1));
    w.DTTo->setDate(QDate(2012, 4, 30));
    w.Panel->DtTargetFrom->setDate(QDate(2012, 2, 1));
    w.Panel->DtTargetTo->setDate(QDate(2012, 4, 30));
    w.Panel->DtTargetUpto->setDate(QDate(2012, 5, 31));
  }
  static QStringList codeColumn(const CollectionTargetForm& w, int from, int to) {
    QStringList out;
    for (int r = from; r <= to; ++r) out << w.FBook->sheet().text(r, TargetColumns::Code);
    return out;
  }
};

}  // namespace circ::test
