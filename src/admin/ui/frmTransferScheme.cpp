// The scheme transfer windows: the older year's fixed set of subscriptions, or this year's live
// ones (a window nothing opens), listed with their subscribers, scheme heads and agents, then
// carried over with their copies.
#include <QPushButton>

#include "admin/core/YearTransfer.h"
#include "admin/ui/TransferRun.h"
#include "admin/ui/YearListForm.h"
#include "admin/ui/WorkingYearScope.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

SheetListForm::ListButtons schemeButtons() {
  SheetListForm::ListButtons b;
  b.show = QStringLiteral("Show");
  b.exportText = QStringLiteral("Excel - F11");
  b.newText.clear();
  b.view.clear();
  b.remove.clear();
  b.close = QStringLiteral("Close");
  return b;
}

}  // namespace

static_assert(SchemeTransferCol::Serial == YearListForm::kCodeColumn, "the listed rows end at the first empty serial");

class SchemeTransferForm : public YearListForm {
 protected:
  SchemeTransferForm(const QString& caption, SchemeListSource source)
      : YearListForm(caption, schemeButtons(), "Transfer", "CmTransfer"), source_(source) {
    namespace C = SchemeTransferCol;
    setColumns(namedLooks<Column>({{C::SlNo, {"Sl No", 1500}},
                                   {C::Serial, {"Code", 3500}},
                                   {C::Subscriber, {"Subscriber Name & Address", 22800}},
                                   {C::Scheme, {"Scheme", 7500}},
                                   {C::FromDate, {"From Date", 4000}},
                                   {C::ToDate, {"To Date", 3800}},
                                   {C::AgentCode, {"Agent Code", 3800}},
                                   {C::AgentName, {"Name", 6800}},
                                   {C::Status, {"Status", 1800}},
                                   {C::Remarks, {"Remarks", 5000}},
                                   {C::RegNo, {"Sl No", 5000}},
                                   {C::CanvassedBy, {"Canvassed By", 7000}},
                                   {C::SubCode, {"Sub Code", 7000}},
                                   {C::Incentive, {"Incentive", 4000}},
                                   {C::AgentSerial, {"Agent Serial No", 4000}}}));
  }

  QString exportName() const override { return windowTitle(); }

  RowsReader listReader() override {
    return [source = source_, year = WorkingYear::current()](Db& db) { return schemeListRows(db, source, year); };
  }
  int writeRows(const QList<QVariantList>& rows) override {
    // The columns up to the subscriber's code styled as text, the incentive as money.
    const int last = writeListed(rows, SchemeTransferCol::SubCode, SchemeTransferCol::Incentive);
    if (last > 1) PBar->setMaximum(last - 1);
    FBook->sheet().setTopRow(last > 12 ? last - 12 : 1);
    return last;
  }

  // The header row alone goes out before anything is listed.
  void ExportReport() override { SheetExport(FBook->sheet(), {exportName(), 4, rowCounter(), -1}); }

  void transfer() override {
    QList<ListedSubscription> listed;
    namespace C = SchemeTransferCol;
    const QStringList serials = listedColumn(C::Serial), agents = listedColumn(C::AgentCode),
                      agentSerials = listedColumn(C::AgentSerial);
    for (int i = 0; i < serials.size(); ++i) listed << ListedSubscription{serials[i], agents[i], agentSerials[i]};
    auto outcome = std::make_shared<TransferOutcome>();
    run->start([listed, outcome, scope = workingYearScope()](
                   Db& db, const TransferProgress& p) { *outcome = transferSchemes(db, listed, p, scope); },
               [outcome] {
                 const QString text = transferReport({}, *outcome);
                 if (!text.isEmpty()) info(text);
               });
  }

 private:
  SchemeListSource source_;
};

class frmTransferScheme : public SchemeTransferForm {
 public:
  frmTransferScheme() : SchemeTransferForm("Transfer Scheme", SchemeListSource::OlderYearFixedSet) {
    setObjectName("frmTransferScheme");
  }
};

class frmTransferYQ : public SchemeTransferForm {
 public:
  frmTransferYQ() : SchemeTransferForm("Transfer Solvanti", SchemeListSource::WorkingYear) {
    setObjectName("frmTransferYQ");
  }
};

CIRC_REGISTER_WINDOW(frmTransferScheme);
CIRC_REGISTER_WINDOW(frmTransferYQ);

}  // namespace circ
