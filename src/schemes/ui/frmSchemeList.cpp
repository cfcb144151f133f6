/*
 * Lists the schemes of the working year in a sheet, one row each below the headings in row 1, and
 * leads from a row to the scheme master. FormLoad writes the headings once and then fills the list
 * through CmShow_Click, the same way F5 and Disable refresh it. No separate list of schemes is
 * kept: viewing and disabling read the code back from the sheet's own cells. The chosen code
 * reaches the scheme master through ctx().SelectedCode.
 */
#include "schemes/ui/frmSchemeList.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportLayout.h"
#include "common/core/Db.h"
#include "common/core/ShownRecord.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/SchemeMaster.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {

// The last column's number doubles as the column count for the headings, the clearing and the fill
// loop, so a column added after it has to take its place here.
constexpr int kColumns = SchemeListCol::BillCycle;

ReportForm::Buttons buttons() {
  ReportForm::Buttons b;
  b.exportText = QStringLiteral("Excel - F11");
  b.functionKeys = false;  // F5 alone is bound (onKey); the other keys are captions only
  return b;
}

}  // namespace

frmSchemeList::frmSchemeList() : ReportForm(QStringLiteral("Scheme List"), buttons()) {
  setObjectName("frmSchemeList");
  CmPrint->hide();
  CmShow->hide();  // F5 refreshes the list
  CmExport->setObjectName("CmExcel");
  CmNew = named(new QPushButton("New - F2"), "CmNew");
  CmDisable = named(new QPushButton("Disable - F6"), "CmDisable");
  CmView = named(new QPushButton("View - F3"), "CmView");
  params->addWidget(CmNew, 0, 0);
  params->addWidget(CmView, 0, 1);
  params->addWidget(CmDisable, 1, 0);
  FbScheme = named(new ReportSheetView(this), "FbScheme");
  auto* grid = new QGridLayout(this);
  grid->addWidget(headingLabel("Scheme List", this), 0, 0, 1, 2);
  grid->addWidget(FbScheme, 1, 0);
  grid->addWidget(FrParams, 1, 1);
  grid->setColumnStretch(0, 1);
  connect(CmNew, &QPushButton::clicked, this, &frmSchemeList::CmNew_Click);
  connect(CmDisable, &QPushButton::clicked, this, &frmSchemeList::CmDisable_Click);
  // The column is dropped, so a double click on any cell of a row opens that row's scheme.
  connect(FbScheme, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { viewRow(row); });
}

// False leaves the key to the caller; true marks F5 as used here.
bool frmSchemeList::onKey(QKeyEvent* e, QWidget*) {
  if (e->key() != Qt::Key_F5) return false;
  CmShow_Click();
  return true;
}

void frmSchemeList::FormLoad() {
  ReportSheet& s = FbScheme->sheet();
  s.setColumnCount(kColumns);
  namespace C = SchemeListCol;
  const QList<ReportColumn> columns = namedColumns({{C::SlNo, {"Sl No", 1500}},
                                                    {C::Code, {"Code", 3500}},
                                                    {C::Name, {"Name", 12700}},
                                                    {C::Duration, {"Dration", 2500}},
                                                    {C::Amount, {"Amount", 4000}},
                                                    {C::BillCycle, {"Bill Cycle", 3500}}});
  writeColumnHeads(s, 1, columns);
  const SheetRange header = SheetRange::row(1, 1, kColumns);
  s.setFont(header, arial8(true));
  s.setCellBorders(header);
  s.setFill(header, SheetColor::LightGrey);
  // Runs after the headings are written; ShowReport clears from row 2 down, so a refresh never
  // touches them.
  CmShow_Click();
}

void frmSchemeList::ShowReport() {
  ReportSheet& s = FbScheme->sheet();
  // With the headings alone the row count may be 1; the max keeps the range from ending above its
  // first row.
  s.clearRange({2, 1, std::max(s.rowCount(), 2), kColumns});
  int row = 1;
  for (const QStringList& r : schemeListRows(Db::shared(), WorkingYear::current())) {
    ++row;
    s.setText(row, SchemeListCol::SlNo, QString::number(row - 1));
    // The query's values start at the code, so index 0 belongs in the Code column: each row must
    // bring its values in the order of the sheet's columns, up to the last one. The serial number
    // is counted here, so the scheme in row 2 gets 1.
    for (int c = SchemeListCol::Code; c <= kColumns; ++c) s.setText(row, c, r[c - SchemeListCol::Code]);
  }
  // Row is still 1 when no scheme was listed, and a range from row 2 to row 1 would be upside
  // down.
  if (row > 1) {
    s.setFont({2, 1, row, kColumns}, arial8(false));
    s.setHAlign({2, SchemeListCol::Amount, row, SchemeListCol::Amount}, HAlign::Right);
  }
}

int frmSchemeList::rowCounter() const { return FbScheme->sheet().lastUsedRow(); }

void frmSchemeList::ExportReport() { SheetExport(FbScheme->sheet(), {windowTitle(), 4, rowCounter(), 1}); }

void frmSchemeList::CmNew_Click() {
  if (!Config::permits("scheme_create", {"1"}, ctx().UserId)) {
    critical("You are not permitted to perform this task.   ");
    return;
  }
  // An open that yields no EntryForm ends here quietly, without a new entry started.
  if (auto* w = qobject_cast<EntryForm*>(WindowRegistry::open("frmSchemeMaster"))) w->CmNew_Click();
}

void frmSchemeList::CmDisable_Click() {
  // An older year's schemes are read, never written, as in the scheme master.
  if (!yearOpenForChanges()) return;
  // The heading row or an empty row leaves the code empty: nothing is disabled, and the list is
  // only refreshed.
  const int row = FbScheme->sheet().activeRow();
  const QString code = row >= 2 ? FbScheme->sheet().text(row, SchemeListCol::Code) : QString();
  // Retired or renamed elsewhere since it was listed: said, and the list shows it as stored.
  if (!code.isEmpty() &&
      !disableScheme(Db::shared(), WorkingYear::current(), code, FbScheme->sheet().text(row, SchemeListCol::Name)))
    info(kChangedElsewhere);
  CmShow_Click();
}

void frmSchemeList::viewRow(int row) {
  if (row < 2) return;
  const QString code = FbScheme->sheet().text(row, SchemeListCol::Code);
  if (code.isEmpty()) return;
  // The code travels in the shared context, not as an argument, so it has to be set before the
  // window is opened and before CmCancel_Click is called on it.
  ctx().SelectedCode = code;
  auto* w = qobject_cast<EntryForm*>(WindowRegistry::open("frmSchemeMaster"));
  if (!w) return;
  w->CmCancel_Click();
  w->raise();
}

CIRC_REGISTER_WINDOW(frmSchemeList);

}  // namespace circ
