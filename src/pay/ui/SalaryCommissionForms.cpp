/*
 * Shows the saved special commission chart of a period, finalizes it, and lets an agent's
 * additions, deductions and remarks be edited. Show reads the rows on a worker, lays them out,
 * under area headings if asked, and keeps the records as read. Those records go back to the store
 * with a finalize or an edit, so a row changed at another workstation is noticed. A double click
 * on an agent's row fills the single edit window, which has the chart shown again after an update.
 * The windows find each other through weak static pointers.
 */
#include "pay/ui/SalaryCommissionForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/core/CategoryLookups.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "pay/core/SalaryCommissionChart.h"
#include "pay/core/SalaryCommissionStore.h"
#include "common/core/NamedColumns.h"
#include "pay/ui/ChartSheet.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {
const QString kCaption = QStringLiteral("Special Commission - BRIVO");
const QString kTitle = QStringLiteral("Special Commission Chart ");

namespace C = SavedChartCol;

// Built on the first call and handed out by reference afterwards. The columns of width 0 hold
// their place in the numbering; of these layRows writes only Finalized, as 1 or 0, which a double
// click reads back from the sheet.
const QList<ReportColumn>& savedColumns() {
  static const QList<ReportColumn> c = namedColumns({
      {C::Serial, {"No", 1000, false, ""}},
      {C::Code, {"Code", 1750, false, ""}},
      {C::Name, {"Agent Name", 8000, false, ""}},
      {C::Margin, {"Margin", 2000, false, "Copies"}},
      {C::BillDays, {"Bill", 2000, false, "Days"}},
      {C::Opening, {"Op. ", 0, false, "Bal."}},
      {C::Copies, {"SP + RET", 2500, false, "Copies"}},
      {C::BilledAmount, {"Billed", 0, false, "Amount"}},
      {C::ReturnCopies, {"Ret.", 2500, false, "Copy"}},
      {C::ReturnAmount, {"Ret.", 0, false, "Amt."}},
      {C::Collectable, {"Collectable", 0, false, "Amount"}},
      {C::Receipts, {"Receipt", 0, false, "Amount"}},
      {C::Closing, {"Closing", 0, false, "Bal"}},
      {C::AverageSale, {"Avg", 0, false, "Sales"}},
      {C::AverageReturn, {"Avg", 0, false, "Rtn"}},
      {C::CommissionCopies, {"Spl.Comm", 2500, false, "Copies"}},
      {C::Commission, {"Special", 2500, false, "Comm."}},
      {C::Additions, {"Additions", 2500, false, ""}},
      {C::Deductions, {"Deductions", 2500, false, ""}},
      {C::Net, {"Net", 2500, false, "Comm."}},
      {C::Finalized, {"Finalize", 0, false, ""}},
      {C::Remarks, {"Remarks", 10000, false, ""}},
      {C::AccountNo, {"Account No", 6000, false, ""}},
      {C::Bank, {"Bank", 6000, false, ""}},
  });
  return c;
}

ReportForm::Buttons savedButtons() {
  ReportForm::Buttons b;
  b.exportText = QStringLiteral("Export - F11");
  b.close = QStringLiteral("Close- F9");
  b.functionKeys = false;
  return b;
}

SheetFont arial(double size, bool bold) {
  SheetFont f;
  f.name = QStringLiteral("ARIAL");
  f.size = size;
  f.bold = bold;
  return f;
}

// The chart window constructed last, for the edit window to refresh. The QPointer turns null when
// that window is destroyed, so it is tested before use.
QPointer<frmrptSpecialCommission>& openChart() {
  static QPointer<frmrptSpecialCommission> w;
  return w;
}
}  // namespace

frmrptSpecialCommission::frmrptSpecialCommission() : ReportForm(kCaption, savedButtons()) {
  setObjectName("frmrptSpecialCommission");
  DTFrom = dayBox("DTFrom", this);
  DTTo = dayBox("DTTo", this);
  TxPeriod = named(new QLineEdit(this), "TxPeriod");
  TxPeriod->setReadOnly(true);
  CbCategory = named(new QComboBox(this), "CbCategory");
  TxPromoterCode = named(new QLineEdit(this), "TxPromoterCode");
  TxPromoterCode->setReadOnly(true);
  LbPromoterName = named(new QLabel(this), "LbPromoterName");
  ChAcNo = named(new QCheckBox(QStringLiteral("With Account No"), this), "ChAcNo");
  ChWithoutAcNo = named(new QCheckBox(QStringLiteral("Without Account No"), this), "ChWithoutAcNo");
  CmSave = named(new QPushButton(QStringLiteral("Finalize - F8"), this), "CmSave");
  insertButton(1, CmSave);
  CmPrint->hide();  // the chart has no print
  FBook = named(new ReportSheetView(this), "FBook");

  params->addWidget(new QLabel(QStringLiteral("From")), 0, 0);
  params->addWidget(DTFrom, 0, 1);
  params->addWidget(new QLabel(QStringLiteral("To")), 0, 2);
  params->addWidget(DTTo, 0, 3);
  params->addWidget(new QLabel(QStringLiteral("Billing Period")), 1, 0);
  params->addWidget(TxPeriod, 1, 1, 1, 3);
  params->addWidget(new QLabel(QStringLiteral("Category")), 2, 0);
  params->addWidget(CbCategory, 2, 1);
  params->addWidget(TxPromoterCode, 2, 2);
  params->addWidget(LbPromoterName, 2, 3);
  params->addWidget(ChAcNo, 3, 0, 1, 2);
  params->addWidget(ChWithoutAcNo, 3, 2, 1, 2);
  auto* grid = new QGridLayout(this);
  grid->addWidget(FrParams, 0, 0);
  grid->addWidget(FBook, 1, 0);
  grid->setRowStretch(1, 1);
  resize(twips(15000), twips(9000));

  // F1 in the period box: the saved salary periods; a choice sets the dates (and so empties the chart).
  BillingPeriodPicker::Options po;
  po.closings = [] { return ClosedDates(FinalizeType::SalaryCommission, WorkingYear::current()); };
  po.rule = PeriodRule::forProduct(ctx().ProductCode);
  po.title = QStringLiteral("Salary Periods");
  new BillingPeriodPicker(TxPeriod, DTFrom, DTTo, po);
  // F1 in the area-group box while "Area" is chosen.
  new QueryPicker(
      TxPromoterCode, LbPromoterName,
      [this]() -> std::optional<LookupRequest> {
        // "Area" is the only entry, at index 0. With nothing chosen the index is -1 and there is
        // no lookup.
        if (CbCategory->currentIndex() != 0) return std::nullopt;
        return areaGroupLookup(WorkingYear::current(), AreaOrder::Stored);
      },
      [](const QString& name) { return name + "  "; });
  setEnterMove(DTFrom, CmShow);
  setEnterMove(TxPeriod, CmShow);
  setEnterMove(TxPromoterCode, CmShow);
  // A new date only empties the sheet and waits for Show, while the two account boxes run Show at
  // once.
  connect(DTFrom, &QDateEdit::dateChanged, this, &frmrptSpecialCommission::SetSheet);
  connect(DTTo, &QDateEdit::dateChanged, this, &frmrptSpecialCommission::SetSheet);
  connect(ChAcNo, &QCheckBox::clicked, this, [this] { CmShow_Click(); });
  connect(ChWithoutAcNo, &QCheckBox::clicked, this, [this] { CmShow_Click(); });
  connect(CmSave, &QPushButton::clicked, this, &frmrptSpecialCommission::CmSave_Click);
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { FBook_DblClick(row); });
  openChart() = this;
}

void frmrptSpecialCommission::FormLoad() {
  const WorkingContext& c = ctx();
  const QDate last = SalaryCommissionStore::lastSaved(Db::shared(), c.FinDb, c.UnitCode, c.ProductCode);
  // The day after the last saved date, or tomorrow when nothing is saved yet. A last date of 31
  // March proposes 1 April to 30 April: one month on is 1 May, less a day.
  const QDate from = (last.isValid() ? last : today()).addDays(1);
  {
    const QSignalBlocker b1(DTFrom), b2(DTTo);
    DTFrom->setDate(from);
    DTTo->setDate(from.addMonths(1).addDays(-1));
  }
  SetSheet();
  CbCategory->addItem(QStringLiteral("Area"));
  // A combo box selects the first item added to an empty list, so the choice is taken back here
  // and the chart starts ungrouped.
  CbCategory->setCurrentIndex(-1);
  CmSave->setEnabled(false);
}

void frmrptSpecialCommission::SetSheet() {
  // The serial number to the bill days stay in view.
  layOutChartSheet(FBook->sheet(), savedColumns(), C::BillDays, kTitle);
  ReportSheet& s = FBook->sheet();
  const int last = std::max(s.rowCount(), 5);
  s.setAlignment({4, C::Serial, last, C::Name}, HAlign::Left, VAlign::Centre);
  s.setAlignment({4, C::Deductions, last, C::AccountNo}, HAlign::Left, VAlign::Centre);
  s.setAlignment({4, C::Margin, last, C::Additions}, HAlign::Right, VAlign::Centre);
  // Cleared with the sheet, so a double click on the emptied chart finds no agent behind the row.
  rows_.clear();
  rowOfSheetRow_.clear();
  sheetRow_ = 5;
}

void frmrptSpecialCommission::ShowReport() {
  SetSheet();
  const WorkingContext& c = ctx();
  ReportSheet& s = FBook->sheet();
  s.setRowCount(1000);
  s.setText(3, 1, kTitle + "From " + DTFrom->date().toString("dd-MMM-yyyy") + " To " +
                      DTTo->date().toString("dd-MMM-yyyy"));
  SavedChartRequest r;
  r.schema = c.FinDb;
  r.masterSchema = c.MasterDb;
  r.unit = c.UnitCode;
  r.product = c.ProductCode;
  r.from = DTFrom->date();
  r.to = DTTo->date();
  // The closure below carries this flag and both dates from the request, so layRows groups by what
  // was read and not by what the box says when the read ends.
  r.byArea = CbCategory->currentIndex() == 0;
  r.areaGroup = TxPromoterCode->text();
  r.withAccount = ChAcNo->isChecked();
  r.withoutAccount = ChWithoutAcNo->isChecked();
  // Read on a worker; laid here once read.
  buildAndLay([r](Db& db) { return SavedSalaryCharts::readShown(db, r); },
              [this, byArea = r.byArea, from = r.from, to = r.to](SavedChart& chart) {
                layRows(std::move(chart), byArea, from, to);
              });
}

// Counts sheetRow_ up from the 5 that SetSheet left, so SetSheet must have run first. Each agent
// or heading row adds one entry to rowOfSheetRow_: the agent's index in rows_, or -1 for a
// heading. Agents in the areas North, North, South fill rows 6 to 10 with the entries -1, 0, 1,
// -1, 2.
void frmrptSpecialCommission::layRows(SavedChart chart, bool byArea, const QDate& from, const QDate& to) {
  ReportSheet& s = FBook->sheet();
  rows_ = std::move(chart.rows);
  shownPeriod_ = std::move(chart.period);
  shownAgents_ = std::move(chart.agents);
  // Finalize and the edit window take the period from here, as the date boxes may have changed
  // since.
  shownFrom_ = from;
  shownTo_ = to;
  Money comm, dr, cr, net;
  QString lastArea;
  int serial = 0;
  for (int i = 0; i < rows_.size(); ++i) {
    const SavedChartRow& x = rows_[i];
    // Compares with the row before only, so the rows must come grouped by area or a heading would
    // repeat. The test for the first row gives it a heading even when its area name is empty and
    // so equal to the initial lastArea.
    if (byArea && (i == 0 || x.areaName != lastArea)) {
      ++sheetRow_;
      rowOfSheetRow_ << -1;
      s.setText(sheetRow_, C::Name, x.areaName);
      s.setFont({sheetRow_, C::Serial, sheetRow_, C::Finalized}, arial(8, true));
      lastArea = x.areaName;
    }
    const int row = ++sheetRow_;
    rowOfSheetRow_ << i;
    // Counts agents and not headings, and runs on across the areas, so it ends as the total count.
    s.setText(row, C::Serial, QString::number(++serial));
    s.setText(row, C::Code, x.agentCode);
    s.setText(row, C::Name, x.agentName);
    s.setNumber(row, C::Margin, x.margin);
    s.setNumber(row, C::BillDays, x.billDays);
    s.setNumber(row, C::Copies, double(x.retCopies + x.commCopies));
    s.setNumber(row, C::ReturnCopies, double(x.retCopies));
    s.setNumber(row, C::CommissionCopies, double(x.commCopies));
    s.setNumber(row, C::Commission, x.commission.toDouble());
    s.setNumber(row, C::Additions, x.additions.toDouble());
    s.setNumber(row, C::Deductions, x.deductions.toDouble());
    s.setNumber(row, C::Net, x.net().toDouble());
    s.setNumber(row, C::Finalized, x.finalized ? 1 : 0);
    s.setText(row, C::Remarks, x.remarks);
    s.setText(row, C::AccountNo, x.accountNo);
    s.setText(row, C::Bank, x.bank);
    comm += x.commission;
    dr += x.additions;
    cr += x.deductions;
    net += x.net();
    CmSave->setEnabled(!x.finalized);  // the last agent row decides
    s.setFont({row, C::Serial, row, C::Count}, arial(8, false));
    s.setAlignment({row, C::Serial, row, C::Name}, HAlign::Left, VAlign::Centre);
    s.setAlignment({row, C::Finalized, row, C::Count}, HAlign::Left, VAlign::Centre);
    s.setAlignment({row, C::Margin, row, C::Net}, HAlign::Right, VAlign::Centre);
    // Two decimals go on the whole stretch first, then the loop sets some columns to whole
    // numbers; in the other order the decimals would win.
    s.setNumberFormat({row, C::Margin, row, C::Net}, "0.00");
    for (int col : {C::Margin, C::BillDays, C::Copies, C::ReturnCopies, C::Closing, C::AverageSale,
                    C::CommissionCopies})
      s.setNumberFormat(SheetRange::cell(row, col), "0");
  }
  // Leaves one blank row: agents down to row 10 put the totals in row 12. Neither row has an entry
  // in rowOfSheetRow_, so a double click there does nothing.
  const int total = sheetRow_ + 2;
  sheetRow_ = total;
  s.setText(total, C::Code, "Total Count : " + QString::number(serial));
  s.setNumber(total, C::Commission, comm.toDouble());
  s.setNumber(total, C::Additions, dr.toDouble());
  s.setNumber(total, C::Deductions, cr.toDouble());
  s.setNumber(total, C::Net, net.toDouble());
  s.setFont({total, C::Serial, total, C::Count}, arial(10, true));
  s.setHAlign({total, C::Serial, total, C::Count}, HAlign::Right);
  s.setNumberFormat({total, C::Serial, total, C::Count}, "0.00");
  if (sheetRow_ > 15) s.setTopRow(sheetRow_ - 10);
  s.setRowCount(sheetRow_ + 5);
  // The totals are laid even for an empty chart, in row 7, so emptiness is read from rows_ and not
  // from sheetRow_.
  if (rows_.isEmpty()) info(QStringLiteral("No Records Found.   "));
}

void frmrptSpecialCommission::CmSave_Click() {
  if (!mayFinalizeSalaryChart(ctx().UserGroupCode)) {
    critical(kNotAllowedToFinalize);
    return;
  }
  if (!yearOpenForChanges() || isBuilding()) return;
  const WorkingContext& c = ctx();
  // Marked on the window's worker: rows another workstation holds are waited for while the
  // window stays live, and Cancel stops it with nothing marked (a stop that came once the rows
  // were marked is said so, and the chart shown as marked). A database error's text is shown
  // here by the base, as before.
  // The period as the chart showed it: rows edited at another workstation since are not
  // finalised unseen; the chart is shown afresh.
  auto changed = std::make_shared<bool>(false);
  // Copies of the context and of the shown records go in, so the worker reads nothing of the
  // window; changed is the shared flag it answers through.
  startSave(
      [schema = c.FinDb, unit = c.UnitCode, product = c.ProductCode, from = shownFrom_, to = shownTo_,
       shown = shownPeriod_, group = c.UserGroupCode, changed](Db& db, const std::atomic_bool&) {
        *changed = false;
        // This one exception becomes the flag, so the closure below can give its own message and
        // show the chart again; other errors leave the job as exceptions.
        try {
          SavedSalaryCharts::finalize(db, shown, schema, unit, product, from, to, group);
        } catch (const ChangedElsewhere&) {
          *changed = true;
        }
      },
      [this, changed] {
        if (*changed) {
          info(kChangedElsewhere);
          CmShow_Click();
          return;
        }
        CmSave->setEnabled(false);
        info(QStringLiteral("Special Commission Data Saved.   "));
        CmShow_Click();
      },
      [this] {
        CmSave->setEnabled(false);
        if (isVisible()) CmShow_Click();
      });
}

// Delete in the category box: no grouping, and no area group either.
bool frmrptSpecialCommission::onKey(QKeyEvent* e, QWidget* receiver) {
  // Other keys and other boxes are left alone. After the Delete the shown chart keeps its grouping
  // until the next Show reads the empty choice.
  if (receiver != CbCategory || e->type() != QEvent::KeyPress || e->key() != Qt::Key_Delete) return false;
  CbCategory->setCurrentIndex(-1);
  TxPromoterCode->clear();
  return true;
}

// Goes from the sheet row to the agent through rowOfSheetRow_. With the entries -1, 0, 1, -1, 2
// from row 6 on, row 10 leads to index 2, while row 9 is a heading and is ignored, as are rows
// outside the list.
void frmrptSpecialCommission::FBook_DblClick(int row) {
  const int at = row - kChartFirstRow;
  if (at < 0 || at >= rowOfSheetRow_.size() || rowOfSheetRow_[at] < 0) return;
  const ReportSheet& s = FBook->sheet();
  // Refused before the window opens. A row finalized after the chart was read gets past this test
  // and is met by the store's result in CmUpdate_Click.
  if (s.number(row, C::Finalized) == 1) {
    critical(kSalaryEntryFinalizedMessage);
    return;
  }
  // The period the chart showed, which its shown rows are of.
  frmEditSal::SetValues(s.text(row, C::Code), s.text(row, C::Name), shownFrom_, shownTo_,
                        s.number(row, C::Commission), s.number(row, C::Additions), s.number(row, C::Deductions),
                        s.number(row, C::Net), shownAgents_.value(ShownRecords::keyOf(s.text(row, C::Code))));
}

void frmrptSpecialCommission::ExportReport() {
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(),
              {kCaption + " " + ctx().UnitCode + " " + DTFrom->date().toString("dd-MMM-yyyy"), 4, sheetRow_, 4});
}

// ---- the edit window

namespace {
// Holds the one edit window: closing deletes it through WA_DeleteOnClose, the pointer turns null,
// and the next SetValues builds a new one.
QPointer<frmEditSal>& editWindow() {
  static QPointer<frmEditSal> w;
  return w;
}
// Fixed notation without an exponent, 1234.5 as 1234.50; SetValues parses the result into Money.
QString twoDecimals(double v) { return QString::number(v, 'f', 2); }
}  // namespace

frmEditSal::frmEditSal() {
  setObjectName("frmEditSal");
  setWindowTitle(QStringLiteral("Edit Special Commission"));
  auto* heading = headingLabel(QStringLiteral("Edit Special Commission"), this);
  heading->setFont(QFont(QStringLiteral("Times New Roman"), 14));
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  TxAgentName = named(new QLineEdit(this), "TxAgentName");
  DTFrom = dayBox("DTFrom", this);
  DTTo = dayBox("DTTo", this);
  TxComm = named(new QLineEdit(this), "TxComm");
  TxAdditions = named(new AmountEdit(this), "TxAdditions");
  TxDeductions = named(new AmountEdit(this), "TxDeductions");
  TxNet = named(new QLineEdit(this), "TxNet");
  TxRemarks = named(new QLineEdit(this), "TxRemarks");
  CmUpdate = named(new QPushButton(QStringLiteral("&Update"), this), "CmUpdate");
  CmClose = named(new QPushButton(QStringLiteral("&Cancel"), this), "CmClose");
  for (QLineEdit* e : {TxAgentCode, TxAgentName, TxComm, TxNet}) e->setReadOnly(true);
  for (QLineEdit* e : {TxComm, TxNet}) e->setAlignment(Qt::AlignRight);
  auto* g = new QGridLayout(this);
  g->addWidget(heading, 0, 0, 1, 4);
  const QList<std::pair<QString, QWidget*>> rows{{"Code", TxAgentCode},       {"Name", TxAgentName},
                                                 {"From", DTFrom},            {"To", DTTo},
                                                 {"Commission", TxComm},      {"Additions", TxAdditions},
                                                 {"Deductions", TxDeductions}, {"Net Commission", TxNet},
                                                 {"Remarks", TxRemarks}};
  // Row 0 is the heading; the nine fields take rows 1 to 9, which leaves r at 10 for the buttons.
  int r = 1;
  for (const auto& [label, w] : rows) {
    g->addWidget(new QLabel(label, this), r, 0);
    g->addWidget(w, r++, 1, 1, 3);
  }
  g->addWidget(CmUpdate, r, 2);
  g->addWidget(CmClose, r, 3);
  connect(TxAdditions, &QLineEdit::textChanged, this, &frmEditSal::ComputeNet);
  connect(TxDeductions, &QLineEdit::textChanged, this, &frmEditSal::ComputeNet);
  connect(CmUpdate, &QPushButton::clicked, this, &frmEditSal::CmUpdate_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  setAttribute(Qt::WA_DeleteOnClose);
}

frmEditSal* frmEditSal::SetValues(const QString& xAgentCode, const QString& xAgentName, const QDate& xFromDate,
                                  const QDate& xToDate, double xComm, double xDr, double xCr, double xNet,
                                  const ShownRecord& shown) {
  QPointer<frmEditSal>& w = editWindow();
  const bool fresh = !w;
  if (fresh) w = new frmEditSal();
  w->TxAgentCode->setText(xAgentCode);
  w->TxAgentName->setText(xAgentName);
  w->DTFrom->setDate(xFromDate);
  w->DTTo->setDate(xToDate);
  // Set before the additions and deductions, because a change in either box runs ComputeNet, which
  // reads this text.
  w->TxComm->setText(twoDecimals(xComm));
  w->TxAdditions->setValue(Money::parse(twoDecimals(xDr)));
  w->TxDeductions->setValue(Money::parse(twoDecimals(xCr)));
  // Set after the amounts, since a reused window may work out a passing net with the former
  // agent's deductions: 1000 commission, 100 additions and 50 left over give 1050 until the new
  // deductions are in.
  w->TxNet->setText(twoDecimals(xNet));
  w->shown_ = shown;
  if (fresh) {
    WindowRegistry::showChild(w);
    CentreForm(w);
  } else {
    w->show();
    w->raise();
  }
  return w;
}

// Adds in Money and not in double: 1000.00 plus 150.00 less 25.50 gives 1124.50.
void frmEditSal::ComputeNet() {
  const Money comm = Money::parse(TxComm->text());
  TxNet->setText((comm + TxAdditions->value() - TxDeductions->value()).toString(2));
}

// Saves on this thread through the shared connection, not on a worker as the chart's finalize
// does. A refusal or a database error leaves the window open with what was typed; only a row
// changed elsewhere closes it.
void frmEditSal::CmUpdate_Click() {
  if (!yearOpenForChanges()) return;
  const WorkingContext& c = ctx();
  SalaryEdit e{c.FinDb,         c.UnitCode,          c.ProductCode,           TxAgentCode->text(), DTFrom->date(),
               DTTo->date(),    TxAdditions->value(), TxDeductions->value(), Money::parse(TxNet->text()),
               TxRemarks->text()};
  // The edit's rule, told here and met again by the store inside its save.
  const auto refused = [this](const FieldCheck& check) {
    critical(check.message);
    // The field is looked up by object name, so the names given in the constructor must agree with
    // those the check reports; without a match only the message appears.
    if (auto* box = findChild<QWidget*>(check.field)) box->setFocus();
  };
  if (const FieldCheck check = checkSalaryEdit(e); !check.ok()) return refused(check);
  SavedSalaryCharts::EditResult result;
  try {
    result = SavedSalaryCharts::edit(Db::shared(), shown_, e);
  } catch (const FieldRefused& r) {
    return refused(r.check);
  } catch (const DbError& err) {
    info(err.text());
    return;
  } catch (const ChangedElsewhere&) {
    // Changed at another workstation since the chart showed it: the chart is shown afresh, and
    // the row is edited again from it.
    info(kChangedElsewhere);
    if (frmrptSpecialCommission* chart = openChart()) chart->CmShow_Click();
    // The record in shown_ is out of date now, and another update from here would start from it.
    close();
    return;
  }
  if (result == SavedSalaryCharts::EditResult::Finalized) {
    critical(kSalaryEntryFinalizedMessage);
  } else {
    info("Special Commission for " + TxAgentCode->text().trimmed() + " Updated!");
  }
  if (frmrptSpecialCommission* chart = openChart()) chart->CmShow_Click();
}

// Only the chart is registered here; the edit window is opened through SetValues, which needs a
// chart row.
CIRC_REGISTER_WINDOW(frmrptSpecialCommission);

}  // namespace circ
