/*
 * Fills the shared drill-down list with the dropped copies behind one chart figure. The
 * constructor gives the base its columns, and reader() returns the database step, whose result is
 * a second step that lays the finished block of rows into the sheet. The cell styles come from a
 * scratch sheet built by looks(), so the block can be styled without touching the sheet on screen.
 */
#include "othersales/ui/frmPureSaleDCList.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/core/DropDetails.h"

namespace circ {

frmPureSaleDCList::frmPureSaleDCList()
    : DrillListForm("Pure Sales Drop Details",
                    namedColumns({{PureSaleDropCol::SlNo, {"Sl No", 1500}},
                                  {PureSaleDropCol::SaleType, {"Sale Type", 5000}},
                                  {PureSaleDropCol::AgentCode, {"Code ", 2500}},
                                  {PureSaleDropCol::AgentName, {"Agent Name", 6000}},
                                  {PureSaleDropCol::Location, {"Location", 4500}},
                                  {PureSaleDropCol::AgentPhone, {"Phone", 6500}},
                                  {PureSaleDropCol::Copies, {"Copies", 2000}},
                                  {PureSaleDropCol::SubCode, {"Subscriber Code", 3500}},
                                  {PureSaleDropCol::SubName, {"Subscriber Name ", 6500}},
                                  {PureSaleDropCol::Address, {"Address", 8800}},
                                  {PureSaleDropCol::SubPhone, {"Phone", 4500}},
                                  {PureSaleDropCol::Unit, {"Unit", 3000}},
                                  {PureSaleDropCol::Region, {"Region", 8000}},
                                  {PureSaleDropCol::Promoter, {"Promoter", 8000}}}),
                    3) {
  // The cast relies on the base form's layout being a QVBoxLayout; position 0 puts the heading
  // above everything the base has added.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, headingLabel("Pure Sales - Drop List", this));
}

QString frmPureSaleDCList::openingTitle() const { return "Other Sales List      " + ctx().UnitCode; }

QString frmPureSaleDCList::listTitle(const DrillFilter& f) const {
  return ctx().UnitCode + " / CANVASSED ON " + shortDate(f.from);
}

// The looks and the working year are taken when reader() is called, not when the returned function
// runs, so the read uses the values of that moment.
std::function<DrillListForm::Lay(Db&)> frmPureSaleDCList::reader(const DrillFilter& f) {
  // Read on the worker straight into a block of rows, which the sheet shows as it stands.
  return [this, f, looks = looks(), year = WorkingYear::current()](Db& db) -> Lay {
    return [this, block = droppedCopiesBlock(db, f, looks, year)] { rows(block); };
  };
}

DropListLooks frmPureSaleDCList::looks() {
  namespace C = PureSaleDropCol;
  // A group heading as group() writes it, a record as record() does, the copies marked.
  ReportSheet s;
  // Promoter is the last enumerator, 14, so it doubles as the column count here and in the loop
  // below; a column added after it would be left out of both.
  s.setColumnCount(C::Promoter);
  s.setRowCount(2);
  SheetFont heading = arial8(true);
  heading.size = 9;
  s.setFont(SheetRange::row(1, 1, C::Promoter), heading);
  const SheetRange record = SheetRange::row(2, 1, C::Promoter);
  s.setFont(record, arial8(false));
  s.setAlignment(record, HAlign::Left, VAlign::Centre);
  const SheetRange copies = SheetRange::cell(2, C::Copies);
  // Set after the whole record row, so that these settings replace the row's font and alignment in
  // this one cell.
  s.setFont(copies, arial8(true));
  s.setAlignment(copies, HAlign::Centre, VAlign::Centre, true);
  s.setCellBorders(copies);
  s.setFill(copies, 0x80FF80);
  DropListLooks out;
  // Sheet columns count from 1 but the vectors from 0: the style of Copies, column 7, ends up at
  // index 6.
  for (int c = 1; c <= C::Promoter; ++c) {
    out.heading.push_back(s.style(1, c));
    out.detail.push_back(s.style(2, c));
  }
  return out;
}

CIRC_REGISTER_WINDOW(frmPureSaleDCList);

}  // namespace circ
