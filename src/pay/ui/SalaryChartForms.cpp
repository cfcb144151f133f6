#include "pay/ui/SalaryChartForms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "pay/core/SalaryCommissionStore.h"
#include "pay/ui/ChartSheet.h"

namespace circ {

namespace {
const QString kCaption = QStringLiteral("Special Commission - BRIVO");
const QString kTitle = QStringLiteral("Special Commission Chart ");

ReportForm::Buttons chartButtons() {
  ReportForm::Buttons b;
  b.show = QStringLiteral("Show - F5");
  b.exportText = QStringLiteral("Export - F11");
  b.close = QStringLiteral("Close- F9");
  b.functionKeys = false;  // the captions name keys the window never bound
  return b;
}

QList<ChartColumn> chartColumns(ChartVariant v) {
  const bool main = v == ChartVariant::Main;
  auto hidden = [&](int width) { return main ? 0 : width; };
  return {{"Code", "", 1750},
          {"Agent Name", "", 8000},
          {"Margin", "Copies", 2000},
          {"Bill", "Days", 2000},
          {"Op. ", "Bal.", hidden(2500)},
          {main ? "PO" : "Billed", "Copies", hidden(2500)},
          {"Bill", "Amount", hidden(2500)},
          {"Ret.", "Copy", 2500},
          {"Ret.", "Amt.", hidden(2500)},
          {"Collectable", "Amount", hidden(2500)},
          {"Receipt", "Amount", hidden(2500)},
          {"Closing", "Bal", hidden(2500)},
          {"Avg", "Sales", hidden(2500)},
          {"Avg", "Rtn", hidden(2500)},
          {"Special", "Comm.", 2500},
          {main ? "SALE " : "Comm ", "Copies", 2500},
          {"Comm ", "Return", 2500}};
}
}  // namespace

SalaryChartForm::SalaryChartForm(const QString& name, ChartVariant variant)
    : ReportForm(kCaption, chartButtons()), variant_(variant) {
  setObjectName(name);
  DTFrom = dayBox("DTFrom", this);
  DTTo = dayBox("DTTo", this);
  TxPeriod = named(new QLineEdit(this), "TxPeriod");
  TxPeriod->setReadOnly(true);
  ChActive = named(new QCheckBox(QStringLiteral("Active"), this), "ChActive");
  ChInactive = named(new QCheckBox(QStringLiteral("Inactive"), this), "ChInactive");
  CmSave = named(new QPushButton(QStringLiteral("Save - F8"), this), "CmSave");
  insertButton(1, CmSave);
  CmPrint->hide();
  FBook = named(new ReportSheetView(this), "FBook");
  ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
  LbPercentage = named(new QLabel(QStringLiteral("%"), this), "LbPercentage");
  Label1 = named(new QLabel(QStringLiteral("Saving"), this), "Label1");
  for (QWidget* w : {static_cast<QWidget*>(ProgressBar1), static_cast<QWidget*>(LbPercentage),
                     static_cast<QWidget*>(Label1)})
    w->hide();  // kept for the layout; no action reports progress on them

  params->addWidget(new QLabel(QStringLiteral("From")), 0, 0);
  params->addWidget(DTFrom, 0, 1);
  params->addWidget(new QLabel(QStringLiteral("To")), 0, 2);
  params->addWidget(DTTo, 0, 3);
  params->addWidget(TxPeriod, 1, 0, 1, 4);
  params->addWidget(ChActive, 2, 0, 1, 2);
  params->addWidget(ChInactive, 2, 2, 1, 2);
  auto* grid = new QGridLayout(this);
  grid->addWidget(FrParams, 0, 0);
  grid->addWidget(FBook, 1, 0);
  grid->setRowStretch(1, 1);
  resize(twips(14000), twips(9000));

  setEnterMove(DTFrom, CmShow);
  connect(DTFrom, &QDateEdit::dateChanged, this, &SalaryChartForm::periodChanged);
  connect(DTTo, &QDateEdit::dateChanged, this, &SalaryChartForm::periodChanged);
  connect(ChActive, &QCheckBox::clicked, this, &SalaryChartForm::FormatSheet);
  connect(ChInactive, &QCheckBox::clicked, this, &SalaryChartForm::FormatSheet);
  connect(CmSave, &QPushButton::clicked, this, &SalaryChartForm::CmSave_Click);
}

void SalaryChartForm::FormLoad() {
  const WorkingContext& c = ctx();
  QDate from, to;
  proposeSalaryPeriod(c.UnitCode, SalaryCommissionStore::lastSaved(Db::shared(), c.FinDb, c.UnitCode, c.ProductCode),
                      today(), from, to);
  {
    const QSignalBlocker b1(DTFrom), b2(DTTo);
    DTFrom->setDate(from);
    DTTo->setDate(to);
  }
  periodChanged();
  ChActive->setChecked(true);
  CmSave->setEnabled(false);
}

void SalaryChartForm::periodChanged() {
  TxPeriod->setText(salaryPeriodText(DTFrom->date(), DTTo->date()));
  FormatSheet();
}

// An emptied chart cannot be saved: Save waits for the next Show.
void SalaryChartForm::FormatSheet() {
  // A chart still being read is of the choices just left.
  if (isBuilding()) cancelBuild();
  shown_.reset();
  CmSave->setEnabled(false);
  sheetRow_ = 5;
  layOutChartSheet(FBook->sheet(), chartColumns(variant_), 4, kTitle);
  ReportSheet& s = FBook->sheet();
  s.setAlignment({4, 3, std::max(s.rowCount(), 5), 17}, HAlign::Right, VAlign::Centre);
}

void SalaryChartForm::ShowReport() {
  if (!yearOpenForChanges()) return;
  FormatSheet();
  const WorkingContext& c = ctx();
  SalaryCommissionRequest r{c.FinDb,          c.UnitCode,           c.ProductCode, DTFrom->date(), DTTo->date(),
                             ChActive->isChecked(), ChInactive->isChecked(), variant_};
  // Read on a worker; laid here once read.
  buildAndLay([r](Db& db) { return SalaryCommissionChart::compute(db, r); },
              [this](SalaryCommissionChart& chart) {
                fillChart(chart);
                shown_ = std::move(chart);
                CmSave->setEnabled(true);
                ReportSheet& s = FBook->sheet();
                s.setActiveCell(s.rowCount(), s.columnCount());
                if (sheetRow_ == 5) info(QStringLiteral("No Records Found.   "));
              });
}

void SalaryChartForm::fillChart(const SalaryCommissionChart& chart) {
  ReportSheet& s = FBook->sheet();
  s.setText(3, 1, kTitle + "From " + chart.request.from.toString("dd-MMM-yyyy") + " To " +
                      chart.request.to.toString("dd-MMM-yyyy"));
  s.raiseRowCount(kChartFirstRow + int(chart.rows.size()));
  int row = 5;
  for (const SalaryCommissionRow& x : chart.rows) {
    ++row;
    s.setText(row, 1, x.agentCode);
    s.setText(row, 2, x.agentName);
    s.setNumber(row, 3, x.margin);
    s.setNumber(row, 4, x.billDays);
    s.setNumber(row, 5, x.opBal.toDouble());
    s.setNumber(row, 6, double(x.saleCopies));
    s.setNumber(row, 7, x.saleAmt.toDouble());
    s.setNumber(row, 8, double(x.retCopies));
    s.setNumber(row, 9, x.retAmt.toDouble());
    setChartNumber(s, row, 10, x.collectable.toDouble(), x.collectable > Money());
    s.setNumber(row, 11, x.receipts.toDouble());
    s.setNumber(row, 12, x.clBal.toDouble());
    setChartNumber(s, row, 13, x.avgSale, x.billDays > 0);
    setChartNumber(s, row, 14, x.avgRet, x.billDays > 0);
    s.setNumber(row, 15, x.commission.toDouble());
    s.setNumber(row, 16, double(x.commCopies));
    s.setNumber(row, 17, double(x.commReturns));
    s.setText(row, 19, x.serial);
  }
  sheetRow_ = row;
  if (row > 5) {
    SheetFont body;
    body.name = QStringLiteral("ARIAL");
    body.size = 8;
    s.setFont({6, 1, row, 17}, body);
    s.setAlignment({6, 1, row, 2}, HAlign::Left, VAlign::Centre);
    s.setAlignment({6, 3, row, 17}, HAlign::Right, VAlign::Centre);
    s.setNumberFormat({6, 3, row, 17}, "0.00");
    s.setNumberFormat({6, 6, row, 6}, "0");
  }
  if (row > 15) s.setTopRow(row - 10);
}

void SalaryChartForm::CmSave_Click() {
  if (hourglassShown() || !shown_) return;
  if (!askYesNo(QStringLiteral("Are You Sure You Want To Generate Special Commission Chart ?"))) return;
  Hourglass h;
  try {
    const auto result = SalaryCommissionStore::save(Db::shared(), *shown_, ctx().userIdNumber(), now());
    if (result == SalaryCommissionStore::Result::AlreadySaved) {
      critical(kSalaryPeriodSavedMessage);
      return;
    }
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  CmSave->setEnabled(false);
  info(QStringLiteral("Special Commission Data Saved.   "));
}

void SalaryChartForm::ExportReport() {
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(),
              {kCaption + " " + ctx().UnitCode + " " + DTFrom->date().toString("dd-MMM-yyyy"), 4, sheetRow_, 5});
}

frmrptSalary::frmrptSalary() : SalaryChartForm(QStringLiteral("frmrptSalary"), ChartVariant::Main) {}
frmrptSalaryBkup::frmrptSalaryBkup() : SalaryChartForm(QStringLiteral("frmrptSalaryBkup"), ChartVariant::Backup) {}

CIRC_REGISTER_WINDOW(frmrptSalary);
CIRC_REGISTER_WINDOW(frmrptSalaryBkup);

}  // namespace circ
