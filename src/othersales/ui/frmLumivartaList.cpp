/*
 * Lists other-sales orders on a report sheet, adding an end date range and two paused filters to
 * those of OtherSalesListForm. FillOtherSalesList writes the title, clears the old body and
 * gathers the filter on the window's side, then hands the reading to a worker. The finished block
 * of rows comes back to writeRows, which places it under the header and settles the sheet's size
 * and scroll position. Both steps share the sheet and the current row, so the title and clearing
 * must be done before the rows are laid.
 */
#include "othersales/ui/frmLumivartaList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/WorkingContext.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/core/OtherSalesList.h"

namespace circ {

using namespace othersales;

// The shared list code finds the serial number and the first text column by position. Moving
// either column in OrderListCol alone stops the build here instead of putting values into the
// wrong columns.
static_assert(OrderListCol::SlNo == OtherSalesListCol::SlNo && OrderListCol::Code == OtherSalesListCol::ListFirstText,
              "the list's serial and texts stand where the other-sales lists keep them");

frmLumivartaList::frmLumivartaList()
    : OtherSalesListForm("frmLumivartaList", "Other Sales List",
                         namedColumns({{OrderListCol::SlNo, {"Sl No", 1500}},
                                       {OrderListCol::Code, {"Code", 3500}},
                                       {OrderListCol::Scheme, {"Scheme", 5500}},
                                       {OrderListCol::SubName, {"Subscriber Name ", 4500}},
                                       {OrderListCol::Address, {"Address", 8800}},
                                       {OrderListCol::Phone, {"Phone", 4500}},
                                       {OrderListCol::Copies, {"Copies", 1500}},
                                       {OrderListCol::FromDate, {"From Date", 4000}},
                                       {OrderListCol::ToDate, {"To Date", 3800}},
                                       {OrderListCol::CreatedDate, {"Created Date", 3800}},
                                       {OrderListCol::CanvassedDate, {"Canvassed Date", 4000}},
                                       {OrderListCol::AgentCode, {"Agent Code", 3800}},
                                       {OrderListCol::AgentName, {"Name", 6800}},
                                       {OrderListCol::Status, {"Status", 1800}},
                                       {OrderListCol::SubCode, {"Remarks", 5000}},
                                       {OrderListCol::RegNo, {"Sl No", 5000}},
                                       {OrderListCol::CanvassedBy, {"Canvassed By", 7000}},
                                       {OrderListCol::CanvasserDepartment, {"Department", 7000}},
                                       {OrderListCol::ServicedBy, {"Canvassed By", 7000}},
                                       {OrderListCol::ServicerDepartment, {"Department", 7000}},
                                       {OrderListCol::InitialStatus, {"Initial Status", 7000}},
                                       {OrderListCol::FinalStatus, {"Final Status", 7000}},
                                       {OrderListCol::InitialResponse, {"Initial Response", 7000}},
                                       {OrderListCol::FinalResponse, {"Final Response", 7000}},
                                       {OrderListCol::TokenNo, {"Token No", 7000}}}),
                         OrderListCol::Code, "frmJXMaster") {
  ChEnd = named(new QCheckBox("Ending From"), "ChEnd");
  DTEndFrom = dayBox("DTEndFrom", this);
  DTEndTo = dayBox("DTEndTo", this);
  // Adds the end dates as a further check box with two day boxes; FillOtherSalesList reads the
  // three back through rangeOf.
  addRange(ChEnd, DTEndFrom, DTEndTo);
  ChPausedAlone = named(new QCheckBox("Paused Alone"), "ChPausedAlone");
  ChAvoidPaused = named(new QCheckBox("Avoid Paused"), "ChAvoidPaused");
  auto* options = new QHBoxLayout;
  options->addWidget(ChPausedAlone);
  options->addWidget(ChAvoidPaused);
  CmNew = named(new QPushButton("New - F2"), "CmNew");
  CmView = named(new QPushButton("View - F3"), "CmView");
  Command2 = named(new QPushButton("Delete - F6"), "Command2");
  Command2->setEnabled(false);
  for (QPushButton* b : {CmNew, CmView, Command2}) options->addWidget(b);
  // A column span of -1 stretches the row of options to the right edge of the grid.
  params->addLayout(options, 20, 0, 1, -1);
  connect(CmNew, &QPushButton::clicked, this, [] { EntryForm::startNew("frmJXMaster"); });
}

void frmLumivartaList::FillOtherSalesList() {
  const ReportLayout& l = listLayout();
  ReportSheet& s = FbScheme->sheet();
  // Puts the current row back on the header, so a position left by an earlier, longer list is not
  // carried over.
  setCurrentRow(l.headerRow());
  l.setTitle(s, rangesTitle(TxSchemeName->text() + "    " + ctx().UnitCode,
                            {{ChCanvassed, "CANVASSED FROM "},
                             {ChStart, "STARTING FROM "},
                             {ChCreated, "CREATED FROM "},
                             {ChEnd, "ENDING FROM "}}));
  l.clearBody(s);
  OrderListFilter f;
  f.saleType = TxSchemeCode->text();
  f.subCode = TxSubscriberCode->text();
  f.subName = TxSubscriberName->text();
  f.agentCode = TxAgentCode->text();
  f.avoidPaused = ChAvoidPaused->isChecked();
  f.pausedAlone = ChPausedAlone->isChecked();
  f.canvassed = rangeOf(ChCanvassed, DTCan, DTCanto);
  f.created = rangeOf(ChCreated, DTCreatedfrom, DtCreatedTo);
  f.start = rangeOf(ChStart, DtFrom, DtTo);
  f.end = rangeOf(ChEnd, DTEndFrom, DTEndTo);
  // Read on a worker straight into a block of rows, which the sheet shows as it stands.
  CellStyle look;
  look.font = ReportFonts::body(RowKind::Detail);
  look.hAlign = HAlign::Left;
  look.vAlign = VAlign::Centre;
  // The filter, cell style and year are copied into the worker's function, which therefore reads
  // no widget while the user goes on using the window. Only the second function, which receives
  // the rows, touches the sheet.
  buildAndLay([f, look, year = WorkingYear::current()](Db& db) { return orderListBlock(db, f, year, look); },
              [this](const std::shared_ptr<SheetRows>& rows) { writeRows(rows); });
}

// Works out the sheet from the header row and the number of rows. With the header in row 4 and 20
// rows, the sheet is raised to 29 rows, the current row becomes 24 and the view starts at row 16.
// With no rows the current row stays on the header.
void frmLumivartaList::writeRows(const std::shared_ptr<SheetRows>& rows) {
  const ReportLayout& l = listLayout();
  ReportSheet& s = FbScheme->sheet();
  const int n = rows->rowCount();
  // Room is made before the block is laid; the five extra rows leave a blank margin below the
  // list.
  s.raiseRowCount(l.headerRow() + n + 5);
  if (n > 0) s.setRows(l.firstBodyRow(), rows);
  setCurrentRow(l.headerRow() + n);
  // Sets the exact count, so that a shorter list does not keep the length of a longer one before
  // it.
  s.setRowCount(CurrentRow() + 5);
  // Scrolls to the end of the list with eight rows of context above its last row. A list ending
  // before row 13 is shown from the top: ending at 12 gives top row 1, ending at 13 gives 5.
  s.setTopRow(CurrentRow() < 13 ? 1 : CurrentRow() - 8);
}

// F5 fills the list whichever control has the focus; other keys go to the base form.
bool frmLumivartaList::onKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() == Qt::Key_F5) {
    CmShow_Click();
    return true;
  }
  return OtherSalesListForm::onKey(e, receiver);
}

CIRC_REGISTER_WINDOW(frmLumivartaList);

}  // namespace circ
