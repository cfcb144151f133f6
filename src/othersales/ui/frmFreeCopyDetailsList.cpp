/*
 * Fills a grid of free copy entries from a handful of filter controls and opens entries from it in
 * the frmFreeCopyDetails window. A click on a filter button or Enter in the search box calls
 * CmShow_Click. listReader supplies the reader that fetches the rows: it takes a snapshot of the
 * controls and the working year, and the reader later runs against whatever Db it is handed. The
 * filters listen to clicked, which Qt emits for a user's click but not for a setChecked from code.
 */
#include "othersales/ui/frmFreeCopyDetailsList.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/core/FreeCopies.h"

namespace circ {

using namespace othersales;

// F5, Enter in the search box and the filters fill the list.
frmFreeCopyDetailsList::frmFreeCopyDetailsList()
    : SheetListForm("Free Copy Details List", "Free Copy Details List", newAndExcel()) {
  setObjectName("frmFreeCopyDetailsList");
  FBook->setObjectName("FbScheme");
  OptAll = named(new QRadioButton("All"), "OptAll");
  OptFree = named(new QRadioButton("Free"), "OptFree");
  OptBillableFree = named(new QRadioButton("Billable Free"), "OptBillableFree");
  ChActive = named(new QCheckBox("Active"), "ChActive");
  ChInactive = named(new QCheckBox("Inactive"), "ChInactive");
  ChEndFlag = named(new QCheckBox("Auto Stop"), "ChEndFlag");
  TxSearch = named(new QLineEdit, "TxSearch");
  int c = 0;
  // The six filters share row 0 in columns 0 to 5, in the order listed here.
  for (QWidget* w : std::initializer_list<QWidget*>{OptAll, OptFree, OptBillableFree, ChActive, ChInactive, ChEndFlag})
    params->addWidget(w, 0, c++);
  params->addWidget(new QLabel("Search"), 1, 0);
  params->addWidget(TxSearch, 1, 1, 1, 4);
  // Every filter click fills the list again.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{OptAll, OptFree, OptBillableFree, ChActive,
                                                                    ChInactive, ChEndFlag})
    connect(b, &QAbstractButton::clicked, this, [this] { CmShow_Click(); });
  namespace C = FreeCopyListCol;
  setColumns(namedLooks<Column>({{C::SlNo, {"Sl No", 1500}},
                                 {C::Serial, {"Code", 3500}},
                                 {C::Subscriber, {"Subscriber", 15000}},
                                 {C::FromDate, {"From Date", 4000}},
                                 {C::ToDate, {"To Date", 3800}},
                                 {C::AgentCode, {"Agent", 3000}},
                                 {C::AgentName, {"Agent Name", 10800}},
                                 {C::Copies, {"Copies", 1200, true, false, true}},
                                 {C::Remarks, {"Remarks", 5200}}}));
}

// Turns the controls into a FreeListFilter. OptAll has no line of its own: with neither OptFree
// nor OptBillableFree checked, the kind keeps the filter's default.
SheetListForm::RowsReader frmFreeCopyDetailsList::listReader() {
  FreeListFilter f;
  if (OptFree->isChecked()) f.kind = FreeKind::Free;
  if (OptBillableFree->isChecked()) f.kind = FreeKind::Billable;
  f.active = ChActive->isChecked();
  f.inactive = ChInactive->isChecked();
  f.autoStop = ChEndFlag->isChecked();
  f.search = TxSearch->text();
  // The filter and year are captured by value, so the reader touches no widget and a later click
  // cannot change a read already begun.
  return [f, year = WorkingYear::current()](Db& db) { return freeCopyListRows(db, f, year); };
}

void frmFreeCopyDetailsList::newRecord() { EntryForm::startNew("frmFreeCopyDetails"); }

void frmFreeCopyDetailsList::openRow(int row) {
  // A row without a serial, such as a blank one, opens nothing.
  const QString serial = FBook->sheet().text(row, FreeCopyListCol::Serial).trimmed();
  if (!serial.isEmpty()) EntryForm::showRecord("frmFreeCopyDetails", serial);
}

// Enter is taken here only when it comes from the search box; in other controls it goes on to the
// base form.
bool frmFreeCopyDetailsList::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver == TxSearch && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    CmShow_Click();
    return true;
  }
  if (e->key() == Qt::Key_F11) {
    return pressOr(CmExport, [this] { CmExport_Click(); });
  }
  return SheetListForm::onKey(e, receiver);
}

CIRC_REGISTER_WINDOW(frmFreeCopyDetailsList);

}  // namespace circ
