/*
 * Lists a unit's scheme enrolments on a sheet and marks those whose copies fail the test. The
 * unit, scheme number and Active choice are taken from the boxes, the query runs on a worker with
 * those copies, and its rows come back to be written under the headings. The headings are written
 * once at load in row 1, so each listing clears and refills from row 2 down. Export takes its
 * extent from the sheet itself, not from a stored count.
 */
#include "schemes/ui/frmSchemeAmendTest.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Platform.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "schemes/core/SchemeFollowUp.h"

namespace circ {

namespace {

// The list's columns in sheet order; the copies and the agent's serial stand without captions.
namespace C {
// Numbered from 1 as the sheet counts its columns; Count repeats the last value, 8, so a column
// added at the end must also become the new Count.
enum : int { Serial = 1, Subscriber, SubAgent, AmendAgent, From, To, Copies, AgentSerial, Count = AgentSerial };
}  // namespace C
constexpr int kColumns = C::Count;

const QList<ReportColumn>& listColumns() {
  static const QList<ReportColumn> columns = namedColumns({
      {C::Serial, {"Sch Serialno", 6000}},
      {C::Subscriber, {"Subscriber", 4000}},
      {C::SubAgent, {"Sub Agent", 3000}},
      {C::AmendAgent, {"Amend Agent", 3000}},
      {C::From, {"From", 3000}},
      {C::To, {"To", 3000}},
      {C::Copies, {.width = 3000}},
      {C::AgentSerial, {}},
  });
  return columns;
}

ReportForm::Buttons buttons() {
  ReportForm::Buttons b;
  b.show = QStringLiteral("Test Amendments");
  b.print = QStringLiteral("Test Agent Copy");
  b.exportText = QStringLiteral("Excel");
  b.close = QStringLiteral("&Close");
  b.functionKeys = false;
  return b;
}

}  // namespace

frmSchemeAmendTest::frmSchemeAmendTest() : ReportForm(QStringLiteral("Amendment Update"), buttons()) {
  setObjectName("frmSchemeAmendTest");
  // The base's Show and Print buttons under this window's names: both pointers lead to one widget,
  // so enabling or renaming either affects the other.
  CmTest = CmShow;
  CmTest->setObjectName("CmTest");
  CmAgCopy = CmPrint;
  CmAgCopy->setObjectName("CmAgCopy");
  TxUnitCode = named(new QLineEdit, "TxUnitCode");
  TxUnitName = named(new QLineEdit, "TxUnitName");
  TxUnitName->setReadOnly(true);
  TxSchemeNo = named(new QLineEdit, "TxSchemeNo");
  OpActive = named(new QRadioButton("Active"), "OpActive");
  OpInactive = named(new QRadioButton("Inactive"), "OpInactive");
  params->addWidget(new QLabel("Unit"), 0, 0);
  params->addWidget(TxUnitCode, 0, 1);
  params->addWidget(TxUnitName, 0, 2);
  params->addWidget(new QLabel("Scheme"), 1, 0);
  params->addWidget(TxSchemeNo, 1, 1);
  params->addWidget(OpActive, 2, 1);
  params->addWidget(OpInactive, 2, 2);
  selectAllOnFocus(TxUnitCode);
  FBTest = named(new ReportSheetView(this), "FBTest");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FrParams);
  layout->addWidget(FBTest, 1);
}

void frmSchemeAmendTest::FormLoad() {
  ReportSheet& s = FBTest->sheet();
  s.setColumnCount(kColumns);
  writeColumnHeads(s, 1, listColumns());
  OpActive->setChecked(true);
}

// The box values are copied into the closure on this thread, because the worker must not touch
// widgets. Inactive is never read: it is simply Active not checked.
void frmSchemeAmendTest::ShowReport() {
  // Read on a worker; written here once read.
  buildAndLay([unit = TxUnitCode->text(), active = OpActive->isChecked(), serial = TxSchemeNo->text(),
               year = WorkingYear::current()](Db& db) { return schemeCopyTest(db, unit, active, serial, year); },
              [this](const QList<SchemeCopyTestRow>& rows) { listTest(rows); });
}

void frmSchemeAmendTest::listTest(const QList<SchemeCopyTestRow>& rows) {
  ReportSheet& s = FBTest->sheet();
  // The lower limits keep the range valid on a sheet with only its heading: one row used still
  // clears 2 to 2, and row 1 stays.
  s.clearRange({2, 1, std::max(s.rowCount(), 2), std::max(s.columnCount(), kColumns)});
  int row = 1;
  for (const SchemeCopyTestRow& r : rows) {
    ++row;
    // Must follow the order of the column enum, since cell c is written to column c + 1.
    const QStringList cells{r.serial, r.subCode, r.subAgent, r.amendAgent, shortDate(r.from), shortDate(r.to),
                            r.copies, r.agentSerial};
    for (int c = 0; c < kColumns; ++c)
      if (!cells[c].isEmpty()) s.setText(row, c + 1, cells[c]);
    const SheetRange whole = SheetRange::row(row, 1, kColumns);
    s.setFont(whole, arial8(!r.right(), r.right() ? SheetColor::Black : kWrongColour));
  }
  // Scrolls to the end of the list: with the last row at 20 the top row is 8, while up to row 13
  // the sheet stays at its top.
  s.setTopRow(row < 13 ? 1 : row - 12);
  platform().message("Over", Icon::None, kAppTitle);
}

int frmSchemeAmendTest::rowCounter() const { return FBTest->sheet().lastUsedRow(); }

void frmSchemeAmendTest::ExportReport() {
  // Exported as it stands, empty or not.
  SheetExport(FBTest->sheet(), {"Scheme Test", 4, rowCounter(), -1});
}

bool frmSchemeAmendTest::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver != TxUnitCode) return false;
  if (e->key() == Qt::Key_Delete) {
    TxUnitCode->clear();
    TxUnitName->clear();
    return true;
  }
  if (e->key() != Qt::Key_F1) return false;
  WorkingContext& c = ctx();
  // Emptied first so that a lookup left without a choice yields empty texts, which clear both unit
  // boxes, instead of an earlier window's result.
  c.clearLookupResults();
  frmListView::ShowForm(unitsOfUserLookup(ctx().MasterDb, ctx().UserId));
  TxUnitCode->setText(c.LookupResult1);
  TxUnitName->setText(c.LookupResult2);
  c.clearLookupResults();
  return true;
}

CIRC_REGISTER_WINDOW(frmSchemeAmendTest);

}  // namespace circ
