/*
 * Two report windows work out the Onam bonus of agents, lay it on a sheet, and print or export it
 * from there. In both, `ShowReport` formats the sheet, copies the boxes into a request and hands
 * `buildAndLay` a read for a worker and a `layRows` for its result. The printouts read the sheet's
 * cells, not the rows that were read, so the positions `layRows` writes to are a contract with
 * them. The first window finds its end from the sheet's last used row; the second counts in
 * `rowCounter_` and marks each row with its kind.
 */
#include "pay/ui/BonusForms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/AgentsLookup.h"
#include "common/core/ColumnPrint.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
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
#include "common/ui/WorkingTitles.h"

namespace circ {

namespace {
const QString kCaption = QStringLiteral("Onam Bonus");

ReportForm::Buttons bonusButtons() {
  ReportForm::Buttons b;
  b.exportText = QStringLiteral("Export- F11");
  b.close = QStringLiteral("Close- F9");
  return b;
}

// No row markers: the bonus, the last column, is shown and exported like the others.
const ReportLayout& bonusLayout() {
  // Built once and shared by the screen layout and the printed lines. `width` is the column on the
  // sheet and `printWidth` its characters on paper, so the two can be changed independently.
  static const ReportLayout l(ReportLayout::Form::Standard,
                              namedColumns({{BonusCol::Code, {.caption = "Code", .width = 1750, .printWidth = 8}},
                                            {BonusCol::Name, {.caption = "Agent Name", .width = 10750, .printWidth = 23}},
                                            {BonusCol::Amount, {.caption = "Amount", .width = 2000, .number = true,
                                                                .printWidth = 10, .printAlign = "R"}},
                                            {BonusCol::Bonus, {.caption = "1 % Bonus ", .width = 2500, .number = true,
                                                               .printWidth = 10, .printAlign = "R"}}}),
                              ReportLayout::kNoMarkerColumn);
  return l;
}

SheetFont arial8() {
  SheetFont f;
  f.name = QStringLiteral("ARIAL");
  f.size = 8;
  return f;
}

// The printed line of a row: its texts under the fields the sheet's columns declare.
QString bonusLine(const QString& code, const QString& name, const QString& amount, const QString& bonus) {
  // Taken from the same column list as the sheet, for the heading line as well as for the rows,
  // which keeps the printed captions above their figures when a width changes.
  static const QList<PrnField> fields = printFields(bonusLayout().columns());
  namespace C = BonusCol;
  return textsLine(fields, {{C::Code, code}, {C::Name, name}, {C::Amount, amount}, {C::Bonus, bonus}});
}
QString twoDecimals(double v) { return QString::number(v, 'f', 2); }

// Both bonus printouts head their pages with the sheet's three title rows.
void bonusTitles(PrnFrame& f, const ReportSheet& s) {
  f.header.titles[0] = {s.text(1, 1), 40, "\\E\\D"_prn, "\\e\\d"_prn};
  f.header.titles[1] = {s.text(2, 1), 40, "\\E\\C"_prn, "\\e\\c"_prn};
  f.header.titles[2] = {s.text(3, 1), 80, "\\E\\D\\C"_prn, "\\e\\d\\c"_prn};
}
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
    // Runs for each lookup and reads the code box at that moment, so the list follows what has
    // been typed so far.
    AgentsLookupOptions o;
    o.width = 5000;
    o.columns = {{1000, QStringLiteral("Agent Code")}, {4000, QStringLiteral("Agent Name")}};
    return agentsLookup(WorkingYear::current(), TxAgentCode->text(), o).request();
  });
  setEnterMove(TxAgentCode, TxRound);
  setEnterMove(TxRound, CmShow);
}

// The sheet gets its headings here, before any report is asked for, and the rounding starts from
// zero.
void frmrptAnnualBonus::FormLoad() {
  FormatSheet();
  TxRound->setValue(Money());
}

void frmrptAnnualBonus::FormatSheet() {
  bonusLayout().apply(FBook->sheet(), workingTitles(QStringLiteral("Onam Bonus Report ")));
}

// Closes the boxes, resets the headings and starts the read. The work may still be going on when
// this returns, so nothing here may rely on the rows being on the sheet; what needs them belongs
// in `layRows`.
void frmrptAnnualBonus::ShowReport() {
  // The boxes stay shut while the report is read; buildRunning opens them again.
  for (QWidget* w : {static_cast<QWidget*>(TxAgentCode), static_cast<QWidget*>(TxAgentName),
                     static_cast<QWidget*>(TxRound)})
    w->setEnabled(false);
  FormatSheet();
  ReportSheet& s = FBook->sheet();
  // Must follow `FormatSheet`, which writes the plain title. The rounding becomes part of the
  // sheet's title and so reaches the printout, which takes its titles from the sheet.
  bonusLayout().setTitle(s, "Onam Bonus Report  [ " + TxRound->text() + "] Rs. Round Off");
  const WorkingContext& c = ctx();
  // The request is filled from the boxes before the read starts and is captured by value, because
  // widgets may be used on the window's own thread alone, not on the worker.
  OnamBonusRequest r;
  r.schema = c.FinDb;
  r.defaultSchema = c.FinDb;  // every table of the working year, so all the tests weigh one year
  r.unit = c.UnitCode;
  r.product = c.ProductCode;
  r.agentCode = TxAgentCode->text();
  r.roundOff = TxRound->value();
  // An empty box and a box of blanks are different requests: "" stays empty, while "   " is cut to
  // a single blank.
  if (!r.agentCode.isEmpty() && r.agentCode.trimmed().isEmpty()) r.agentCode = QStringLiteral(" ");  // matches none
  // Carries the rows and the last examined agent back from the worker as one value, since the read
  // has a single result.
  struct Read {
    QList<OnamBonusRow> rows;
    QString lastExamined;
  };
  // Read on a worker; laid here once read.
  buildAndLay(
      [r](Db& db) {
        Read out;
        out.rows = OnamBonus::compute(db, r, &out.lastExamined);
        return out;
      },
      [this](const Read& read) { layRows(read.rows, read.lastExamined); });
  // When no build is running after the call, there may be no later `buildRunning` to wait for, so
  // the boxes are opened here. Opening them twice does no harm.
  if (!isBuilding()) enableBoxes();
}

// Reacts to the end of a build alone; the boxes were already shut by `ShowReport` before it began.
void frmrptAnnualBonus::buildRunning(bool on) {
  if (!on) enableBoxes();
}

void frmrptAnnualBonus::enableBoxes() {
  for (QWidget* w : {static_cast<QWidget*>(TxAgentCode), static_cast<QWidget*>(TxAgentName),
                     static_cast<QWidget*>(TxRound)})
    w->setEnabled(true);
}

// Lays one row per agent from below the header row, then an empty row and the totals.
// `PrintReport` works back from the totals to the last agent, so the distance of two rows must
// stay the same in both places.
void frmrptAnnualBonus::layRows(const QList<OnamBonusRow>& rows, const QString& lastExamined) {
  ReportSheet& s = FBook->sheet();
  if (!lastExamined.isEmpty()) setWindowTitle(kCaption + " - [" + lastExamined + "]");
  // Room for the agents, the header rows and the totals. With the header in row 4 and 3 agents the
  // sheet has at least 11 rows, and the totals use row 9.
  s.raiseRowCount(rows.size() + 8);
  // The sums are kept as Money and turned into a double when written to the sheet, so adding many
  // rows gathers no binary rounding error.
  Money amount, bonus;
  int row = bonusLayout().headerRow();
  for (const OnamBonusRow& x : rows) {
    ++row;
    s.setText(row, BonusCol::Code, x.agentCode);
    s.setText(row, BonusCol::Name, x.agentName);
    s.setNumber(row, BonusCol::Amount, x.amount.toDouble());
    s.setNumber(row, BonusCol::Bonus, x.bonus.toDouble());
    amount += x.amount;
    bonus += x.bonus;
  }
  // An empty row, then the totals: always written, the sheet's last used row.
  const int totals = row + 2;
  // With the header in row 4 and 3 agents, the agents take rows 5 to 7, row 8 stays empty and the
  // totals stand in row 9. With no agents they stand in row 6, both zero.
  s.setNumber(totals, BonusCol::Amount, amount.toDouble());
  s.setNumber(totals, BonusCol::Bonus, bonus.toDouble());
  // The ranges run through the totals row, so the look of the totals is set together with that of
  // the agents.
  s.setFont({5, BonusCol::Code, totals, BonusCol::Bonus}, arial8());
  s.setAlignment({5, BonusCol::Code, totals, BonusCol::Name}, HAlign::Left, VAlign::Bottom);
  s.setAlignment({5, BonusCol::Amount, totals, BonusCol::Bonus}, HAlign::Right, VAlign::Bottom);
  s.setNumberFormat({5, BonusCol::Amount, totals, BonusCol::Bonus}, "0.00");
  // Brings the end of a long report into view: totals in row 40 put row 28 at the top. Up to row
  // 15 the sheet is not scrolled.
  if (totals > 15) s.setTopRow(totals - 12);
  platform().message(QStringLiteral("Over"), Icon::None, kAppTitle);
}

// Describes the printout of a laid sheet. The row writer keeps a reference to `s`, so the sheet
// must outlive the returned frame. `lastAgentRow` and `totalsRow` are sheet rows, not counts.
PrnFrame onamBonusPrintout(const ReportSheet& s, int lastAgentRow, int totalsRow) {
  PrnFrame f;
  f.fileName = QStringLiteral("os");
  bonusTitles(f, s);
  namespace C = BonusCol;
  f.header.columnLine =
      "\\D\\C"_prn + bonusLine(s.text(4, C::Code), s.text(4, C::Name), s.text(4, C::Amount), s.text(4, C::Bonus)) + "\\d\\c"_prn;
  const int last = lastAgentRow;
  const int totals = totalsRow;
  // The agents' rows, the empty row after them and the totals' row; nothing once no report was shown.
  f.kindOf = [=](int row) -> std::optional<RowKind> {
    // With the last agent in row 7 and the totals in row 9, rows 5 to 7 are details, row 8 is
    // blank, row 9 is the grand total and row 10 ends the printout. Without agents, 4 and 6 are
    // passed: row 5 is blank and row 6 the total. Before any report the used rows end with the
    // headings, and the first test stops the printing.
    if (totals <= 4 || row > totals) return std::nullopt;
    return row <= last ? RowKind::Detail : row == totals ? RowKind::GrandTotal : RowKind::Blank;
  };
  f.breakLine = 61;  // a line counter of 62 starts a new page
  f.writeRow = [&s](PrnReport& out, PrnRow& row) {
    // The figures are formatted again from the cells' numbers, since the printed text must have
    // two decimals whatever the cell's own format shows. A blank row matches neither branch, and
    // this function writes nothing for it.
    if (row.kind == RowKind::Detail) {
      out.line("\\C"_prn + bonusLine(s.text(row.row, C::Code), s.text(row.row, C::Name), twoDecimals(s.number(row.row, C::Amount)),
                                 twoDecimals(s.number(row.row, C::Bonus))) + "\\c"_prn);
    } else if (row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.line("\\C"_prn + bonusLine({}, {}, twoDecimals(s.number(row.row, C::Amount)), twoDecimals(s.number(row.row, C::Bonus))) +
               "\\c"_prn);
      out.dashLine();
    }
  };
  // The last page ends with a blank line where the others have their dashes.
  f.lastFooter = [](PrnReport& out, int count) {
    // Three empty lines and the signature take four lines, which is why the filling below starts
    // at `count + 4`.
    out.emptyLine();
    out.emptyLine();
    out.emptyLine();
    out.line(PrnReport::kSignature.rightJustified(PrnReport::kLineWidth));
    // With a count of 50 it runs from 54 to 71 and adds 18 empty lines. From a count of 68 on it
    // adds none.
    for (int i = count + 4; i <= 71; ++i) out.emptyLine();
  };
  return f;
}

// The totals row is the last one written by `layRows`, so the last used row is the totals row once
// a report has been laid. Anything written below it would move the end of both the printout and
// the export.
int frmrptAnnualBonus::rowCounter() const { return FBook->sheet().lastUsedRow(); }

void frmrptAnnualBonus::PrintReport() {
  // The inverse of `layRows`: the last agent stands two rows above the totals, with the empty row
  // between them.
  const int totals = rowCounter();
  printSheet(FBook->sheet(), onamBonusPrintout(FBook->sheet(), totals - 2, totals));
}

void frmrptAnnualBonus::ExportReport() {
  // An export asked for while the hourglass is shown is dropped without a message, not queued.
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(), {kCaption + " " + ctx().UnitCode + " ", 4, rowCounter(), 4});
}

CIRC_REGISTER_WINDOW(frmrptAnnualBonus);

// ---- the evening paper's Onam bonus

namespace {
const QString kBrvCaption = QStringLiteral("Brivo - Onam Bonus");
constexpr int kBrvLastLine = 70;  // the footer fills a page out to count 70: the bonus form's page is 71 lines

// The columns: two header rows (the copies' second row names the period's last day) and width,
// and how each prints: its width (0: not printed), alignment, with two decimals.
QList<ReportColumn> brvColumns(const QDate& lastDay = {}) {
  namespace C = BrvCol;
  // Columns with this mark print from the cell's number with two decimals. The copies columns lack
  // it and print the cell's text, so they stay whole numbers on an agent's line.
  constexpr auto T = PrintAs::TwoDecimals;
  // Every column from the copies on is a figure under "0.00".
  const QString f = QStringLiteral("0.00");
  // A sheet width of 0 does not keep a column off the paper: the opening balance has width 0 but
  // 12 printed characters. Without a date the second caption of the copies is empty, which suits
  // callers that need just the widths and styles. The printout takes its captions from the sheet,
  // where the date was written.
  return namedColumns({
      {C::Code, {.caption = "Code", .width = 1750, .caption2 = "", .printWidth = 8}},
      {C::Name, {.caption = "Agent Name", .width = 8000, .caption2 = "", .printWidth = 22}},
      {C::Copies, {"Copy", 2000, true, lastDay.toString("dd-MM-yy"), f, false, 8, "R"}},
      {C::Opening, {"Op. ", 0, true, "Bal.", f, false, 12, "R", T}},
      {C::PreviousBill, {"Prev", 0, true, "Bill", f, false, 8, "R", T}},
      {C::Receipt, {"Recpt", 0, true, "", f, false, 8, "R", T}},
      {C::ReturnCopies, {"Ret.", 0, true, "Copy", f, false, 6, "R"}},
      {C::ReturnAmount, {"Ret.", 0, true, "Amt.", f, false, 10, "R", T}},
      // A total prints its sale copies with two decimals.
      {C::SaleCopies, {"Sale", 0, true, "Copy", f, false, 10, "R"}},
      {C::Sale, {"Amount", 0, true, "", f, false, 10, "R", T}},
      {C::Debit, {.caption = "Debit", .width = 0, .number = true, .caption2 = "Adj", .format = f}},
      {C::Credit, {.caption = "Credit", .width = 0, .number = true, .caption2 = "Adj", .format = f}},
      {C::TotalOutstanding, {"Total", 0, true, "O/S", f, false, 10, "R", T}},
      {C::Closing, {"Cl.", 2500, true, "Bal.", f, false, 10, "R", T}},
      {C::Contribution, {"Sec.", 2500, true, "Contr.", f, false, 10, "R", T}},
      // The marker column is styled as the figures about it.
      {C::Marker, {.caption = "", .width = 0, .number = true, .caption2 = "", .format = f}},
      {C::Bonus, {.caption = "Bonus.", .width = 2500, .number = true, .caption2 = "", .format = f}},
  });
}


// The number a box's text starts with (0 without one).
double leadingNumber(const QString& text) {
  // Accepts a sign, digits and one decimal point at the start and ignores the rest: "25 copies"
  // gives 25, "-.5" gives -0.5, "1,500" gives 1 because the comma ends the number, and "abc" gives
  // 0.
  static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
  const QRegularExpressionMatch m = lead.match(text);
  return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}
}  // namespace

// The buttons are built by a function called on the spot, because the base class needs them before
// this constructor's body runs.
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
  // Each box takes one row beside its label. After the seven boxes `r` is 7, the row the two tick
  // boxes share, so a box added to the list moves them down by itself.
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
  Products->fill(productsOfWorkingBillCycle(ctx().ProductCode, ProductOrder::Code));
  auto* grid = new QGridLayout(this);
  grid->addWidget(FrParams, 0, 0);
  grid->addWidget(Products, 1, 0);
  grid->addWidget(FBook, 0, 1, 2, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  resize(twips(14000), twips(8000));
  BillingPeriodPicker::Options po;
  // The rule for choosing periods is taken from the product in use when the window is built.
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

// The dates come first, because `FormatSheet` heads the copies column with the To date.
void frmrptBRVOnamBonus::FormLoad() {
  for (QDateEdit* d : {DTFrom, DTTo, DTSCFrom, DTSCTo}) d->setDate(today());
  FormatSheet();
}

void frmrptBRVOnamBonus::FormatSheet() {
  ReportSheet& s = FBook->sheet();
  // Read before the sheet is laid out and handed back to the layout, so that choosing another
  // period redraws the headers without losing the selection line of the report on display.
  const QString title3 = s.text(3, 1);
  // The layout leaves the data rows and the selection line as they are.
  layOutChartSheet(s, brvColumns(DTTo->date()), 0, title3, false);
  s.setMarkerColumn(BrvCol::Marker);
  s.setActiveCell(1, BrvCol::Code);
}

// Serves the agents' rows and the total rows alike. The three copies figures go in as text, which
// the printout takes over unchanged; the amounts go in as numbers, so that they can be formatted
// again.
void frmrptBRVOnamBonus::writeRow(int row, const BrvOnamBonusRow& x) {
  ReportSheet& s = FBook->sheet();
  namespace C = BrvCol;
  s.setText(row, C::Code, x.agentCode);
  s.setText(row, C::Name, x.agentName);
  s.setText(row, C::Copies, QString::number(x.lastDayCopies));
  s.setNumber(row, C::Opening, x.opBal.toDouble());
  s.setNumber(row, C::PreviousBill, x.prevBill.toDouble());
  s.setNumber(row, C::Receipt, x.receipt.toDouble());
  s.setText(row, C::ReturnCopies, QString::number(x.retCopies));
  s.setNumber(row, C::ReturnAmount, x.retAmt.toDouble());
  s.setText(row, C::SaleCopies, QString::number(x.saleCopies));
  s.setNumber(row, C::Sale, x.saleAmt.toDouble());
  s.setNumber(row, C::Debit, x.debit.toDouble());
  s.setNumber(row, C::Credit, x.credit.toDouble());
  s.setNumber(row, C::TotalOutstanding, x.totalOs.toDouble());
  s.setNumber(row, C::Closing, x.closing.toDouble());
  s.setNumber(row, C::Contribution, x.contribution.toDouble());
  s.setNumber(row, C::Bonus, x.bonus);
}

void frmrptBRVOnamBonus::ShowReport() {
  ReportSheet& s = FBook->sheet();
  // Earlier rows go; the layout runs afresh.
  if (s.rowCount() >= kChartFirstRow) s.clearRange({kChartFirstRow, BrvCol::Code, s.rowCount(), BrvCol::Count});
  // Done before the period is checked, so a refused request leaves an empty sheet with headers and
  // not the rows of an earlier report.
  FormatSheet();
  // `rowCounter_` is the last row in use. It starts at 5, the second header row, so that the first
  // agent lands in row 6; `layRows` counts on from here and needs this reset before each run.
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
  // Filled here on the window's thread and copied into the worker's function, which therefore
  // touches no widget.
  BrvOnamBonusRequest r;
  r.schema = c.FinDb;
  r.unit = c.UnitCode;
  r.product = c.ProductCode;
  r.from = DTFrom->date();
  r.to = DTTo->date();
  // Decimals are cut off, not rounded: "12.7" asks for 12 copies. An empty box gives 0.
  r.copies = int(leadingNumber(TxCopies->text()));
  // The number is written out with three fixed decimals before it is parsed, so "1500.5" reaches
  // Money as "1500.500" and a large figure does not turn into exponent notation. An empty box sets
  // the limit to zero; it does not lift the limit.
  r.closingAtMost = Money::parse(QString::number(leadingNumber(TxOSTo->text()), 'f', 3));
  r.scFrom = DTSCFrom->date();
  r.scTo = DTSCTo->date();
  r.countFlaggedRows = c.UserTypeFlag;
  // Read on a worker; laid here once read.
  buildAndLay([r](Db& db) { return BrvOnamBonus::compute(db, r); },
              [this](const QList<BrvOnamBonusRow>& rows) { layRows(rows); });
}

// Writes the agents, then a blank row and the sub total, and again a blank row and the grand
// total. Each row is marked with its kind, because the printout recognises details and totals by
// that mark.
void frmrptBRVOnamBonus::layRows(const QList<BrvOnamBonusRow>& rows) {
  ReportSheet& s = FBook->sheet();
  // With 3 agents the rows used are 6 to 8 for the agents, 10 for the sub total and 12 for the
  // grand total, while the sheet is raised to 15.
  s.raiseRowCount(rows.size() + 12);
  // An agent's row serves as the running total, so that `writeRow` can write it like any other. A
  // figure added to the row type must be summed below too, or the totals show its starting value.
  BrvOnamBonusRow sum;
  for (const BrvOnamBonusRow& x : rows) {
    const int row = ++rowCounter_;
    writeRow(row, x);
    markRow(s, row, BrvCol::Marker, RowKind::Detail, QStringLiteral("det"));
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
  // The agents' rows styled from the declared columns.
  ReportLayout(ReportLayout::Form::Chart, brvColumns(), ReportLayout::kNoMarkerColumn)
      .styleRows(s, kChartFirstRow, rowCounter_, arial8());
  // The report has one group: its sub total and grand total hold the same sums.
  SheetFont total = arial8();
  total.bold = true;
  total.colour = SheetColor::Maroon;
  // Adds a blank row and a total row, moving `rowCounter_` on by two, and returns the row of the
  // total. The label replaces the empty code that `writeRow` has put there, so it must be written
  // after it.
  auto totals = [&](const QString& label, RowKind kind) {
    markRow(s, ++rowCounter_, BrvCol::Marker, RowKind::Blank, QStringLiteral("det"));
    const int row = ++rowCounter_;
    writeRow(row, sum);
    s.setText(row, BrvCol::Code, label);
    s.clearCell(row, BrvCol::Name);
    markRow(s, row, BrvCol::Marker, kind, QStringLiteral("endtot"));
    s.setFont({row, BrvCol::Code, row, BrvCol::Count}, total);
    s.setAlignment({row, BrvCol::Copies, row, BrvCol::Count}, HAlign::Right, VAlign::Centre);
    // The copies were written as text, but a total shows them with two decimals like the amounts,
    // so the format covers all columns from the copies on.
    s.setNumberFormat({row, BrvCol::Copies, row, BrvCol::Count}, "0.00");
    return row;
  };
  const int subTotal = totals(QStringLiteral("Sub Total"), RowKind::SubTotal);
  // With 20 agents the last one is in row 25 and the sub total in row 27, so row 17 comes to the
  // top. The agents just above the totals stay in view.
  if (subTotal > 15) s.setTopRow(subTotal - 10);
  // An empty result still gets both total rows, filled with zeros; the message comes between the
  // two.
  if (rows.isEmpty()) info(QStringLiteral("No Records Found.   "));
  totals(QStringLiteral("Grand Total"), RowKind::GrandTotal);
  s.setActiveCell(s.rowCount(), s.columnCount());
}

void frmrptBRVOnamBonus::PrintReport() {
  const ReportSheet& s = FBook->sheet();
  const QList<ReportColumn> columns = brvColumns();
  // A figure prints as the plain number with two decimals, a total's sale copies too.
  auto field = [&s, &columns](int row, int c, bool total) {
    // Sheet columns count from 1 and the list from 0, so column 1 is described by `columns[0]`.
    // The list must hold the columns in sheet order without gaps.
    const ReportColumn& look = columns[c - 1];
    QString t;
    if (!s.isEmpty(row, c))
      t = look.printAs == PrintAs::TwoDecimals || (total && c == BrvCol::SaleCopies)
              ? QString::number(s.number(row, c), 'f', 2)
              : s.text(row, c);
    // An empty cell prints as blanks of the column's full width and not as 0.00, which keeps the
    // figures to its right in their places.
    return PadText(t, look.printWidth, look.printAlign);
  };
  auto headerLine = [&s, &columns](int row) { return "\\D\\C"_prn + printedCaptions(s, row, columns) + "\\d\\c"_prn; };
  PrnFrame f;
  f.fileName = QStringLiteral("os");
  bonusTitles(f, s);
  f.header.columnLine = headerLine(4);
  f.header.secondColumnLine = headerLine(5);
  f.countAfterHeader = 7;
  // The printing goes by the kinds that `layRows` marked in the marker column, so a row added
  // there without a mark would not be told apart here.
  f.byRowKind = true;
  // Rows 4 and 5 are the two header lines, already set above as column lines.
  f.firstBodyRow = 6;
  f.breakLine = 61;  // a line counter of 62 or more starts a new page
  // Uses the local `field` and `columns` by reference, so the frame must be printed before this
  // function returns.
  f.writeRow = [&](PrnReport& out, PrnRow& row) {
    QString line;
    if (row.kind == RowKind::SubTotal || row.kind == RowKind::GrandTotal) {
      // The caption spans the code and name.
      line = PadText(s.text(row.row, BrvCol::Code), printedWidth(columns, BrvCol::Code, BrvCol::Name), QStringLiteral("L"));
      // Starts after the name, because the caption has taken the 8 characters of the code and the
      // 22 of the name. Columns with no printed width are passed over, exactly as in the header
      // and detail lines, or the figures would shift.
      for (int c = BrvCol::Name + 1; c <= columns.size(); ++c)
        if (columns[c - 1].printWidth > 0) line += field(row.row, c, true);
      out.dashLine();
      out.line("\\C"_prn + line + "\\c"_prn);
      out.dashLine();
    } else {
      for (int c = 1; c <= columns.size(); ++c)
        if (columns[c - 1].printWidth > 0) line += field(row.row, c, false);
      out.line("\\C"_prn + line + "\\c"_prn);
    }
  };
  // Two empty lines and the signature close each page, filled out to the bonus form's 71 lines.
  f.footer = [](PrnReport& out, int count) {
    out.emptyLine();
    out.emptyLine();
    out.line(PadText(PrnReport::kSignature, PrnReport::kLineWidth, QStringLiteral("R")));
    // The two empty lines and the signature take three lines, so the filling starts at `count +
    // 3`. With a count of 60 it runs from 63 to 70 and adds 8 lines: 60 + 3 + 8 = 71.
    for (int n = count + 3; n <= kBrvLastLine; ++n) out.emptyLine();
  };
  printSheet(s, f);
  rowCounter_ = 6;
}

void frmrptBRVOnamBonus::ExportReport() {
  // Like the other window's export, this does nothing while the hourglass is shown.
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(),
              {kBrvCaption + " " + ctx().UnitCode + " " + DTFrom->date().toString("dd-MMM-yyyy"), 4, rowCounter_, 4});
}

CIRC_REGISTER_WINDOW(frmrptBRVOnamBonus);

}  // namespace circ
