/*
 * Gives the sheet its columns, reads the deals in the background-neutral form of a reader
 * function, and passes New and row opening on to the frmSponsor window. The deal code in the Code
 * column is the one link from a listed row to its record.
 */
#include "othersales/ui/frmSponsorList.h"

#include <QKeyEvent>

#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/ui/EntryForm.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/core/SponsorDeals.h"

namespace circ {

// F5 fills the list.
frmSponsorList::frmSponsorList() : SheetListForm("Sponsor List", "Sponsor List", newAndExcel()) {
  setObjectName("frmSponsorList");
  FBook->setObjectName("FbScheme");
  // Every cell is the formatted text; the amount and the copies stand to the right.
  namespace C = othersales::SponsorListCol;
  setColumns(namedLooks<Column>({{C::SlNo, {"Sl No", 1500}},
                                 {C::Code, {"Code", 3500}},
                                 {C::Client, {"Client Name & Address", 12500}},
                                 {C::DealAmount, {"Deal Amt", 2500, false, true}},
                                 {C::Copies, {"Copies", 2500, false, true}},
                                 {C::CanvassedBy, {"Canvassed By", 5000}},
                                 {C::AgentCode, {"Agent Code", 5000}}}));
}

SheetListForm::RowsReader frmSponsorList::listReader() {
  // The year is taken when the reader is made, not when it runs, and the reader captures nothing
  // of the window itself.
  return [year = WorkingYear::current()](Db& db) {
    QList<QVariantList> out;
    for (const QStringList& r : othersales::sponsorListRows(db, year)) {
      // Cells keep the order sponsorListRows gives them; openRow relies on the code landing at
      // SponsorListCol::Code.
      QVariantList row;
      for (const QString& v : r) row << v;
      out << row;
    }
    return out;
  };
}

void frmSponsorList::newRecord() { EntryForm::startNew("frmSponsor"); }

void frmSponsorList::openRow(int row) {
  const QString code = FBook->sheet().text(row, othersales::SponsorListCol::Code).trimmed();
  // A row whose code is blank after trimming opens nothing.
  if (!code.isEmpty()) EntryForm::showRecord("frmSponsor", code);
}

bool frmSponsorList::onKey(QKeyEvent* e, QWidget* receiver) {
  // Of the keys only F5 acts here; the buttons act on a click.
  if (e->key() == Qt::Key_F5) return SheetListForm::onKey(e, receiver);
  // Other keys stop here without reaching SheetListForm::onKey.
  return false;
}

CIRC_REGISTER_WINDOW(frmSponsorList);

}  // namespace circ
