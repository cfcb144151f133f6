/*
 * Reads an agent's outstanding figures month by month and writes them to a sheet in one of two
 * looks. readAgentMonths lets the database sum the rows of each calendar month, setMonthSheet lays
 * down titles and heads, and writeAgentMonths fills the months and a total row below them. The two
 * sheet functions must be given the same layout, because the columns, fonts and number formats
 * depend on it. The MonthCol positions tie heads, figures and totals together.
 */
#include "ledgers/core/AgentMonthSummary.h"

#include <iterator>

#include <QLocale>
#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "ledgers/core/AgentOutstanding.h"
#include "ledgers/core/OutstandingSheets.h"

namespace circ {

std::vector<AgentMonth> readAgentMonths(Db& db, const AgentMonthRequest& r) {
  std::vector<AgentMonth> out;
  // Without products the list would read IN (), which is not valid SQL, so the answer is simply no
  // months.
  if (r.products.isEmpty()) return out;
  // Each month carries one unit: the working unit if any of its rows belongs to it, otherwise the
  // first by unit priority and then by code. Months without rows are not filled in, so the result
  // can have gaps.
  const QString sql =
      "SELECT MIN(o.os_from_date),"
      " CASE WHEN SUM(o.unit_code = ?) > 0 THEN ?"
      " ELSE SUBSTRING_INDEX(GROUP_CONCAT(o.unit_code ORDER BY u.unit_priority, o.unit_code), ',', 1) END,"
      " SUM(o.os_op_bal), SUM(o.os_sale_amt), SUM(o.os_receipt), SUM(o.os_ret_amt), SUM(o.os_ub_debit),"
      " SUM(o.os_ub_credit), SUM(o.os_sec_contr)"
      " FROM " + qualified(r.schema, "circ_outstanding") + " o" + userUnitsJoin(r.masterSchema) +
      " WHERE o.os_agent_code = ? AND o.os_from_date BETWEEN ? AND ?"
      " AND o.product_code IN (" + placeholders(int(r.products.size())) + ")"
      " GROUP BY YEAR(o.os_from_date), MONTH(o.os_from_date) ORDER BY MIN(o.os_from_date)";
  // The values bind by position. The working unit appears twice in the CASE, the user's id belongs
  // to the join, and the products must come last, one for each placeholder.
  QVariantList params{r.workingUnit, r.workingUnit, r.userId, r.agent, r.from, r.to};
  for (const QString& p : r.products) params << p;
  // The select list's order.
  enum Field : int { FirstDay, Unit, Opening, Bill, Receipt, Returns, DebitJournals, CreditJournals, Security };
  QSqlQuery q = db.query(sql, params);
  while (q.next()) {
    AgentMonth m;
    const QDate first = q.value(FirstDay).toDate();
    // The earliest date found may lie inside the month, so it is brought back to the first day: a
    // row from the 5th still gives the 1st.
    m.month = QDate(first.year(), first.month(), 1);
    m.unit = q.value(Unit).toString();
    m.opening = Money::fromVariant(q.value(Opening));
    m.bill = Money::fromVariant(q.value(Bill));
    m.receipt = Money::fromVariant(q.value(Receipt));
    m.returns = Money::fromVariant(q.value(Returns));
    m.debitJournals = Money::fromVariant(q.value(DebitJournals));
    m.creditJournals = Money::fromVariant(q.value(CreditJournals));
    m.securityContribution = Money::fromVariant(q.value(Security));
    out.push_back(m);
  }
  return out;
}

QString monthSheetTitle(const QString& agentCode, const QString& agentName, const QString& period) {
  return "Outstanding Report of  [" + agentCode + "-" + agentName + "] From " + period;
}

namespace {
constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kDarkBlue = 0x0000C0;

SheetFont times(double size, Rgb colour) {
  SheetFont f;
  f.name = QStringLiteral("Times New Roman");
  f.size = size;
  f.bold = true;
  f.colour = colour;
  return f;
}
}  // namespace

void setMonthSheet(ReportSheet& s, MonthLayout layout, const QString& productName, const QString& unitName) {
  namespace C = MonthCol;
  if (layout == MonthLayout::Summary) {
    // Built on the first call and reused, since nothing in it depends on the arguments; the names
    // that vary go in through apply.
    static const ReportLayout summary(ReportLayout::Form::TwoRowHeads,
                                      namedColumns({{C::Month, {"Month", 4500}},
                                                    {C::Opening, {"Opening ", 3000, true, "Balance"}},
                                                    {C::Bill, {"Curr", 3000, true, "Bill"}},
                                                    {C::Receipt, {"Receipt", 3000, true}},
                                                    {C::Return, {"Return", 3000, true}},
                                                    {C::DebitJournals, {"Debit.", 3000, true, "Journals"}},
                                                    {C::CreditJournals, {"Credit", 3000, true, "Journals"}},
                                                    {C::SecurityContribution, {"Security", 2500, true, "Contr."}},
                                                    {C::Outstanding, {"Total", 3000, true, "O/S"}},
                                                    {C::Unit, {{}, 0, true}}}),
                                      C::Marker);
    summary.apply(s, {"ZQ - " + productName, QStringLiteral("CORPORATE"), QStringLiteral("Consolidated Outstanding Report ")});
    return;
  }
  // The second summary's own look: Times New Roman titles in blue, widths in characters, every
  // caption to the right.
  static const ReportLayout second(ReportLayout::Form::TwoRowHeads,
                                   namedColumns({{C::Month, {"Month", 12 * 256, true}},
                                                 {C::Opening, {"Opening", 10 * 256, true, "Balance"}},
                                                 {C::Bill, {"Current", 10 * 256, true, "Bill"}},
                                                 {C::Receipt, {"Receipt", 10 * 256, true}},
                                                 {C::Return, {"Return", 10 * 256, true}},
                                                 {C::DebitJournals, {"Debit", 10 * 256, true, "Journals"}},
                                                 {C::CreditJournals, {"Credit", 10 * 256, true, "Journals"}},
                                                 {C::SecurityContribution, {"Security", 10 * 256, true, "Contr"}},
                                                 {C::Outstanding, {"Total", 10 * 256, true, "O/s"}}}),
                                   C::Marker);
  second.apply(s, {QStringLiteral("ZQ-DAILY"), unitName, QString()});
  s.setRowHeight(1, ReportSheet::kDefaultRowHeight);
  s.setFont(SheetRange::cell(1, 1), times(15, kBlue));
  s.setFont(SheetRange::row(2, C::Month, C::Outstanding), times(12, kBlue));
  s.setFont(SheetRange::cell(3, 1), times(10, kBlue));
  // The ranges read first row, first column, last row, last column: here both heading rows from
  // the month to the total.
  s.setFont({4, C::Month, 5, C::Outstanding}, times(10, kDarkBlue));
  s.setFill({4, C::Month, 5, C::Outstanding}, SheetColor::LightGrey);
}

// Returns the row of the totals. One row always lies between the last month and the totals, so
// three months starting at row F fill F to F+2 and the totals stand in F+4; with no months they
// stand in F+1.
int writeAgentMonths(ReportSheet& s, MonthLayout layout, const std::vector<AgentMonth>& months) {
  namespace C = MonthCol;
  const bool first = layout == MonthLayout::Summary;
  // 1234.6 shows as 1234.60 in the summary and as 1,235 in the second layout; the cell keeps the
  // full value in both.
  const QString format = first ? QStringLiteral("0.00") : QStringLiteral("#,##0");
  // Rows left from an earlier, longer list would otherwise remain below the new totals.
  s.clearFromRow(kMonthFirstRow);
  int r = kMonthFirstRow - 1;
  // Six sums, for the columns from the bill to the security contribution. They add up as Money and
  // become double only when written to a cell.
  Money totals[6];
  for (const AgentMonth& m : months) {
    ++r;
    s.setText(r, C::Month, QLocale::c().toString(m.month, QStringLiteral("MMMM-yyyy")));
    const Money figures[] = {m.opening,        m.bill,           m.receipt, m.returns, m.debitJournals,
                             m.creditJournals, m.securityContribution};
    // figures is indexed by column less Opening, so a column added between the two without its
    // figure stops the build here instead of shifting the amounts.
    static_assert(std::size(figures) == C::SecurityContribution - C::Opening + 1);
    for (int c = C::Opening; c <= C::SecurityContribution; ++c) s.setNumber(r, c, figures[c - C::Opening].toDouble());
    // The totals from the bill on; the opening balances are not summed.
    for (int c = C::Bill; c <= C::SecurityContribution; ++c) totals[c - C::Bill] += figures[c - C::Opening];
    s.setNumber(r, C::Outstanding, m.outstanding().toDouble());
    if (first) s.setText(r, C::Unit, m.unit);
  }
  const int lastMonth = r;
  const int columns = first ? C::Unit : C::Outstanding;
  // With no months the last row lies above the first, and there is no range to format.
  if (lastMonth >= kMonthFirstRow) {
    s.setFont({kMonthFirstRow, C::Month, lastMonth, columns}, first ? arial8(false) : SheetFont{});
    s.setAlignment({kMonthFirstRow, C::Month, lastMonth, C::Month}, HAlign::Left, VAlign::Centre);
    s.setAlignment({kMonthFirstRow, C::Opening, lastMonth, columns}, HAlign::Right, VAlign::Centre);
    s.setNumberFormat({kMonthFirstRow, C::Opening, lastMonth, columns}, format);
    if (!first) {
      SheetFont segoe;
      segoe.name = QStringLiteral("SegoeUI");
      segoe.size = 8;
      // Has to follow the font set for the whole block above, which it replaces for the figures
      // while the month names keep the default.
      s.setFont({kMonthFirstRow, C::Opening, lastMonth, C::Outstanding}, segoe);
    }
  }
  if (first) {
    // Scrolls a long list towards its end: with the last month in row 20, row 8 becomes the top
    // one.
    if (r > 15) s.setTopRow(r - 12);
    // The last month with nothing from the bill on stays as an empty row.
    bool zero = lastMonth >= kMonthFirstRow;
    // Stops at the first figure that is not zero. The total is tested too, so a month that still
    // owes something keeps its row, while the opening balance alone is not looked at. Clearing
    // does not disturb the sums, as the figures summed were all zero.
    for (int c = C::Bill; zero && c <= C::Outstanding; ++c) zero = s.number(lastMonth, c) == 0;
    if (zero) s.clearRange(SheetRange::row(lastMonth, C::Month, C::Marker - 1));
    s.setText(++r, C::Marker, QStringLiteral("det"));
  } else {
    // Leaves the row blank that holds the marker in the summary, so both layouts place their
    // totals alike.
    ++r;
  }
  ++r;
  s.setText(r, C::Month, QStringLiteral("Total"));
  // The opening and outstanding cells of this row stay empty: they are balances, and adding them
  // over the months would count the same debt repeatedly.
  for (int c = C::Bill; c <= C::SecurityContribution; ++c) s.setNumber(r, c, totals[c - C::Bill].toDouble());
  const SheetFont totalFont = first ? arial8(true, SheetColor::Maroon) : times(10, kDarkBlue);
  s.setFont(SheetRange::row(r, C::Month, columns), totalFont);
  s.setAlignment(SheetRange::row(r, C::Month, C::Month), HAlign::Left, VAlign::Centre);
  s.setAlignment(SheetRange::row(r, C::Opening, columns), HAlign::Right, VAlign::Centre);
  s.setNumberFormat(SheetRange::row(r, C::Opening, columns), format);
  if (!first) s.setFill(SheetRange::row(r, C::Month, C::Outstanding), SheetColor::LightGrey);
  return r;
}

}  // namespace circ
