/*
 * Turns the rows of a proforma outstanding reading into the sheets of four reports. Each report
 * pairs a layout function, which names a sheet and puts titles, captions and widths in its top
 * rows, with a write function, which hands the rows to a GroupedSheet and then retouches the cells
 * it wrote. The layouts go through SpreadLayout and applySpread. The writers, apart from the
 * periodicals with their single sheet, go through writeBothSheets, which fills the summary on
 * sheet 1 and then the agents on sheet 0. Lay out both sheets before writing: the layouts make
 * sure that sheet 1 exists, and the writers clear and fill only the rows below the header.
 */
#include "ledgers/core/ProformaOutstandingSheets.h"

#include <cstdlib>

#include <QLocale>
#include <optional>

#include "common/core/ClosedDates.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/GroupedSheet.h"
#include "common/core/ReportLayout.h"

namespace circ {

namespace {

constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kDarkBlue = 0x0000C0;
// The header rows' background: the system colour of an active window's border.
constexpr Rgb kActiveBorder = 0xB4B4B4;
const QString kTimes = QStringLiteral("Times New Roman");
const QString kSegoe = QStringLiteral("Segoe UI");

SheetFont font(const QString& name, double size, bool bold, Rgb colour = SheetColor::Black) {
  return sheetFont(size, bold, colour, name);
}

QString dayHeader(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yy")) : QString(); }

// The rows 1 to 5 the spread sheets of these reports share.
struct SpreadLayout {
  QString name;
  int columns = 0;
  int frozenRows = 5, frozenColumns = 0;
  QStringList titles;  // rows 1-3, column 1
  QStringList row4, row5;
  QList<int> widths;  // characters, from column 1; -1 the default width
  QString font = kTimes;
  Rgb titleColour[3] = {kBlue, kBlue, kBlue};
  double titleSize[3] = {15, 12, 10};
  Rgb headerColour = kDarkBlue;
  int styledTo = 20;  // the formats reach this column
};

// Works on the current sheet, so the caller has to select it first. Only the cells and columns its
// lists reach are written: a shorter row4, row5 or widths leaves what stands further right as it
// was, while a missing title becomes an empty text.
void applySpread(ReportSheet& s, const SpreadLayout& l) {
  s.setSheetName(s.currentSheet(), l.name);
  s.setColumnCount(l.columns);
  s.setShowHeadingsAndGrid(false);
  for (int i = 0; i < 3; ++i) s.setText(i + 1, 1, l.titles.value(i));
  s.setFrozenRows(l.frozenRows);
  s.setFrozenColumns(l.frozenColumns);
  for (int c = 1; c <= l.widths.size(); ++c) {
    const int w = l.widths[c - 1];
    // Widths are given in characters and stored in 256ths of one, so 25 becomes 6400. A 0 stays 0,
    // which is how the monthly report hides columns without moving the ones after them.
    s.setColumnWidth(c, w < 0 ? ReportSheet::kDefaultColumnWidth : w * 256);
  }
  for (int c = 1; c <= l.row4.size(); ++c) s.setText(4, c, l.row4[c - 1]);
  for (int c = 1; c <= l.row5.size(); ++c) s.setText(5, c, l.row5[c - 1]);
  s.setFont(SheetRange::cell(1, 1), font(l.font, l.titleSize[0], true, l.titleColour[0]));
  s.setFont(SheetRange::row(2, 1, l.styledTo), font(l.font, l.titleSize[1], true, l.titleColour[1]));
  s.setFill(SheetRange::row(2, 1, l.styledTo), SheetColor::White);
  s.setFont(SheetRange::cell(3, 1), font(l.font, l.titleSize[2], true, l.titleColour[2]));
  const SheetRange header{4, 1, 5, l.styledTo};
  s.setFont(header, font(l.font, 10, true, l.headerColour));
  s.setFill(header, kActiveBorder);
  s.setCellBorders(header);
  s.setHAlign({4, 4, 5, l.styledTo}, HAlign::Right);
  // Set a second time because the formats above run to styledTo, 20 by default, which is beyond
  // the 13 or 17 columns some of these sheets have.
  s.setColumnCount(l.columns);
}

// A layout of the written rows only: where the row kinds put their fonts and markers.
ReportLayout bodyLayout(int columns, int firstNumberColumn, int markerColumn) {
  // The list has to run up to the marker column even where that lies past the visible ones. Only
  // columns from firstNumberColumn to `columns` count as numeric, so a marker column beyond them
  // is treated as text.
  QList<ReportColumn> cols;
  for (int c = 1; c <= markerColumn; ++c) cols.append({QString(), ReportSheet::kDefaultColumnWidth,
                                                       c >= firstNumberColumn && c <= columns});
  return ReportLayout(ReportLayout::Form::Standard, cols, markerColumn);
}

// Rows `from` down, all columns, contents and formats.
void clearRows(ReportSheet& s, int from) {
  // The two std::max calls keep the range from turning inside out: on a sheet of 5 rows, clearing
  // from row 6 covers row 6 alone instead of running from 6 back to 5.
  s.clearRange({from, 1, std::max(s.rowCount(), from), std::max(s.columnCount(), 1)});
}

void numberFormat(ReportSheet& s, int c1, int c2, int firstRow, const QString& format) {
  // With no row at or below firstRow the range would end before it starts, so nothing is
  // formatted.
  if (s.rowCount() < firstRow) return;
  s.setNumberFormat({firstRow, c1, s.rowCount(), c2}, format);
  s.setHAlign({firstRow, c1, s.rowCount(), c2}, HAlign::Right);
}

// The summary on sheet 1, then the body on sheet 0, each cleared from row 6 and cut to `columns`,
// the figures from column 4 to `lastNumber` formatted; the body's rows.
GroupedResult writeBothSheets(ReportSheet& book, const GroupedSheet& gs, const ReportLayout& layout, int columns,
                              int lastNumber, const QString& format, GroupedResult* summary = nullptr) {
  auto finish = [&] {
    // Cutting the width comes after the body is written, because it also drops a marker column
    // that lies past `columns`. The number format then covers only what is left.
    book.setColumnCount(columns);
    numberFormat(book, 4, lastNumber, 6, format);
  };
  book.setCurrentSheet(1);
  clearRows(book, 6);
  const GroupedResult sums = gs.writeSummary(book, layout, 6);
  if (summary) *summary = sums;
  finish();
  // Sheet 0 is written last so that it stays the current one. The callers rely on this when they
  // add formulas, move captions or set the top row without selecting a sheet again.
  book.setCurrentSheet(0);
  clearRows(book, 6);
  const GroupedResult out = gs.write(book, layout, 6);
  finish();
  return out;
}

// The options these reports share: serial numbers in column 1, captions (and the summary's
// names) in `captionColumn`, no row markers, one blank row before the summary's grand total.
GroupedSheetOptions spreadOptions(int captionColumn, const SheetFont& detail) {
  GroupedSheetOptions o;
  o.serialColumn = 1;
  o.captionColumn = captionColumn;
  o.summaryNameColumn = captionColumn;
  o.detailMarker = QString();
  o.grandMarker = QString();
  o.blankMarker = QString();
  o.detailFont = detail;
  o.summaryBlankRowsBeforeGrand = 1;
  return o;
}

// A grouping level headed in `headingColumn`, closed by `caption`, without row markers.
GroupLevel spreadLevel(int headingColumn, const SheetFont& heading, const QString& caption, const SheetFont& total) {
  GroupLevel g;
  g.headingColumn = headingColumn;
  g.headingMarker = QString();
  g.headingFont = heading;
  g.totalCaption = caption;
  g.totalMarker = QString();
  g.totalFont = total;
  return g;
}

// The comma is added in any case, so an agent without a location shows a name ending in a comma.
QString nameAndPlace(const ProformaOutstandingRow& r) { return r.name + "," + r.location; }


}  // namespace


// Only a chosen code changes the title; without one the category is ignored and `plain` is
// returned unchanged. With one, `plain` is dropped: category 1 and the code name North give "Area
// Wise Outstanding Report [North]".
QString proformaSheetTitle(const QString& plain, const ProformaSheetChoice& c) {
  if (c.code.isEmpty()) return plain;
  return (c.category == 0 ? QStringLiteral("Proforma Wise Outstanding Report ")
                          : QStringLiteral("Area Wise Outstanding Report ")) +
         "[" + c.codeName.trimmed() + "]";
}

// The products A and B come out as 'A','B', and an empty list gives an empty text.
QString quotedProducts(const QStringList& products) {
  QStringList q;
  for (const QString& p : products) q << "'" + p + "'";
  return q.join(',');
}

// The percentage as text without a percent sign. `den` must not be 0, which the callers test
// beforehand, and both numbers must be in the same unit. As `num` is multiplied by 200 in all, it
// has to stay below about 4.6e16.
QString wholePercent(qint64 num, qint64 den) {
  // Exact: (|num| * 100 + |den| / 2) / |den| rounds halves away from zero.
  const bool negative = (num < 0) != (den < 0);
  const qint64 n = std::llabs(num) * 100, d = std::llabs(den);
  // Doubling both sides lets the added half stay a whole number when d is odd. For 1 of 8, n is
  // 100 and d is 8, so (200 + 8) / 16 gives 13 for 12.5. The sign is put back afterwards, so -1 of
  // 8 gives -13.
  const qint64 q = (2 * n + d) / (2 * d);
  return QString::number(negative && q != 0 ? -q : q);
}

// ---------------------------------------------------------------- outstanding II

void layOutOutstandingII(ReportSheet& book, int sheet, const ProformaSheetChoice& c) {
  // Raises the count to two but never lowers it, so further sheets of the book survive.
  // writeBothSheets needs both.
  book.setSheetCount(std::max(book.sheetCount(), 2));
  book.setCurrentSheet(sheet);
  const auto [first, last] = parseEntryPeriod(c.periodText);
  SpreadLayout l;
  l.name = sheet == 0 ? kOutstandingIIDetailName : kOutstandingIISummaryName;
  l.columns = 13;
  l.frozenColumns = sheet == 0 ? 3 : 0;
  l.titles = {QStringLiteral("ZQ - PERIODICALS"), c.unitName, proformaSheetTitle("Proforma Outstanding Report ", c)};
  l.widths = {4, 6, 25, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  l.row4 = {"Sl No", "Code", "Agent Name", dayHeader(first)};
  if (!c.periodText.isEmpty()) {
    // The week before is counted from the period's last day here, while the proforma outstanding
    // sheet counts from its first. A period from the 15th to the 21st puts the 14th over columns 5
    // to 7 here and the 8th over them there. Columns 8 to 12 then carry the first day and column
    // 13 the last.
    const QString week = dayHeader(last.addDays(-7));
    l.row4 << week << week << week;
    for (int i = 0; i < 5; ++i) l.row4 << dayHeader(first);
    l.row4 << dayHeader(last);
  }
  l.row5 = {"", "", "", "Op.Bal.", "Short", "Sale Copy", "Sale Amt", "Return Copy", "Ret. Amt", "Collectable",
            "Receipt", "Short", "Cl Bal"};
  applySpread(book, l);
}

int writeOutstandingII(ReportSheet& book, const std::vector<ProformaOutstandingRow>& rows,
                       ProformaCategory category) {
  namespace C = OutstandingIICol;
  // An empty reading counts as ungrouped whatever the category, so the empty group added for it
  // further down gets neither a heading nor a line in the summary.
  const bool grouped = category != ProformaCategory::None && !rows.empty();
  GroupedSheetOptions o = spreadOptions(C::Name, font(kTimes, 8, false));
  o.blankMarker = QStringLiteral("det");
  o.grandFont = font(kTimes, 10, true, kRed);
  // The collectable is among these sums, which therefore come from the stored figure. Replacing
  // the agents' cells by formulas after the write does not change them.
  for (int c = C::Opening; c <= C::Closing; ++c) o.totals.insert(c, TotalRule::Sum);
  GroupLevel g = spreadLevel(C::Serial, font(kTimes, 10, true), QStringLiteral("Sub Total"), font(kTimes, 10, true, kBlue));
  g.headingMarker = QStringLiteral("pname");
  g.blankRowsBeforeTotal = 1;
  g.blankRowsAfterTotal = 1;
  g.summaryFont = font(kTimes, 10, true, kBlue);
  // Without groups one "Sub Total" still closes the agents (and stands alone when none came).
  g.heading = grouped;
  g.inSummary = grouped;
  o.levels = {g};
  GroupedSheet gs(o);
  for (const ProformaOutstandingRow& r : rows) {
    QString key, name;
    if (grouped) {
      key = category == ProformaCategory::Area ? r.areaCode : r.promoterCode;
      name = key + " - " + (category == ProformaCategory::Area ? r.areaName : r.promoterName);
    }
    // Without groups every row has the same empty key, so all agents fall into one group with one
    // closing line.
    GroupedItem& it = gs.add({key}, {name});
    it.text(C::Code, r.agent).text(C::Name, nameAndPlace(r));
    // The sale amount column takes prevBill, not saleAmount. The collectable formula below refers
    // to that cell, so its value has to be worked out from prevBill as well.
    it.number(C::Opening, r.opening).number(C::PrevShort, r.prevShort).number(C::SaleAmount, r.prevBill);
    it.count(C::ReturnCopies, r.returnCopies).number(C::ReturnAmount, r.returnAmount);
    it.number(C::Collectable, r.collectable).number(C::Receipt, r.receipt).number(C::Short, r.shortAmount);
    it.number(C::Closing, r.closing);
  }
  if (rows.empty()) gs.addEmptyGroup({QString()});

  const GroupedResult out =
      writeBothSheets(book, gs, bodyLayout(C::Count, C::Opening, C::Marker), C::Count, C::Count, QStringLiteral("0"));
  // Starts at 5, the last header row, so that a sheet without any total is not scrolled.
  int lastSubTotal = 5;
  for (const GroupedRow& row : out.rows) {
    if (row.kind == GroupedRowKind::Total) lastSubTotal = row.row;
    if (row.kind != GroupedRowKind::Detail) continue;
    // Collectable is the row's sale less its returns, live in the exported file; the totals
    // sum the stored collectable.
    const ProformaOutstandingRow& r = rows[size_t(row.item)];
    const QString n = QString::number(row.row);
    // row.item is used as an index into `rows`, which holds only while the loop above adds one
    // item for each row, in order. The last argument is the value that goes with the formula.
    book.setFormula(row.row, C::Collectable, ReportSheet::columnName(C::SaleAmount) + n + "-" +
                                                 ReportSheet::columnName(C::ReturnAmount) + n,
                    (r.prevBill - r.returnAmount).toDouble());
  }
  // Opens the sheet near its end with ten rows of context: a last subtotal in row 40 puts row 30
  // at the top. Up to row 15 the sheet keeps its position.
  if (lastSubTotal > 15) book.setTopRow(lastSubTotal - 10);
  return lastSubTotal;
}

// ---------------------------------------------------------------- proforma outstanding

void layOutProformaOutstanding(ReportSheet& book, int sheet, const ProformaSheetChoice& c) {
  book.setSheetCount(std::max(book.sheetCount(), 2));
  book.setCurrentSheet(sheet);
  const bool agents = sheet == 0;
  const auto [start, end] = parseEntryPeriod(c.periodText);
  SpreadLayout l;
  l.name = agents ? kProformaAgentSheetName : kProformaSummarySheetName;
  l.columns = 17;
  l.frozenColumns = agents ? 3 : 0;
  l.titles = {QStringLiteral("ZQ - PERIODICALS"), c.unitName, proformaSheetTitle("Proforma Outstanding Report ", c)};
  l.widths = {4, 6, 25, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  if (!agents) l.widths << 10 << 10 << 10;
  l.row4 = {"Sl No", "Code", "Agent Name", dayHeader(start)};
  if (!c.periodText.isEmpty()) {
    const QString previous = dayHeader(start.addDays(-7));
    l.row4 << previous << previous << previous;
    // The captions come to 17 columns: four fixed ones, three for the week before, seven from
    // current sale to collectable under the start date, and collection, balance and closing under
    // the end date. A column added to row5 needs its date here too.
    for (int i = 0; i < 7; ++i) l.row4 << dayHeader(start);
    for (int i = 0; i < 3; ++i) l.row4 << dayHeader(end);
  }
  l.row5 = {"", "", "", "Op.Bal."};
  l.row5 << (agents ? QStringList{"Prev Sale Copy", "Prev Sale Amt", "Prev Short"}
                    : QStringList{"Sale Copy", "Sale Amt", "Short"});
  l.row5 << "Sale Copy" << "Sale Amt" << "Return Copy" << "Ret. Amt" << "Receipt" << "Short" << "Collectable"
         << "Collection" << "Balance" << "Cl Bal";
  applySpread(book, l);
}

int writeProformaOutstanding(ReportSheet& book, const std::vector<ProformaOutstandingRow>& rows,
                             ProformaCategory category, const QHash<QString, Money>& receipts) {
  const bool grouped = category != ProformaCategory::None && !rows.empty();
  const bool area = grouped && category == ProformaCategory::Area;
  namespace C = ProformaCol;
  GroupedSheetOptions o = spreadOptions(C::Name, font(kTimes, 8, false));
  o.grandFont = font(kTimes, 11, true, kRed);
  o.blankRowsBeforeGrand = 1;
  // Every figure but the balance, which is no sum of the rows' balances.
  for (int c = C::Opening; c <= C::Collection; ++c) o.totals.insert(c, TotalRule::Sum);
  o.totals.insert(C::Closing, TotalRule::Sum);

  GroupLevel promoter =
      spreadLevel(C::Serial, font(kTimes, 10, true), QStringLiteral("Sub Total"), font(kTimes, 10, true, kBlue));
  promoter.headingMarker = QStringLiteral("pname");
  promoter.lastTotalMarker = QStringLiteral("det");
  promoter.summaryFont = font(kTimes, 10, !area, kBlue);
  promoter.heading = grouped;
  promoter.inSummary = grouped;
  if (area) {
    // Copied once the promoter level is complete, so the heading marker, the summary font and the
    // grouped switches carry over and only the differences are set. A setting added to `promoter`
    // after this point would not reach the area groups.
    GroupLevel group = promoter;
    group.summaryHeadingColumn = C::Name;
    group.totalCaption = QStringLiteral("Group Total");
    group.totalMarker = QString();
    group.lastTotalMarker.reset();
    group.totalFont = font(kTimes, 10, true, kRed);
    // The outer level comes first, and the keys and names given to gs.add below have to follow the
    // same order: area, then promoter.
    o.levels = {group, promoter};
  } else {
    o.levels = {promoter};
  }
  GroupedSheet gs(o);
  for (const ProformaOutstandingRow& r : rows) {
    QStringList keys, names;
    if (area) {
      keys = {r.areaCode, r.promoterCode};
      names = {r.areaCode + " - " + r.areaName, r.promoterName};
    } else if (grouped) {
      keys = {r.promoterCode};
      names = {r.promoterCode + " - " + r.promoterName};
    } else {
      // One key and no name: all agents share the single level that is left when no category is
      // chosen.
      keys = {QString()};
    }
    GroupedItem& it = gs.add(keys, names);
    it.text(C::Code, r.agent).text(C::Name, nameAndPlace(r));
    it.number(C::Opening, r.opening).count(C::PrevSaleCopies, r.prevSaleCopies);
    it.number(C::PrevSaleAmount, r.prevBill).number(C::PrevShort, r.prevShort);
    it.count(C::SaleCopies, r.saleCopies).number(C::SaleAmount, r.saleAmount);
    it.count(C::ReturnCopies, r.returnCopies).number(C::ReturnAmount, r.returnAmount);
    it.number(C::Receipt, r.receipt).number(C::Short, r.shortAmount).number(C::Collectable, r.collectable);
    // The collection: the agent's receipts of the six days after the period; an agent without
    // any keeps an empty Collection and owes its Collectable.
    const auto paid = receipts.constFind(r.agent);
    // A collectable of 500 with receipts of 180 leaves a balance of 320. The receipts are looked
    // up by agent code for each row, so an agent must have only one row here, or the same receipts
    // would be taken off and summed more than once.
    if (paid != receipts.constEnd()) {
      it.number(C::Collection, *paid).number(C::Balance, r.collectable - *paid);
    } else {
      it.number(C::Balance, r.collectable);
    }
    it.number(C::Closing, r.closing);
  }
  if (rows.empty()) gs.addEmptyGroup({QString()});

  const GroupedResult out =
      writeBothSheets(book, gs, bodyLayout(C::Count, C::Opening, C::Marker), C::Count, C::Count, QStringLiteral("#,##0"));
  // The totals closing a group inside the report carry their caption in column 2; the last
  // group's, written after the collection, in column 3 as the grand total.
  int lastTotal[2] = {0, 0};
  int lastDetail = 5;
  for (const GroupedRow& row : out.rows) {
    // Two slots are enough because there are at most two levels, and a negative level is put in
    // slot 0. Later rows overwrite earlier ones, so each slot ends with the last total of its
    // level, which the next loop leaves alone.
    if (row.kind == GroupedRowKind::Total) lastTotal[std::max(row.level, 0)] = row.row;
    if (row.kind == GroupedRowKind::Detail || row.kind == GroupedRowKind::Heading) lastDetail = row.row;
  }
  for (const GroupedRow& row : out.rows) {
    if (row.kind != GroupedRowKind::Total || row.row == lastTotal[0] || row.row == lastTotal[1]) continue;
    // The caption is read from the name column before that cell is cleared, so these two steps
    // cannot change places. Only sheet 0 is changed; the summary keeps its captions where they
    // were written.
    book.setText(row.row, C::Code, book.rawText(row.row, C::Name));
    book.clearCell(row.row, C::Name);
  }
  const int grand = out.lastRow;
  book.setText(grand + 2, C::Name, QStringLiteral("Formulae Used in this Report"));
  book.setText(grand + 3, C::Name, QStringLiteral("Short = Previous Sale Amount - Current Receipt - Current Return "));
  book.setText(grand + 4, C::Name, QStringLiteral("Collectable = Current Sale Amount + Previous Short"));
  numberFormat(book, C::Opening, C::Count, 6, QStringLiteral("#,##0"));
  // Measured from the last agent or heading row, not from a total, so the notes and closing totals
  // do not pull the view down. A last agent in row 60 puts row 50 at the top.
  if (lastDetail > 15) book.setTopRow(lastDetail - 10);
  // The row of the last note, not of the grand total, so a caller that uses it as the end of the
  // sheet keeps the notes.
  return grand + 4;
}

// ---------------------------------------------------------------- monthly outstanding

void layOutMonthly(ReportSheet& book, int sheet, const MonthlySheetSpec& spec) {
  book.setSheetCount(std::max(book.sheetCount(), 2));
  book.setCurrentSheet(sheet);
  // The number of columns follows the bill dates, so a month with four dates laid over one with
  // five would otherwise keep cells of the longer one.
  book.clearAll();
  // Width 0 hides the bill date columns and the total copies but keeps them in place, so the
  // column numbers are the same whether they are shown or not.
  const int hidden = spec.hideCurrentMonth ? 0 : 8;
  SpreadLayout l;
  l.name = sheet == 0 ? kMonthlyAgentSheetName : kMonthlySummarySheetName;
  l.columns = spec.columns();
  l.frozenColumns = 3;
  // There are 16 captions plus one for each bill date, so five dates already reach column 21, past
  // the default of 20.
  l.styledTo = l.columns;
  l.titles = {QStringLiteral("ZQ - PERIODICALS"), spec.choice.unitName,
              proformaSheetTitle("Proforma Monthly Outstanding Report ", spec.choice)};
  l.widths = {4, 6, 25, 10, 8, 8};
  // The C locale gives English month names whatever the system's language is. The pattern has no
  // space, so month and year run together.
  l.row4 = {"Sl No", "Code", "Agent Name", QLocale::c().toString(spec.from, QStringLiteral("MMMMyyyy")), "", ""};
  l.row5 = {"", "", "", "Op.Bal.", "Prev Copy", "Prev Amt"};
  for (const QDate& d : spec.billDates) {
    l.widths << hidden;
    l.row4 << dayHeader(d);
    l.row5 << "Sale Copy";
  }
  l.widths << hidden << 8 << 8 << 8 << 8 << 8 << 8 << 8 << 8 << 15;
  l.row4 << "" << "" << "Return" << "Return";
  l.row5 << "Total Copy" << "Sale Amt" << "Copy" << "Amount" << "Return %" << "Receipt" << "Coll %" << "Cl Bal"
         << "Short" << "Promoter";
  applySpread(book, l);
}

int writeMonthly(ReportSheet& book, const std::vector<ProformaOutstandingRow>& rows, const MonthlySheetSpec& spec,
                 ProformaCategory category, const QHash<QString, Money>& receipts) {
  // Nothing is written, not even an empty total as in the other reports, and the last header row
  // is returned. The sheets are blank below the header only because layOutMonthly cleared them.
  if (rows.empty()) return 5;
  const int n = int(spec.billDates.size());
  const QDate firstDate = spec.billDates.value(0), lastDate = n > 0 ? spec.billDates.back() : QDate();
  namespace C = MonthlyCol;
  const MonthlySheetSpec::After a = spec.after();
  const int total = a.totalCopy, sale = a.saleAmount, retCopy = a.returnCopy, retAmt = a.returnAmount,
            retPct = a.returnPercent, rcpt = a.receipt, collPct = a.collPercent, clBal = a.closing, shortCol = a.shortAmount,
            promoterCol = a.promoter;

  GroupedSheetOptions o = spreadOptions(C::Serial, font(kSegoe, 10, false));
  o.grandFont = o.detailFont;  // from column 3 on in red below
  // The two percentage columns are left out of the sums, since percentages cannot be added. The
  // derive function below works them out for each group from its summed copies and amounts.
  for (int c = C::Opening; c <= retAmt; ++c) o.totals.insert(c, TotalRule::Sum);
  for (int c : {rcpt, clBal, shortCol}) o.totals.insert(c, TotalRule::Sum);
  o.derive = [=](TotalBlock& b) {
    if (b.level < 0) return;  // the grand total has no percentages
    GroupedLine& l = b.lines[0];
    // Copies are read in thousandths like amounts, which does not matter in a ratio: 25 returned
    // of 200 is 25000 of 200000 and gives 13, rounded from 12.5.
    const qint64 totalCopies = l.numbers.value(total).thousandths(), returned = l.numbers.value(retCopy).thousandths();
    if (returned > 0 && totalCopies > 0) l.texts[retPct] = wholePercent(returned, totalCopies);
    const Money s = l.numbers.value(sale), r = l.numbers.value(retAmt), got = l.numbers.value(rcpt);
    // Receipts that round to 0 (halves to even) give no percentage.
    if (s > Money() && std::llabs(got.thousandths()) > 500 && s != r)
      l.texts[collPct] = wholePercent(got.thousandths(), (s - r).thousandths());
  };
  GroupLevel g = spreadLevel(C::Serial, font(kSegoe, 10, true, kRed), QStringLiteral("Sub Total"), font(kSegoe, 10, true, kBlue));
  g.emptyName = QString();
  g.blankRowsAfterTotal = 1;
  g.summaryFont = font(kSegoe, 8, true, kRed);
  o.levels = {g};
  GroupedSheet gs(o);

  const bool area = category == ProformaCategory::Area;
  size_t i = 0;
  // An agent's rows must stand next to each other. If they were split, the agent would get two
  // lines, each with the full receipts of the month, and the totals would count those twice.
  while (i < rows.size()) {
    // One agent's rows, in date order.
    size_t j = i;
    while (j < rows.size() && rows[j].agent == rows[i].agent) ++j;
    const ProformaOutstandingRow& head = rows[i];
    const QString group = area ? head.areaGroupName : head.promoterName;
    GroupedItem& it = gs.add({group}, {group});
    it.text(C::Code, head.agent).text(C::Name, nameAndPlace(head));
    // An agent without receipts gets zero here and shows it in the receipt column, whereas the
    // proforma outstanding sheet leaves its collection empty.
    const Money paid = receipts.value(head.agent);
    std::optional<Money> opening, closing;
    QHash<int, qint64> perDate;
    Money prevBill, saleAmount, returnAmount, shortAmount;
    qint64 prevCopies = 0, saleCopies = 0, returnCopies = 0;
    QString returnPct, collPctText;
    for (size_t k = i; k < j; ++k) {
      const ProformaOutstandingRow& r = rows[k];
      // The opening comes only from periods that start on the first bill date, and the closing
      // below only from those that start on the last. Without such a row the optional stays unset
      // and the cell empty, which differs from a balance of zero. Testing n keeps a null date from
      // matching when there are no bill dates.
      if (n > 0 && r.from == firstDate) opening = opening.value_or(Money()) + r.opening;
      prevCopies += r.prevSaleCopies;
      prevBill += r.prevBill;
      const int d = int(spec.billDates.indexOf(r.from));
      // Only rows that start on a bill date count towards the copies, so the total copies equal
      // the sum of the date columns. The amounts, the returns and the previous figures take in
      // every row of the agent.
      if (d >= 0) {
        perDate[d] += r.saleCopies;
        saleCopies += r.saleCopies;
      }
      saleAmount += r.saleAmount;
      returnCopies += r.returnCopies;
      returnAmount += r.returnAmount;
      // Each percentage keeps the value of the last row after which it could be computed.
      if (returnCopies > 0 && saleCopies > 0) returnPct = wholePercent(returnCopies, saleCopies);
      if (saleAmount - returnAmount > Money() && paid > Money())
        collPctText = wholePercent(paid.thousandths(), (saleAmount - returnAmount).thousandths());
      if (n > 0 && r.from == lastDate) closing = closing.value_or(Money()) + r.closing;
      // Worked out from the row's own figures, not taken from r.shortAmount: a sale of 500 with
      // returns of 50 and a receipt of 300 adds 150. The receipt used is the one in the
      // outstanding row, not `paid`, which fills the receipt column.
      shortAmount += r.saleAmount - r.returnAmount - r.receipt;
      // In the area report the heading names the area group, so the promoter needs a column of its
      // own. Otherwise the group heading already names the promoter.
      if (area) it.text(promoterCol, r.promoterName);
    }
    if (opening) it.number(C::Opening, *opening);
    it.count(C::PrevCopies, prevCopies).number(C::PrevAmount, prevBill);
    // The hash has no order, but each entry goes to its own column: the third bill date has index
    // 2 and lands in FirstDate + 2.
    for (auto d = perDate.begin(); d != perDate.end(); ++d) it.count(C::FirstDate + d.key(), d.value());
    it.count(total, saleCopies).number(sale, saleAmount).count(retCopy, returnCopies).number(retAmt, returnAmount);
    if (!returnPct.isEmpty()) it.text(retPct, returnPct);
    it.number(rcpt, paid);
    if (!collPctText.isEmpty()) it.text(collPct, collPctText);
    if (closing) it.number(clBal, *closing);
    it.number(shortCol, shortAmount);
    i = j;
  }

  GroupedResult summary;
  const GroupedResult out = writeBothSheets(book, gs, bodyLayout(spec.columns(), C::Opening, spec.columns() + 1),
                                            spec.columns(), shortCol, QStringLiteral("#,##0"), &summary);
  // The grand totals from column 3 on; "Grand Total" keeps the data rows' font.
  for (const auto& [sheet, row] : {std::pair{1, summary.lastRow}, std::pair{0, out.lastRow}}) {
    // Sheet 1 comes first so that the loop ends with sheet 0 current, as writeBothSheets left it.
    // The two sheets differ in length, hence the separate last rows.
    book.setCurrentSheet(sheet);
    book.setFont({row, C::Name, row, spec.columns()}, font(kSegoe, 9, true, kRed));
  }
  return out.lastRow;
}

// ---------------------------------------------------------------- periodicals

void layOutPeriodicals(ReportSheet& book, const QString& unitName) {
  book.setCurrentSheet(0);
  SpreadLayout l;
  l.name = kPeriodicalsSheetName;
  l.columns = 10;
  // One row fewer than in the other reports, because the body starts in row 5 here.
  l.frozenRows = 4;
  l.font = kSegoe;
  // The third title is read back from the sheet, so a text put there earlier survives the layout.
  // It has to be in the cell before this call, or the title stays empty.
  l.titles = {QStringLiteral("ZQ - PERIODICALS"), unitName, book.rawText(3, 1)};
  l.titleColour[0] = l.titleColour[1] = SheetColor::Black;
  l.titleSize[0] = 12;
  l.headerColour = SheetColor::Black;
  l.styledTo = 10;
  l.widths = {4, 20, 8, 5, 8, 10, 10, 10, 10, 10};
  l.row4 = {"Sl No", "Bill Period", "Sale Copy", "Return", "Actual Sale", "Sale Amt", "Collectable", "Receipt",
            "Short", "Closing Bal"};
  applySpread(book, l);
  // Row 5 is the report's first row; only row 4 carries the header's fill.
  book.clearFill(SheetRange::row(5, 1, 10));
}

QString periodicalsPeriodText(const QDate& from, const QDate& to) { return shortDate(from) + " -" + shortDate(to); }

int writePeriodicals(ReportSheet& book, const std::vector<ProformaOutstandingRow>& rows, bool onePromoter) {
  // With several promoters each period is a group and its lines name the promoters. With one
  // promoter the lines name the periods instead, under a single total without a heading.
  const bool headings = !onePromoter && !rows.empty();
  namespace C = PeriodicalsSheetCol;
  GroupedSheetOptions o = spreadOptions(C::Period, font(kSegoe, 8, false));
  o.grandFont = font(kSegoe, 10, true);
  for (int c = C::SaleCopies; c <= C::Closing; ++c) o.totals.insert(c, TotalRule::Sum);
  GroupLevel g = spreadLevel(C::Period, font(kSegoe, 10, true), QStringLiteral("Total"), font(kSegoe, 10, true));
  g.heading = headings;
  g.blankRowsAfterTotal = 1;
  o.levels = {g};
  GroupedSheet gs(o);
  for (const ProformaOutstandingRow& r : rows) {
    const QString period = periodicalsPeriodText(r.from, r.to);
    // Groups are keyed by the period's start alone, while the heading shows both dates.
    GroupedItem& it = headings ? gs.add({sqlDate(r.from)}, {period}) : gs.add({QString()});
    it.text(C::Period, headings ? r.promoterName : period);
    it.count(C::SaleCopies, r.saleCopies).count(C::Returns, r.returnCopies);
    it.count(C::ActualSale, r.saleCopies - r.returnCopies).number(C::SaleAmount, r.saleAmount);
    // Worked out here as sale plus previous short, for example 900 + 150 = 1050, and not taken
    // from r.collectable. The reading therefore has to include the previous short figure: left
    // out, it stays zero and the collectable equals the sale.
    it.number(C::Collectable, r.saleAmount + r.prevShort).number(C::Receipt, r.receipt);
    it.number(C::Short, r.shortAmount).number(C::Closing, r.closing);
  }
  if (rows.empty()) gs.addEmptyGroup({QString()});
  book.setCurrentSheet(0);
  clearRows(book, 5);
  const GroupedResult out = gs.write(book, bodyLayout(C::Count, C::SaleCopies, C::Count + 1), 5);
  // Cuts off the marker column, which bodyLayout was told to place one past the last visible
  // column.
  book.setColumnCount(C::Count);
  numberFormat(book, C::SaleCopies, C::Count, 5, QStringLiteral("#,##0"));
  return out.lastRow;
}

}  // namespace circ
