#include "pay/ui/BonusForms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/AgentsLookup.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"
#include <QRegularExpression>
#include "common/core/WorkingContext.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "pay/ui/ChartSheet.h"

namespace circ {

namespace {
const QString kCaption = QStringLiteral("Onam Bonus");

ReportForm::Buttons bonusButtons() {
  ReportForm::Buttons b;
  b.exportText = QStringLiteral("Export- F11");
  b.close = QStringLiteral("Close- F9");
  return b;
}

const ReportLayout& bonusLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              {{"Code", 1750}, {"Agent Name", 10750}, {"Amount", 2000, true}, {"1 % Bonus ", 2500, true}});
  return l;
}

SheetFont arial8() {
  SheetFont f;
  f.name = QStringLiteral("ARIAL");
  f.size = 8;
  return f;
}

// The printed line of a row: code 8 and name 23 left, amount and bonus 10 right.
QString bonusLine(const QString& code, const QString& name, const QString& amount, const QString& bonus) {
  return code.leftJustified(8, ' ', true) + name.leftJustified(23, ' ', true) + amount.rightJustified(10, ' ', true) +
         bonus.rightJustified(10, ' ', true);
}
QString twoDecimals(double v) { return QString::number(v, 'f', 2); }
}  // namespace

frmrptAnnualBonus::frmrptAnnualBonus() : ReportForm(kCaption, bonusButtons()) {
  setObjectName("frmrptAnnualBonus");
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  TxAgentName = named(new QLineEdit(this), "TxAgentName");
  TxRound = named(new AmountEdit(this), "TxRound");
  FBook = named(new ReportSheetView(this), "FBook");
  params->addWidget(new QLabel(QStringLiteral("Agent Code")), 0, 0);
  params->addWidget(TxAgentCode, 0, 1);
  params->addWidget(TxAgentName, 0, 2);
  params->addWidget(new QLabel(QStringLiteral("Round Off")), 1, 0);
  params->addWidget(TxRound, 1, 1);
  auto* grid = new QGridLayout(this);
  grid->addWidget(FrParams, 0, 0);
  grid->addWidget(FBook, 1, 0);
  grid->setRowStretch(1, 1);
  resize(twips(12000), twips(8000));
  // F1 in the code box: the unit's enabled agents whose code or name holds the typed text.
  new QueryPicker(TxAgentCode, TxAgentName, [this]() -> std::optional<LookupRequest> {
    AgentsLookupOptions o;
    o.width = 5000;
    o.columns = {{1000, QStringLiteral("Agent Code")}, {4000, QStringLiteral("Agent Name")}};
    return agentsLookup(TxAgentCode->text(), o).request();
  });
  setEnterMove(TxAgentCode, TxRound);
  setEnterMove(TxRound, CmShow);
}

void frmrptAnnualBonus::FormLoad() {
  FormatSheet();
  TxRound->setValue(Money());
}

void frmrptAnnualBonus::FormatSheet() {
  bonusLayout().apply(FBook->sheet(), standardTitles(QStringLiteral("Onam Bonus Report ")));
}

void frmrptAnnualBonus::ShowReport() {
  for (QWidget* w : {static_cast<QWidget*>(TxAgentCode), static_cast<QWidget*>(TxAgentName),
                     static_cast<QWidget*>(TxRound)})
    w->setEnabled(false);
  struct Enable {
    QList<QWidget*> boxes;
    ~Enable() {
      for (QWidget* w : boxes) w->setEnabled(true);
    }
  } enable{{TxAgentCode, TxAgentName, TxRound}};
  FormatSheet();
  ReportSheet& s = FBook->sheet();
  rowCounter_ = 4;
  bonusLayout().setTitle(s, "Onam Bonus Report  [ " + TxRound->text() + "] Rs. Round Off");
  const WorkingContext& c = ctx();
  OnamBonusRequest r;
  r.schema = c.FinDb;
  r.defaultSchema = c.FinDb;  // every table of the working year, so all the tests weigh one year
  r.unit = c.UnitCode;
  r.product = c.ProductCode;
  r.agentCode = TxAgentCode->text();
  r.roundOff = TxRound->value();
  if (!r.agentCode.isEmpty() && r.agentCode.trimmed().isEmpty()) r.agentCode = QStringLiteral(" ");  // matches none
  QString lastExamined;
  const QList<OnamBonusRow> rows = OnamBonus::compute(Db::shared(), r, &lastExamined);
  if (!lastExamined.isEmpty()) setWindowTitle(kCaption + " - [" + lastExamined + "]");
  s.raiseRowCount(rows.size() + 8);
  Money amount, bonus;
  for (const OnamBonusRow& x : rows) {
    const int row = ++rowCounter_;
    s.setText(row, 1, x.agentCode);
    s.setText(row, 2, x.agentName);
    s.setNumber(row, 3, x.amount.toDouble());
    s.setNumber(row, 4, x.bonus.toDouble());
    amount += x.amount;
    bonus += x.bonus;
  }
  lastAgentRow_ = rowCounter_;
  rowCounter_ += 2;
  s.setNumber(rowCounter_, 3, amount.toDouble());
  s.setNumber(rowCounter_, 4, bonus.toDouble());
  s.setFont({5, 1, rowCounter_, 4}, arial8());
  s.setAlignment({5, 1, rowCounter_, 2}, HAlign::Left, VAlign::Bottom);
  s.setAlignment({5, 3, rowCounter_, 4}, HAlign::Right, VAlign::Bottom);
  s.setNumberFormat({5, 3, rowCounter_, 4}, "0.00");
  if (rowCounter_ > 15) s.setTopRow(rowCounter_ - 12);
  platform().message(QStringLiteral("Over"), Icon::None, kAppTitle);
}

PrnFrame onamBonusPrintout(const ReportSheet& s, int lastAgentRow, int totalsRow) {
  PrnFrame f;
  f.fileName = QStringLiteral("os");
  f.header.titles[0] = {s.text(1, 1), 40, "\\E\\D"_prn, "\\e\\d"_prn};
  f.header.titles[1] = {s.text(2, 1), 40, "\\E\\C"_prn, "\\e\\c"_prn};
  f.header.titles[2] = {s.text(3, 1), 80, "\\E\\D\\C"_prn, "\\e\\d\\c"_prn};
  f.header.columnLine = "\\D\\C"_prn + bonusLine(s.text(4, 1), s.text(4, 2), s.text(4, 3), s.text(4, 4)) + "\\d\\c"_prn;
  const int last = lastAgentRow;
  const int totals = totalsRow;
  f.markerOf = [=](int row) {
    if (totals <= 4) return QString();
    return row <= last ? QStringLiteral("det") : row == totals ? QStringLiteral("gtot") : row < totals ? QStringLiteral("gap") : QString();
  };
  f.breakLine = 61;  // a line counter of 62 starts a new page
  f.writeRow = [&s](PrnReport& out, PrnRow& row) {
    if (row.marker == "det") {
      out.line("\\C"_prn + bonusLine(s.text(row.row, 1), s.text(row.row, 2), twoDecimals(s.number(row.row, 3)),
                                 twoDecimals(s.number(row.row, 4))) + "\\c"_prn);
    } else if (row.marker == "gtot") {
      out.dashLine();
      out.line("\\C"_prn + bonusLine({}, {}, twoDecimals(s.number(row.row, 3)), twoDecimals(s.number(row.row, 4))) + "\\c"_prn);
      out.dashLine();
    }
  };
  // The last page ends with a blank line where the others have their dashes.
  f.lastFooter = [](PrnReport& out, int count) {
    out.emptyLine();
    out.emptyLine();
    out.emptyLine();
    out.line(PrnReport::kSignature.rightJustified(PrnReport::kLineWidth));
    for (int i = count + 4; i <= 71; ++i) out.emptyLine();
  };
  return f;
}

void frmrptAnnualBonus::PrintReport() { printSheet(FBook->sheet(), onamBonusPrintout(FBook->sheet(), lastAgentRow_, rowCounter_)); }

void frmrptAnnualBonus::ExportReport() {
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(), {kCaption + " " + ctx().UnitCode + " ", 4, rowCounter_, 4});
}

CIRC_REGISTER_WINDOW(frmrptAnnualBonus);

// ---- the evening paper's Onam bonus

namespace {
const QString kBrvCaption = QStringLiteral("Brivo - Onam Bonus");
constexpr int kBrvMarker = 16;
constexpr int kBrvLastLine = 70;  // the footer fills a page out to count 70: the bonus form's page is 71 lines

// The number a box's text starts with (0 without one).
double leadingNumber(const QString& text) {
  static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
  const QRegularExpressionMatch m = lead.match(text);
  return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

// Detail fields: sheet column, width, right-aligned, two decimals.
struct BrvField {
  int column, width;
  bool right, decimals;
};
const QList<BrvField>& brvFields() {
  static const QList<BrvField> f{{1, 8, false, false},  {2, 22, false, false}, {3, 8, true, false},
                                 {4, 12, true, true},   {5, 8, true, true},    {6, 8, true, true},
                                 {7, 6, true, false},   {8, 10, true, true},   {9, 10, true, false},
                                 {10, 10, true, true},  {13, 10, true, true},  {14, 10, true, true},
                                 {15, 10, true, true}};
  return f;
}
}  // namespace

frmrptBRVOnamBonus::frmrptBRVOnamBonus() : ReportForm(kBrvCaption, [] {
  ReportForm::Buttons b;
  b.exportText = QStringLiteral("Export- F11");
  b.close = QStringLiteral("Close- F9");
  b.functionKeys = false;
  return b;
}()) {
  setObjectName("frmrptBRVOnamBonus");
  TxPeriod = named(new QLineEdit(this), "TxPeriod");
  DTFrom = dayBox("DTFrom", this);
  DTTo = dayBox("DTTo", this);
  TxCopies = named(new QLineEdit(this), "TxCopies");
  TxOSTo = named(new QLineEdit(this), "TxOSTo");
  DTSCFrom = dayBox("DTSCFrom", this);
  DTSCTo = dayBox("DTSCTo", this);
  ChActive = named(new QCheckBox(QStringLiteral("Active"), this), "ChActive");
  ChInactive = named(new QCheckBox(QStringLiteral("Inactive"), this), "ChInactive");
  FBook = named(new ReportSheetView(this), "FBook");
  const QList<std::pair<QString, QWidget*>> boxes{{"Billing Period", TxPeriod}, {"From", DTFrom},     {"To", DTTo},
                                                  {"Copies", TxCopies},         {"OS <=", TxOSTo},    {"SC From", DTSCFrom},
                                                  {"SC To", DTSCTo}};
  int r = 0;
  for (const auto& [label, w] : boxes) {
    params->addWidget(new QLabel(label), r, 0);
    params->addWidget(w, r++, 1);
  }
  params->addWidget(ChActive, r, 0);
  params->addWidget(ChInactive, r, 1);
  TickGridOptions products;
  products.images = 16;
  products.minBodyRows = 16;
  Products = new ProductTickGrid(QStringLiteral("0"), QStringLiteral("1"), this, products);
  Products->GrProduct->setColumnWidth(1, twips(2300));
  Products->fill(productsOfWorkingBillCycle(ProductOrder::Code));
  auto* grid = new QGridLayout(this);
  grid->addWidget(FrParams, 0, 0);
  grid->addWidget(Products, 1, 0);
  grid->addWidget(FBook, 0, 1, 2, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  resize(twips(14000), twips(8000));
  BillingPeriodPicker::Options po;
  po.rule = PeriodRule::forProduct(ctx().ProductCode);
  auto* picker = new BillingPeriodPicker(TxPeriod, DTFrom, DTTo, po);
  // A chosen period redraws the headers: the copies column is headed by the period's last day.
  connect(picker, &BillingPeriodPicker::chosen, this, [this](const ClosedPeriod& p, const PeriodDates&) {
    if (p.closing.isValid()) FormatSheet();
  });
  setEnterMove(TxCopies, TxOSTo);
  setEnterMove(TxOSTo, DTSCFrom);
  setEnterMove(DTSCFrom, DTSCTo);
  setEnterMove(DTFrom, CmShow);
}

void frmrptBRVOnamBonus::FormLoad() {
  for (QDateEdit* d : {DTFrom, DTTo, DTSCFrom, DTSCTo}) d->setDate(today());
  FormatSheet();
}

void frmrptBRVOnamBonus::FormatSheet() {
  ReportSheet& s = FBook->sheet();
  const QString title3 = s.text(3, 1);
  const QList<ChartColumn> columns{
      {"Code", "", 1750},  {"Agent Name", "", 8000},  {"Copy", DTTo->date().toString("dd-MM-yy"), 2000},
      {"Op. ", "Bal.", 0}, {"Prev", "Bill", 0},       {"Recpt", "", 0},
      {"Ret.", "Copy", 0}, {"Ret.", "Amt.", 0},       {"Sale", "Copy", 0},
      {"Amount", "", 0},   {"Debit", "Adj", 0},       {"Credit", "Adj", 0},
      {"Total", "O/S", 0}, {"Cl.", "Bal.", 2500},     {"Sec.", "Contr.", 2500},
      {"", "", 0},         {"Bonus.", "", 2500}};
  // The layout leaves the data rows and the selection line as they are.
  layOutChartSheet(s, columns, 0, title3, false);
  // Column 16 holds the rows' markers for the printout; the bonus beyond it is shown.
  s.setMarkerColumn(kBrvMarker);
  s.setAlignment({4, 3, std::max(s.rowCount(), 5), 17}, HAlign::Right, VAlign::Centre);
  s.setActiveCell(1, 1);
}

void frmrptBRVOnamBonus::writeRow(int row, const BrvOnamBonusRow& x) {
  ReportSheet& s = FBook->sheet();
  s.setText(row, 1, x.agentCode);
  s.setText(row, 2, x.agentName);
  s.setText(row, 3, QString::number(x.lastDayCopies));
  s.setNumber(row, 4, x.opBal.toDouble());
  s.setNumber(row, 5, x.prevBill.toDouble());
  s.setNumber(row, 6, x.receipt.toDouble());
  s.setText(row, 7, QString::number(x.retCopies));
  s.setNumber(row, 8, x.retAmt.toDouble());
  s.setText(row, 9, QString::number(x.saleCopies));
  s.setNumber(row, 10, x.saleAmt.toDouble());
  s.setNumber(row, 11, x.debit.toDouble());
  s.setNumber(row, 12, x.credit.toDouble());
  s.setNumber(row, 13, x.totalOs.toDouble());
  s.setNumber(row, 14, x.closing.toDouble());
  s.setNumber(row, 15, x.contribution.toDouble());
  s.setNumber(row, 17, x.bonus);
}

void frmrptBRVOnamBonus::ShowReport() {
  ReportSheet& s = FBook->sheet();
  // Earlier rows go; the layout runs afresh.
  if (s.rowCount() >= 6) s.clearRange({6, 1, s.rowCount(), 17});
  FormatSheet();
  rowCounter_ = 5;
  if (TxPeriod->text().trimmed().isEmpty()) {
    info(QStringLiteral("Please select the billing period.  "));
    TxPeriod->setFocus();
    return;
  }
  // The selection keeps the agents with at least the copies: the title says so.
  s.setText(3, 1, "Period : " + TxPeriod->text() + " Copy > = " + TxCopies->text() + "  O/S < = " + TxOSTo->text() +
                      " SC From  : " + DTSCFrom->date().toString("dd-MM-yy") + " Sc To " +
                      DTSCTo->date().toString("dd-MM-yy"));
  const WorkingContext& c = ctx();
  BrvOnamBonusRequest r;
  r.schema = c.FinDb;
  r.unit = c.UnitCode;
  r.product = c.ProductCode;
  r.from = DTFrom->date();
  r.to = DTTo->date();
  r.copies = int(leadingNumber(TxCopies->text()));
  r.closingAtMost = Money::parse(QString::number(leadingNumber(TxOSTo->text()), 'f', 3));
  r.scFrom = DTSCFrom->date();
  r.scTo = DTSCTo->date();
  r.countFlaggedRows = c.UserTypeFlag;
  const QList<BrvOnamBonusRow> rows = BrvOnamBonus::compute(Db::shared(), r);
  s.raiseRowCount(rows.size() + 12);
  BrvOnamBonusRow sum;
  for (const BrvOnamBonusRow& x : rows) {
    const int row = ++rowCounter_;
    writeRow(row, x);
    s.setText(row, kBrvMarker, QStringLiteral("det"));
    sum.lastDayCopies += x.lastDayCopies;
    sum.retCopies += x.retCopies;
    sum.saleCopies += x.saleCopies;
    sum.opBal += x.opBal;
    sum.prevBill += x.prevBill;
    sum.receipt += x.receipt;
    sum.retAmt += x.retAmt;
    sum.saleAmt += x.saleAmt;
    sum.debit += x.debit;
    sum.credit += x.credit;
    sum.totalOs += x.totalOs;
    sum.closing += x.closing;
    sum.contribution += x.contribution;
    sum.bonus += x.bonus;
  }
  if (rowCounter_ > 5) {
    s.setFont({6, 1, rowCounter_, 17}, arial8());
    s.setAlignment({6, 1, rowCounter_, 2}, HAlign::Left, VAlign::Centre);
    s.setAlignment({6, 3, rowCounter_, 17}, HAlign::Right, VAlign::Centre);
    s.setNumberFormat({6, 3, rowCounter_, 17}, "0.00");
  }
  // The report has one group: its sub total and grand total hold the same sums.
  SheetFont total = arial8();
  total.bold = true;
  total.colour = SheetColor::Maroon;
  auto totals = [&](const QString& label) {
    s.setText(++rowCounter_, kBrvMarker, QStringLiteral("det"));
    const int row = ++rowCounter_;
    writeRow(row, sum);
    s.setText(row, 1, label);
    s.clearCell(row, 2);
    s.setText(row, kBrvMarker, QStringLiteral("endtot"));
    s.setFont({row, 1, row, 17}, total);
    s.setAlignment({row, 3, row, 17}, HAlign::Right, VAlign::Centre);
    s.setNumberFormat({row, 3, row, 17}, "0.00");
    return row;
  };
  const int subTotal = totals(QStringLiteral("Sub Total"));
  if (subTotal > 15) s.setTopRow(subTotal - 10);
  if (rows.isEmpty()) info(QStringLiteral("No Records Found.   "));
  totals(QStringLiteral("Grand Total"));
  s.setActiveCell(s.rowCount(), s.columnCount());
}

void frmrptBRVOnamBonus::PrintReport() {
  const ReportSheet& s = FBook->sheet();
  auto field = [&s](int row, const BrvField& f, bool total) {
    QString t;
    if (!s.isEmpty(row, f.column))
      t = f.decimals || (total && f.column == 9) ? QString::number(s.number(row, f.column), 'f', 2) : s.text(row, f.column);
    return PadText(t, f.width, f.right ? QStringLiteral("R") : QStringLiteral("L"));
  };
  auto headerLine = [&s](int row) {
    QString out;
    for (const BrvField& f : brvFields())
      out += PadText(s.text(row, f.column), f.width, f.right ? QStringLiteral("R") : QStringLiteral("L"));
    return "\\D\\C"_prn + out + "\\d\\c"_prn;
  };
  PrnFrame f;
  f.fileName = QStringLiteral("os");
  f.header.titles[0] = {s.text(1, 1), 40, "\\E\\D"_prn, "\\e\\d"_prn};
  f.header.titles[1] = {s.text(2, 1), 40, "\\E\\C"_prn, "\\e\\c"_prn};
  f.header.titles[2] = {s.text(3, 1), 80, "\\E\\D\\C"_prn, "\\e\\d\\c"_prn};
  f.header.columnLine = headerLine(4);
  f.header.secondColumnLine = headerLine(5);
  f.countAfterHeader = 7;
  f.markerColumn = kBrvMarker;
  f.firstBodyRow = 6;
  f.breakLine = 61;  // a line counter of 62 or more starts a new page
  f.writeRow = [&](PrnReport& out, PrnRow& row) {
    QString line;
    if (row.marker == "endtot") {
      line = PadText(s.text(row.row, 1), 30, QStringLiteral("L"));
      for (const BrvField& x : brvFields().mid(2)) line += field(row.row, x, true);
      out.dashLine();
      out.line("\\C"_prn + line + "\\c"_prn);
      out.dashLine();
    } else {
      for (const BrvField& x : brvFields()) line += field(row.row, x, false);
      out.line("\\C"_prn + line + "\\c"_prn);
    }
  };
  // Two empty lines and the signature close each page, filled out to the bonus form's 71 lines.
  f.footer = [](PrnReport& out, int count) {
    out.emptyLine();
    out.emptyLine();
    out.line(PadText(PrnReport::kSignature, PrnReport::kLineWidth, QStringLiteral("R")));
    for (int n = count + 3; n <= kBrvLastLine; ++n) out.emptyLine();
  };
  printSheet(s, f);
  rowCounter_ = 6;
}

void frmrptBRVOnamBonus::ExportReport() {
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(),
              {kBrvCaption + " " + ctx().UnitCode + " " + DTFrom->date().toString("dd-MMM-yyyy"), 4, rowCounter_, 4});
}

CIRC_REGISTER_WINDOW(frmrptBRVOnamBonus);

}  // namespace circ
