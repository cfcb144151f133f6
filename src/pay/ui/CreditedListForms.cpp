/*
 * Shows, prints and exports two lists of agents' credited amounts, the bonus and the interest on
 * security, through one shared form. Each list hands the base a Kind with its columns, titles and
 * amount column, and overrides which unit to read, which unit's billed periods to offer, which
 * reader to call and which figures to write. Show checks the inputs, clears the sheet and has the
 * reader run on a worker; the lines found are then laid out with a grand total. Print and export
 * work from the sheet as it stands, so they give what the last Show left there.
 */
#include "pay/ui/CreditedListForms.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/ColumnPrint.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
namespace C = CreditedCol;
// The column that carries each row's kind; the layout, the clearing of the body and the blank row
// before the total have to agree on it.
constexpr int kMarker = C::Marker;

ReportForm::Buttons listButtons() {
  ReportForm::Buttons b;
  b.exportText = QStringLiteral("Export- F11");
  b.close = QStringLiteral("Close- F9");
  b.functionKeys = false;  // the captions name keys the windows never bound
  return b;
}
}  // namespace

// The base takes its caption before `kind` is moved from, and `layout_` reads `kind_` instead of
// the emptied parameter, so `kind_` has to stay declared ahead of `layout_` in the class.
CreditedListForm::CreditedListForm(const QString& name, Kind kind)
    : ReportForm(kind.caption, listButtons()), kind_(std::move(kind)),
      layout_(ReportLayout::Form::Standard, kind_.columns, kMarker) {
  setObjectName(name);
  TxPeriod = named(new QLineEdit(this), "TxPeriod");
  TxPeriod->setReadOnly(true);
  DTFrom = dayBox("DTFrom", this);
  DTTo = dayBox("DTTo", this);
  FBook = named(new ReportSheetView(this), "FBook");
  params->addWidget(new QLabel(QStringLiteral("Billing Period")), 0, 0);
  params->addWidget(TxPeriod, 0, 1, 1, 3);
  params->addWidget(DTFrom, 1, 1);
  params->addWidget(DTTo, 1, 3);
  auto* grid = new QGridLayout(this);
  grid->addWidget(FrParams, 0, 0);
  grid->addWidget(FBook, 1, 0);
  grid->setRowStretch(1, 1);
  resize(twips(14000), twips(8000));
  // F1: the billed periods; the evening paper's run a week, the others from the month's first day.
  BillingPeriodPicker::Options po;
  // periodUnit() belongs to the derived list, which does not exist yet while this constructor
  // runs; inside the lambda it is asked when the closings are wanted, with the working context of
  // that moment.
  po.closings = [this] {
    const WorkingContext& c = ctx();
    return ClosedDates(FinalizeType::Bill, periodUnit(), c.ProductCode, c.FinDb);
  };
  // Unlike the closings, the step is settled once, from the product being worked on when the
  // window is built.
  po.rule = PeriodRule(ctx().ProductCode == "BRV" ? PeriodRule::Step::Week : PeriodRule::Step::MonthStart);
  new BillingPeriodPicker(TxPeriod, DTFrom, DTTo, po);
  setEnterMove(DTFrom, DTTo);
  setEnterMove(DTTo, CmShow);
  setEnterMove(TxPeriod, CmShow);
}

void CreditedListForm::FormLoad() {
  // Both dates open on today, but TxPeriod gets no text here, and ShowReport refuses to run while
  // it is empty.
  DTFrom->setDate(today());
  DTTo->setDate(today());
  FormatSheet();
}

void CreditedListForm::FormatSheet() {
  // The second title is read at this moment, so a change to `secondTitle` reaches the sheet only
  // when it is laid out again.
  layout_.apply(FBook->sheet(), {QStringLiteral("ZQ - ") + ProductName(ctx().ProductCode), secondTitle, kind_.title});
  ReportSheet& s = FBook->sheet();
  // Empties the body from row 5 down, markers included. The max keeps the range from ending above
  // its first row on a sheet of fewer than five rows.
  s.clearRange({5, C::Serial, std::max(s.rowCount(), 5), kMarker});
  s.setActiveCell(1, C::Serial);
}

// Asked of the sheet each time instead of being counted, so it cannot drift from what was laid;
// the export takes its last row from here.
int CreditedListForm::rowCounter() const { return FBook->sheet().lastUsedRow(); }

// The order of the checks decides what stays on screen: when ready() refuses, the earlier list is
// left alone, while a missing period or reversed dates are reported over a sheet already cleared.
void CreditedListForm::ShowReport() {
  if (!ready()) return;
  FormatSheet();
  ReportSheet& s = FBook->sheet();
  if (TxPeriod->text().isEmpty()) {
    info(QStringLiteral("Please Select Billing Period.   "));
    TxPeriod->setFocus();
    return;
  }
  const QDate from = DTFrom->date(), to = DTTo->date();
  // Equal dates pass and make a one-day list, titled "on" that day instead of "from" and "to".
  if (from > to) {
    info(QStringLiteral("To date must be greater than From Date.   "));
    DTTo->setFocus();
    return;
  }
  layout_.setTitle(s, from == to ? kind_.title + " on " + from.toString("dd-MMM-yyyy")
                                 : kind_.title + " from " + from.toString("dd-MMM-yyyy") + " to " +
                                       to.toString("dd-MMM-yyyy"));
  const WorkingContext& c = ctx();
  // Everything the query needs is copied into `r`, and lines() is called while the lambda is being
  // built, so the worker never reaches back into the form or its boxes.
  const CreditedRequest r{c.FinDb, listUnit(), c.ProductCode, from, to};
  // Read on a worker; laid here once read.
  buildAndLay([r, read = lines()](Db& db) { return read(db, r); },
              [this](const QList<CreditedLine>& found) { layLines(found); });
}

// Rows are counted on from the header. With the header on row 4 and three lines, the agents take
// rows 5 to 7, row 8 stays blank, row 9 holds the total and the sheet ends at row 14. With no
// lines there is neither blank row nor total.
void CreditedListForm::layLines(const QList<CreditedLine>& found) {
  ReportSheet& s = FBook->sheet();
  // Makes room before writing: three lines reserve at least 13 rows, enough for the header, the
  // blank row and the total. The surplus is trimmed at the end.
  s.raiseRowCount(found.size() + 10);
  Money total;
  int serial = 0;
  int lastRow = layout_.headerRow();
  for (const CreditedLine& x : found) {
    const int row = ++lastRow;
    // The agent's cells every list has; the list writes its own figures.
    s.setText(row, C::Serial, QString::number(++serial));
    s.setText(row, C::UnitCode, x.unit);
    s.setText(row, C::AgentCode, x.agentCode);
    s.setText(row, C::AgentName, x.agentName);
    writeLine(row, x);
    // Both lists total `x.amount`, whichever column they show it in. It is added as read, and only
    // the finished sum is rounded to two decimals.
    total += x.amount;
  }
  // With no lines `lastRow` is still the header row, which would make the range from row 5 run
  // backwards.
  if (serial > 0) layout_.finishRows(s, 5, lastRow, RowKind::Detail, QStringLiteral("det"));
  for (int r = 5; r <= lastRow; ++r) s.setNumberFormat(SheetRange::cell(r, kind_.amountColumn), "0.00");
  if (serial > 0) {
    // The empty row before the total; the workbook keeps the detail marker on it.
    markRow(s, ++lastRow, kMarker, RowKind::Blank, QStringLiteral("det"));
    const int t = ++lastRow;
    s.setText(t, C::Serial, QStringLiteral("Grand Total"));
    // `amountColumn` puts the total under the list's own figures: Amount for the bonus, Interest
    // for the other.
    s.setNumber(t, kind_.amountColumn, total.rounded(2).toDouble());
    layout_.finishRow(s, t, RowKind::GrandTotal, QStringLiteral("gtot"));
    SheetFont f = ReportFonts::body(RowKind::GrandTotal);
    // Only the size departs from the body font of a grand total. It is set after finishRow so that
    // this font is the last one given to these cells.
    f.size = 9;
    // The total's look runs over the bonus list's columns up to the edition, the interest list's
    // up to its amount.
    const int last = int(kind_.columns.size()) > C::Edition ? C::Edition : kind_.amountColumn;
    s.setFont({t, C::Serial, t, last}, f);
    s.setCellBorders({t, C::Serial, t, last});
    s.setNumberFormat({t, C::Serial, t, last}, "0.00");
  }
  // Scrolls a long list to its end: a total on row 40 puts row 28 at the top, leaving twelve rows
  // in view above it.
  if (lastRow > 15) s.setTopRow(lastRow - 12);
  s.setRowCount(lastRow + 5);
  // Must follow setRowCount, since rowCount() has to give the trimmed count for the last cell to
  // exist.
  s.setActiveCell(s.rowCount(), s.columnCount());
}

void CreditedListForm::PrintReport() {
  const ReportSheet& s = FBook->sheet();
  PrnFrame f = tablePrintout(s, layout_,
                             {.fileName = "rpt", .condensed = true, .breakLine = 62, .gap = kind_.printGap,
                              .lastCaptionWider = kind_.lastCaptionWider});
  // The total's caption takes the serial's and unit's places in a field of 30.
  QList<ReportColumn> total = layout_.columns();
  total[C::Serial - 1].printWidth = 30;
  total[C::UnitCode - 1].printWidth = 0;
  // The writer set by tablePrintout is captured as `detail` before being replaced; rows other than
  // the grand total still go through it.
  f.writeRow = [&s, total, between = QString(kind_.printGap, ' '), detail = f.writeRow](PrnReport& out, PrnRow& row) {
    if (row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.line("\\C\\D"_prn + printedRow(s, row.row, total, {.between = between}) + "\\d\\c"_prn);
    } else {
      detail(out, row);
    }
  };
  printSheet(s, f);
}

void CreditedListForm::ExportReport() {
  // Nothing is exported while the busy pointer is showing.
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(),
              {kind_.caption + " " + listUnit() + " " + DTFrom->date().toString("dd-MMM-yyyy"), 4, rowCounter(), 4});
}

// ---- the bonus agents

frmrptBonusAgents::frmrptBonusAgents()
    : CreditedListForm(QStringLiteral("frmrptBonusAgents"),
                       {QStringLiteral("Bonus Agents"),
                        QStringLiteral("Bonus Agents Report"),
                        // The figures print with two decimals; the last caption runs past its field.
                        namedColumns({
                            {C::Serial, {.caption = "Sl No", .width = 1600, .printWidth = 10}},
                            {C::UnitCode, {.caption = "Unit Code", .width = 3000, .printWidth = 10}},
                            {C::AgentCode, {.caption = "Agent Code", .width = 3000, .printWidth = 10}},
                            {C::AgentName, {.caption = "Agent Name & Location", .width = 14500, .printWidth = 25}},
                            {C::Percent, {.caption = "Bonus %", .width = 3000, .number = true, .printWidth = 8,
                                          .printAs = PrintAs::TwoDecimals}},
                            {C::Amount, {.caption = "Bonus Amount", .width = 3500, .number = true, .printWidth = 12,
                                         .printAlign = "R", .printAs = PrintAs::TwoDecimals}},
                            {C::Promoter, {.caption = "Promoter", .width = 10000, .printWidth = 20}},
                            {C::Edition, {.caption = "Edition", .width = 10000, .printWidth = 10}},
                            {C::Empty1, {.caption = "", .width = 0, .printWidth = 10}},
                            {C::Empty2, {.caption = "", .width = 0, .printWidth = 12}},
                            {C::Marker, {.caption = "", .width = 0}},
                        }),
                        C::Amount, 1, 3}) {
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitCode->setReadOnly(true);
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  params->addWidget(new QLabel(QStringLiteral("Unit")), 2, 0);
  params->addWidget(TxUnitCode, 2, 1);
  params->addWidget(TxUnitName, 2, 2, 1, 2);
  new UnitPicker(TxUnitCode, TxUnitName);
  setEnterMove(TxUnitCode, CmShow);
  // textChanged also fires for setText, so the unit filled in by FormLoad or by code reaches
  // `secondTitle` just as a typed name does.
  connect(TxUnitName, &QLineEdit::textChanged, this, [this](const QString& t) { secondTitle = t; });
}

void frmrptBonusAgents::FormLoad() {
  // The base lays the sheet out before the unit is filled in below, so the unit's name set here
  // appears with the next layout.
  CreditedListForm::FormLoad();
  TxUnitCode->setText(ctx().UnitCode);
  TxUnitName->setText(UnitName(WorkingYear::current(), ctx().UnitCode));
}

// A name typed without a unit code names no unit: the list is refused, not run for no unit.
bool frmrptBonusAgents::ready() const {
  // An empty name ends Show without a message; only a name lacking its code is reported.
  if (TxUnitName->text().isEmpty()) return false;
  if (TxUnitCode->text().trimmed().isEmpty()) {
    info(QStringLiteral("select a unit"));
    return false;
  }
  return true;
}

QString frmrptBonusAgents::listUnit() const { return TxUnitCode->text(); }
// Without a unit chosen the periods offered are those of DOZ, the unit the interest list uses
// throughout.
QString frmrptBonusAgents::periodUnit() const {
  return TxUnitCode->text().isEmpty() ? QStringLiteral("DOZ") : TxUnitCode->text();
}
CreditedListForm::LinesReader frmrptBonusAgents::lines() const { return &bonusLines; }

// Adds the bonus columns to a row whose serial, unit and agent layLines has already written. Only
// the percent needs its format here, as layLines formats the amount column.
void frmrptBonusAgents::writeLine(int row, const CreditedLine& x) {
  ReportSheet& s = FBook->sheet();
  s.setNumber(row, C::Percent, x.percent.toDouble());
  s.setNumber(row, C::Amount, x.amount.toDouble());
  s.setText(row, C::Promoter, x.promoter);
  s.setText(row, C::Edition, x.edition);
  s.setNumberFormat(SheetRange::cell(row, C::Percent), "0.00");
}

// ---- the interest on security

frmrptINSECAgents::frmrptINSECAgents()
    : CreditedListForm(QStringLiteral("frmrptINSECAgents"),
                       {QStringLiteral("Interest On Security"),
                        QStringLiteral("Interest on Security Report"),
                        // The amount prints as its plain figure, the fields side by side.
                        namedColumns({{C::Serial, {.caption = "Sl No", .width = 1600, .printWidth = 10}},
                                      {C::UnitCode, {.caption = "Unit Code", .width = 3000, .printWidth = 10}},
                                      {C::AgentCode, {.caption = "Agent Code", .width = 3000, .printWidth = 10}},
                                      {C::AgentName, {.caption = "Agent Name & Location", .width = 17500, .printWidth = 25}},
                                      {C::Interest, {.caption = "Amount", .width = 3000, .number = true, .printWidth = 8,
                                                     .printAs = PrintAs::Plain}},
                                      {C::Amount, {"", 0}},
                                      {C::Promoter, {"", 0}},
                                      {C::Edition, {"", 0}},
                                      {C::Empty1, {"", 0}},
                                      {C::Empty2, {"", 0}},
                                      {C::Marker, {"", 0}}}),
                        C::Interest}) {
  // This list has no unit box, so its second title is the working unit's name, taken once when the
  // window is built.
  secondTitle = ctx().CurrentUnitName;
}

// Read from the working context at each Show and export, not kept from construction.
QString frmrptINSECAgents::listUnit() const { return ctx().UnitCode; }
// The billed periods of the head office, whatever the working unit.
QString frmrptINSECAgents::periodUnit() const { return QStringLiteral("DOZ"); }
CreditedListForm::LinesReader frmrptINSECAgents::lines() const { return &interestOnSecurityLines; }

// The amount goes into the Interest column, the one this list names as its amount column, so that
// the shared format and the grand total fall in the same place.
void frmrptINSECAgents::writeLine(int row, const CreditedLine& x) {
  ReportSheet& s = FBook->sheet();
  s.setNumber(row, C::Interest, x.amount.toDouble());
}

CIRC_REGISTER_WINDOW(frmrptBonusAgents);
CIRC_REGISTER_WINDOW(frmrptINSECAgents);

}  // namespace circ
