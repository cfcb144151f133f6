/*
 * Finds subscribers by a search text and lists them in a sheet, one row each below a row of
 * captions. A key press goes through onKey to the base's show action and so to ShowReport, which
 * reads on a worker and hands the rows to listSubscribers on the window's side. FormLoad writes
 * the captions in row 1, and a fill clears and writes from row 2 down, so they stay. Opening a row
 * passes its code to the subscriber window through the shared context.
 */
#include "masters/ui/frmSubcriberList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/Subscribers.h"

namespace circ {

namespace {

ReportForm::Buttons buttons() {
  ReportForm::Buttons b;
  b.exportText = QStringLiteral("Excel - F11");
  b.functionKeys = false;  // only F5 and Enter in the search box are bound
  return b;
}

namespace L = SubscriberListCol;

// Built on the first call and then shared by reference. Each caption is keyed by its column
// constant, the same constants listSubscribers writes by.
const QList<ReportColumn>& listColumns() {
  static const QList<ReportColumn> columns = namedColumns({{L::Serial, {"Sl No", 1500}},
                                                           {L::Code, {"Code", 3500}},
                                                           {L::Name, {"Name", 4500}},
                                                           {L::AgentCode, {"Agent Code", 2500}},
                                                           {L::AgentName, {"Agent Name", 4500}},
                                                           {L::Address1, {"Address 1", 4500}},
                                                           {L::Address2, {"Address 2", 4500}},
                                                           {L::Address3, {"Address 3", 4500}},
                                                           {L::Phone, {"Phone", 4500}},
                                                           {L::Email, {"e-mail", 4500}}});
  return columns;
}

}  // namespace

frmSubcriberList::frmSubcriberList() : ReportForm(QStringLiteral("Subscriber List"), buttons()) {
  setObjectName("frmSubcriberList");
  // The list has no Show or Print button: F5 and Enter fill it.
  CmShow->hide();
  CmPrint->hide();
  CmExport->setObjectName("CmExcel");
  CmNew = named(new QPushButton("New - F2"), "CmNew");
  CmView = named(new QPushButton("View - F3"), "CmView");
  auto* heading = headingLabel("Subscriber List", this);
  auto* frame = new QGroupBox("Search Subscriber");
  auto* search = new QGridLayout(frame);
  TxSearch = named(new QLineEdit, "TxSearch");
  search->addWidget(new QLabel("Search"), 0, 0);
  search->addWidget(TxSearch, 0, 1);
  params->addWidget(frame, 0, 0, 1, 2);
  params->addWidget(CmNew, 1, 0);
  params->addWidget(CmView, 1, 1);

  FbSubscriber = named(new ReportSheetView(this), "FbSubscriber");
  auto* grid = new QGridLayout(this);
  grid->addWidget(heading, 0, 0, 1, 2);
  grid->addWidget(FbSubscriber, 1, 0);
  grid->addWidget(FrParams, 1, 1);
  // Only the sheet's column stretches, so extra window width goes to the list and not to the
  // search pane.
  grid->setColumnStretch(0, 1);
  resize(twips(15000), twips(8000));

  connect(CmNew, &QPushButton::clicked, this, &frmSubcriberList::CmNew_Click);
  // View takes the sheet's active row and a double click the row it hit. Both end in viewRow,
  // which turns away rows without a subscriber.
  connect(CmView, &QPushButton::clicked, this, [this] { viewRow(FbSubscriber->sheet().activeRow()); });
  connect(FbSubscriber, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { viewRow(row); });
}

void frmSubcriberList::FormLoad() {
  ReportSheet& s = FbSubscriber->sheet();
  s.setColumnCount(L::Count);
  writeColumnHeads(s, 1, listColumns());
  const SheetRange header = SheetRange::row(1, L::Serial, L::Count);
  s.setFont(header, arial8(true));
  s.setCellBorders(header);
  s.setFill(header, SheetColor::LightGrey);
}

// The search text and year are copied before the worker starts, so typing during the read does not
// change the query and the worker touches no widget.
void frmSubcriberList::ShowReport() {
  // Read on a worker; written here once read.
  buildAndLay([search = TxSearch->text(), year = WorkingYear::current()](Db& db) {
    return searchSubscribers(db, search, year);
  }, [this](const QList<QStringList>& rows) { listSubscribers(rows); });
}

void frmSubcriberList::listSubscribers(const QList<QStringList>& rows) {
  ReportSheet& s = FbSubscriber->sheet();
  // The last row written. It starts on the captions, so the first subscriber goes to row 2 with
  // serial 1; after three subscribers it is 4.
  int row = 1;
  // Also removes the tail of a longer earlier list. The end is at least row 2, so a sheet holding
  // only captions does not give a range running backwards from 2 to 1.
  s.clearRange({2, L::Serial, std::max(s.rowCount(), 2), L::Count});
  namespace F = SubscriberFound;
  // Where each found field goes.
  const std::pair<int, int> cells[] = {{F::Code, L::Code},           {F::Name, L::Name},
                                       {F::AgentCode, L::AgentCode}, {F::AgentName, L::AgentName},
                                       {F::Address1, L::Address1},   {F::Address2, L::Address2},
                                       {F::Address3, L::Address3},   {F::Phone, L::Phone},
                                       {F::Email, L::Email}};
  for (const QStringList& r : rows) {
    ++row;
    s.setText(row, L::Serial, QString::number(row - 1));
    // An empty field is skipped because the clearing above already left its cell blank. value()
    // also yields an empty string for a field beyond the end of a short row, so r[field] is
    // reached only for an index that exists.
    for (const auto& [field, column] : cells)
      if (!r.value(field).isEmpty()) s.setText(row, column, r[field]);
  }
  // With nothing found, row is still 1 and there is no body to format.
  if (row > 1) s.setFont({2, L::Serial, row, L::Count}, arial8(false));
  // Scrolls to the end of the list: up to row 16 the sheet starts at the top, while a last row of
  // 40 makes row 25 the first one shown.
  s.setTopRow(row < 16 ? 1 : row - 15);
}

int frmSubcriberList::rowCounter() const { return FbSubscriber->sheet().lastUsedRow(); }

void frmSubcriberList::ExportReport() {
  SheetExport(FbSubscriber->sheet(), {windowTitle(), 4, rowCounter(), 1});
}

void frmSubcriberList::viewRow(int row) {
  // Row 1 holds the captions, whose text would otherwise be taken for a subscriber code.
  if (row < 2) return;
  const QString code = FbSubscriber->sheet().text(row, SubscriberListCol::Code);
  if (code.isEmpty()) return;
  // Set before the window is opened and before its CmCancel_Click runs, so the code is in the
  // context for both. It stays there if the window does not open.
  ctx().SelectedCode = code;
  auto* w = qobject_cast<EntryForm*>(WindowRegistry::open("frmSubcriber"));
  if (!w) return;
  w->CmCancel_Click();
  w->setFocus();
}

void frmSubcriberList::CmNew_Click() {
  if (auto* w = qobject_cast<EntryForm*>(WindowRegistry::open("frmSubcriber"))) w->CmNew_Click();
}

// Returning false leaves the key to others, so Enter outside the search box does not start a
// search.
bool frmSubcriberList::onKey(QKeyEvent* e, QWidget* receiver) {
  const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && receiver == TxSearch;
  if (e->key() != Qt::Key_F5 && !enter) return false;
  CmShow_Click();
  return true;
}

CIRC_REGISTER_WINDOW(frmSubcriberList);

}  // namespace circ
