#include "masters/ui/frmSubcriberList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "common/core/Db.h"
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

constexpr int kColumns = 10;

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
  grid->setColumnStretch(0, 1);
  resize(twips(15000), twips(8000));

  connect(CmNew, &QPushButton::clicked, this, &frmSubcriberList::CmNew_Click);
  connect(CmView, &QPushButton::clicked, this, [this] { viewRow(FbSubscriber->sheet().activeRow()); });
  connect(FbSubscriber, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { viewRow(row); });
}

void frmSubcriberList::FormLoad() {
  ReportSheet& s = FbSubscriber->sheet();
  s.setColumnCount(kColumns);
  s.setColumnWidths(1, {1500, 3500, 4500, 2500, 4500, 4500, 4500, 4500, 4500, 4500});
  const QStringList headers{"Sl No",     "Code",      "Name",      "Agent Code", "Agent Name",
                            "Address 1", "Address 2", "Address 3", "Phone",      "e-mail"};
  for (int c = 1; c <= kColumns; ++c) s.setText(1, c, headers[c - 1]);
  const SheetRange header = SheetRange::row(1, 1, kColumns);
  s.setFont(header, arial8(true));
  s.setCellBorders(header);
  s.setFill(header, SheetColor::LightGrey);
}

void frmSubcriberList::ShowReport() {
  // Read on a worker; written here once read.
  buildAndLay([search = TxSearch->text(), year = WorkingYear::current()](Db& db) {
    return searchSubscribers(db, search, year);
  }, [this](const QList<QStringList>& rows) { listSubscribers(rows); });
}

void frmSubcriberList::listSubscribers(const QList<QStringList>& rows) {
  ReportSheet& s = FbSubscriber->sheet();
  rowCounter_ = 1;
  s.clearRange({2, 1, std::max(s.rowCount(), 2), kColumns});
  for (const QStringList& r : rows) {
    ++rowCounter_;
    s.setText(rowCounter_, 1, QString::number(rowCounter_ - 1));
    for (int c = 0; c < r.size(); ++c)
      if (!r[c].isEmpty()) s.setText(rowCounter_, c + 2, r[c]);
  }
  if (rowCounter_ > 1) s.setFont({2, 1, rowCounter_, kColumns}, arial8(false));
  s.setTopRow(rowCounter_ < 16 ? 1 : rowCounter_ - 15);
}

void frmSubcriberList::ExportReport() {
  SheetExport(FbSubscriber->sheet(), {windowTitle(), 4, rowCounter_, 1});
}

void frmSubcriberList::viewRow(int row) {
  if (row < 2) return;
  const QString code = FbSubscriber->sheet().text(row, 2);
  if (code.isEmpty()) return;
  ctx().SelectedCode = code;
  auto* w = qobject_cast<EntryForm*>(WindowRegistry::open("frmSubcriber"));
  if (!w) return;
  w->CmCancel_Click();
  w->setFocus();
}

void frmSubcriberList::CmNew_Click() {
  if (auto* w = qobject_cast<EntryForm*>(WindowRegistry::open("frmSubcriber"))) w->CmNew_Click();
}

bool frmSubcriberList::onKey(QKeyEvent* e, QWidget* receiver) {
  const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && receiver == TxSearch;
  if (e->key() != Qt::Key_F5 && !enter) return false;
  CmShow_Click();
  return true;
}

CIRC_REGISTER_WINDOW(frmSubcriberList);

}  // namespace circ
