// The free-copy transfer: the older year's free copies of the unit and product, narrowed by a
// search text, then carried over with their copy lines.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "admin/core/YearTransfer.h"
#include "admin/ui/TransferRun.h"
#include "admin/ui/YearListForm.h"
#include "admin/ui/WorkingYearScope.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

// "Transfer Free" and "Close - F9" alone; F5 and Enter in the search box list.
SheetListForm::ListButtons freeCopyButtons() {
  SheetListForm::ListButtons b;
  b.show.clear();
  b.exportText.clear();
  b.newText.clear();
  b.view.clear();
  b.remove.clear();
  return b;
}

}  // namespace

static_assert(FreeCopyTransferCol::Serial == YearListForm::kCodeColumn, "the listed rows end at the first empty serial");

class frmTransferFreeCopy : public YearListForm {
 public:
  QLineEdit* TxSearch;

  frmTransferFreeCopy() : YearListForm("Free Copy Details List", freeCopyButtons(), "Transfer Free", "CmTransferFree") {
    setObjectName("frmTransferFreeCopy");
    CmExport->hide();
    auto* frame = named(new QGroupBox("Search", this), "Frame2");
    auto* row = new QHBoxLayout(frame);
    row->addWidget(named(new QLabel("Search", frame), "Label1"));
    TxSearch = named(new QLineEdit(frame), "TxSearch");
    row->addWidget(TxSearch, 1);
    params->addWidget(frame, 0, 0, 1, -1);
    namespace C = FreeCopyTransferCol;
    setColumns(namedLooks<Column>({{C::SlNo, {"Sl No", 1500}},
                                   {C::Serial, {"Code", 3500}},
                                   {C::Subscriber, {"Subscriber", 15000}},
                                   {C::FromDate, {"From Date", 4000}},
                                   {C::ToDate, {"To Date", 3800}},
                                   {C::AgentCode, {"Agent", 3000}},
                                   {C::AgentName, {"Agent Name", 10800}},
                                   {C::Copies, {"Copies", 1200}},
                                   {C::Remarks, {"Remarks", 5200}},
                                   {C::AgentSerial, {"Agent Serial No", 3000}},
                                   {C::BillableFree, {"Billable Free", 3000}}}));
  }

 protected:
  QString exportName() const override { return windowTitle(); }
  RowsReader listReader() override {
    return [search = TxSearch->text(), year = WorkingYear::current()](Db& db) {
      return olderFreeCopyListRows(db, search, year);
    };
  }
  int writeRows(const QList<QVariantList>& rows) override { return writeListed(rows, FreeCopyTransferCol::BillableFree, 0); }
  void ExportReport() override {}

  void openRow(int row) override {
    const QString serial = FBook->sheet().text(row, FreeCopyTransferCol::Serial).trimmed();
    if (!serial.isEmpty()) EntryForm::showRecord("frmFreeCopyDetails", serial);
  }

  bool onKey(QKeyEvent* e, QWidget* receiver) override {
    if (receiver == TxSearch && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
      CmShow_Click();
      return true;
    }
    return YearListForm::onKey(e, receiver);
  }

  void transfer() override {
    const QStringList serials = listedColumn(FreeCopyTransferCol::Serial);
    auto outcome = std::make_shared<TransferOutcome>();
    run->start([serials, outcome, scope = workingYearScope()](
                   Db& db, const TransferProgress& p) { *outcome = transferFreeCopies(db, serials, p, scope); },
               [outcome] { info(transferReport("Completed", *outcome)); });
  }
};

CIRC_REGISTER_WINDOW(frmTransferFreeCopy);

}  // namespace circ
