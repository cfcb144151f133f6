#include "billing/core/ProformaAnalysisSheet.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <limits>

#include "billing/core/BillAnalysisColumns.h"
#include "billing/core/BillAnalysisSheet.h"
#include "billing/core/MeasureQuery.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/Money.h"
#include "common/core/NamedColumns.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportSheet.h"
#include "common/core/SqlPart.h"
#include "common/core/UnitsOfUser.h"
#include "copies/core/AgentStretches.h"

namespace circ::analysis {

namespace {

struct RowLabel {
  int row, serial;
  const char* label;
};

// The analysis reports' seventeen measures (the serials as the reports number them).
constexpr RowLabel kAnalysisRows[] = {
    {5, 1, "Total Sale Copies"},       {6, 2, "Total Free Copies"},
    {7, 3, "Total PO"},                {9, 4, "Current Unsold Copies"},
    {10, 5, "Current Unsold Amt"},     {11, 6, "Current Unsold %"},
    {13, 7, "Current Bill Amount"},    {14, 8, "Debit Adjustments"},
    {15, 9, "Credit Adjustments"},     {16, 10, "Collectable"},
    {18, 11, "Collection Current Billing Period"}, {19, 11, "Collection %"},
    {20, 12, "Short/Excess"},          {21, 13, "Current O/S [Active Agents]"},
    {22, 14, "Current O/S [Inactive Agents]"},     {23, 15, "Total Outstanding"},
    {25, 17, "Total Stalls"}};
constexpr std::pair<int, int> kAnalysisBlocks[] = {{5, 7}, {9, 11}, {13, 16}, {18, 23}, {25, 25}};

// The outstanding comparison's rows.
constexpr RowLabel kOutstandingRows[] = {
    {5, 1, "Opening Balance"},         {6, 2, "Previous Target"},
    {7, 3, "Previous Collection"},     {8, 4, "Previous Short"},
    {9, 5, "Previous Unsold Amount"},  {10, 6, "Previous Unsold Copies"},
    {12, 7, "Current Sale Copies"},    {13, 8, "Current Sale Amt"},
    {14, 9, "Current Unsold Copies"},  {15, 10, "Current Unsold Amt"},
    {16, 11, "Current Target"},        {17, 10, "Current Collection"},
    {18, 11, "Adjustments"},           {19, 12, "Collection %"},
    {20, 13, "Current Short"},         {22, 14, "Active Stalls CB"},
    {23, 15, "Closing Balance"},       {25, 1, "Current Sale Copies"},
    {26, 2, "Current Unslold Copies"}, {27, 3, "Current Unslold %"}};
constexpr std::pair<int, int> kOutstandingBlocks[] = {{5, 10}, {12, 20}, {22, 23}, {25, 27}};

constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kDarkBlue = 0x0000C0;
constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kActiveBorder = 0xB4B4B4;  // the desktop's colour of an active window's border

const QString kPeriodTitle = QStringLiteral("Period Wise Bill Analysis");

QString placeholders(int n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

// The sums a proforma analysis table gives a member or a period (15 measures).
struct AnalysisSums {
  double sale = 0, scheme = 0, free = 0, total = 0, current = 0, debit = 0, credit = 0, inactiveOs = 0, activeOs = 0,
         unsold = 0, unsoldAmt = 0, collection = 0, previous = 0, prevSale = 0, stalls = 0;
};

// A proforma analysis table: its name, the key column of a member, and the names it gives the
// measures that the three tables name differently.
struct AnalysisTable {
  QString name, member;
  const char *debit, *credit, *collection, *prevSale, *stalls;
};
const AnalysisTable kUnitTable{QStringLiteral("circ_unit_proforma_analysis"), {}, "bill_debit_adj", "bill_credit_adj",
                               "bill_collection_previous", "bill_prev_sale_copies", "bill_active_agents"};
AnalysisTable groupTable(const char* name, const char* member) {
  return {QString::fromLatin1(name), QString::fromLatin1(member), "bill_debit", "bill_credit", "bill_collection",
          "bill_previous_sale_copies", "bill_stalls"};
}

// The sums of the rows `where` selects, grouped by `key`.
QHash<QString, AnalysisSums> analysisSums(Db& db, const QString& schema, const AnalysisTable& t, const QString& key,
                                          const QString& where, const QVariantList& params, const QStringList& products) {
  measures::Query q;
  QStringList sums;
  for (const char* c : {"bill_sale_copies", "bill_scheme_copies", "bill_free_copies", "bill_total_copies",
                        "bill_current_amount", t.debit, t.credit, "bill_inactive_os", "bill_active_os", "bill_unsold",
                        "bill_unsold_amt", t.collection, "bill_previous_amount", t.prevSale, t.stalls})
    sums << QStringLiteral("SUM(%1)").arg(QLatin1String(c));
  q.select = sums.join(QStringLiteral(", "));
  q.from = qualified(schema, t.name);
  q.groupKey = key;
  q.add(where, params);
  // Exactly the products chosen: none chosen, no row.
  if (products.isEmpty()) q.add(QStringLiteral("1 = 0"));
  q.inList(QStringLiteral("bill_product_code"), products);
  QSqlQuery r = q.query(db);
  QHash<QString, AnalysisSums> out;
  while (r.next()) {
    double v[15];
    for (int i = 0; i < 15; ++i) v[i] = r.value(i + 1).toDouble();
    out.insert(r.value(0).toString(), {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                                       v[13], v[14]});
  }
  return out;
}

// A member's or period's column of the analysis reports.
void writeAnalysis(ProformaColumn& col, const AnalysisSums& m) {
  auto& f = col.figures;
  const double collectable = m.previous - m.unsoldAmt;
  f[5] = m.sale + m.scheme;
  f[6] = m.free;
  f[7] = m.total;
  f[9] = m.unsold;
  f[10] = m.unsoldAmt;
  if (m.prevSale > 0) f[11] = m.unsold / m.prevSale * 100;
  f[13] = m.current;
  f[14] = m.debit;
  f[15] = m.credit;
  f[16] = collectable;
  f[18] = m.collection;
  f[19] = collectable > 0 ? m.collection / collectable * 100 : 100;
  f[20] = collectable - m.collection;
  f[21] = m.activeOs;
  f[22] = m.inactiveOs;
  f[23] = m.activeOs + m.inactiveOs;
  f[25] = m.stalls;
}

ProformaSheet sheetOf(ProformaReport report, const SheetContext& ctx, int memberWidth) {
  ProformaSheet m;
  m.report = report;
  m.memberWidth = memberWidth;
  m.titles[0] = QStringLiteral("ZQ - ") + ctx.productName;
  m.titles[1] = QStringLiteral("CORPORATE");
  return m;
}

bool namesUnit(const QString& unit) { return !unit.trimmed().isEmpty(); }

// The closed proforma periods of a range that the unit closed for the working product, each
// text once, in the order of its closing.
QStringList closedPeriods(Db& db, const SheetContext& ctx, const ProformaPeriodParams& p) {
  const QDate first = parseEntryPeriod(p.firstPeriod).first;
  const QDate last = parseEntryPeriod(p.lastPeriod).second;
  if (!first.isValid() || !last.isValid())
    throw DbError(QStringLiteral("The proforma periods \"%1\" and \"%2\" are not periods of two dates.").arg(p.firstPeriod, p.lastPeriod));
  QSqlQuery q = db.query("SELECT entry_period, MIN(entry_date) FROM " + qualified(ctx.schema, "circ_finalize") +
                             " WHERE product_code = ? AND entry_type = ? AND unit_code = ? AND entry_date BETWEEN ? AND ?"
                             " GROUP BY entry_period ORDER BY MIN(entry_date), entry_period",
                         {ctx.product, FinalizeType::Proforma, p.unit, first, last});
  QStringList periods;
  while (q.next()) periods << q.value(0).toString();
  for (const QString& s : periods)
    if (!parseEntryPeriod(s).first.isValid())
      throw DbError(QStringLiteral("The proforma period \"%1\" is not a period of two dates.").arg(s));
  return periods;
}

ProformaColumn periodColumn(const QString& period) {
  ProformaColumn c;
  c.look = {.caption = parseEntryPeriod(period).second.toString(QStringLiteral("dd-MMM-yy")), .width = 8 * 256};
  return c;
}

// The title of a range of periods of the unit, a promoter or an area group, ending with
// " From  " and the range's first and last day as the two period texts write them.
QString rangeTitle(int category, const ProformaPeriodParams& p) {
  const QString range = " From  " + p.firstPeriod.left(11) + " To " + p.lastPeriod.right(11);
  switch (category) {
    case 0: return "Unit Wise Bill Analysis  - " + p.unit + range;
    case 1: return "Periodwise Bill Analysis - " + p.memberName + " - " + p.unit + range;
    case 2: return "Area Wise Bill Analysis  - " + p.unit + range;
    default: return {};
  }
}

// The frame of a report over a range: "Period Wise Bill Analysis" and the unit until periods
// are found.
ProformaSheet rangeFrame(ProformaReport report, const SheetContext& ctx, const ProformaPeriodParams& p) {
  ProformaSheet m = sheetOf(report, ctx, 8 * 256);
  m.titles[2] = namesUnit(p.unit) ? kPeriodTitle + " - " + p.unit : kPeriodTitle + " ";
  m.unit = p.unit;
  return m;
}

}  // namespace

ReportColumn ProformaSheet::totalLook() const {
  switch (report) {
    case ProformaReport::CategoryWise: return {.caption = QStringLiteral("TOTAL"), .width = 10 * 256};
    case ProformaReport::PeriodWise: return {.caption = QStringLiteral("Total"), .width = 12 * 256};
    case ProformaReport::Outstanding: return {.caption = QStringLiteral("Average"), .width = 12 * 256};
  }
  return {};
}

QList<ReportColumn> ProformaSheet::sheetColumns() const {
  namespace C = ProformaSheetCol;
  const int description = report == ProformaReport::CategoryWise ? 15 : 25;
  QList<ReportColumn> out = namedColumns({{C::Serial, {.caption = QStringLiteral("Sl No"), .width = 5 * 256}},
                                          {C::Description, {.caption = QStringLiteral("DESCRIPTION"), .width = description * 256}}});
  for (const ProformaColumn& c : columns) out << c.look;
  return out << totalLook();
}

QString ProformaSheet::totalFunction(int row) const {
  if (columns.empty() || row < kProformaFirstRow) return {};
  switch (report) {
    case ProformaReport::CategoryWise:
      if (row > 27) return {};
      return row == 11 || row == 19 ? QStringLiteral("AVERAGE") : QStringLiteral("SUM");
    case ProformaReport::PeriodWise: return row <= 24 ? QStringLiteral("SUM") : QString();
    case ProformaReport::Outstanding: return row <= 24 ? QStringLiteral("AVERAGE") : QString();
  }
  return {};
}

std::optional<double> ProformaSheet::totalValue(int row) const {
  const QString f = totalFunction(row);
  if (f.isEmpty()) return std::nullopt;
  double sum = 0;
  int n = 0;
  for (const ProformaColumn& c : columns)
    if (c.figures[size_t(row)]) {
      sum += *c.figures[size_t(row)];
      ++n;
    }
  // The spreadsheet's own rule: a sum of nothing is 0, an average of nothing has no value.
  if (f == QLatin1String("SUM")) return sum;
  if (n == 0) return std::nullopt;
  return sum / n;
}

// ---- the category-wise report

ProformaSheet categoryProformaFrame(const SheetContext& ctx, const ProformaCategoryParams& p) {
  const int width = (p.category == 0 ? 15 : 8) * 256;
  ProformaSheet m = sheetOf(ProformaReport::CategoryWise, ctx, width);
  if (namesUnit(p.unit)) {
    m.titles[1] = p.unitName;
    m.titles[2] = "Category Wise Bill Analysis - " + p.unit + " - " + p.period;
  } else {
    m.titles[2] = "Category Wise Bill Analysis  - " + p.period;
  }
  m.unit = p.unit;
  return m;
}

ProformaSheet buildCategoryProforma(Db& db, const SheetContext& ctx, const ProformaCategoryParams& p) {
  ProformaSheet m = categoryProformaFrame(ctx, p);
  const auto [from, to] = parseEntryPeriod(p.period);
  if (!from.isValid() || !to.isValid())
    throw DbError(QStringLiteral("The proforma period \"%1\" is not a period of two dates.").arg(p.period));
  const QString& s = ctx.schema;
  // Members: code and header. The areas and promoters read one unit, the working one for none.
  std::vector<std::pair<QString, QString>> members;
  QHash<QString, AnalysisSums> sums;
  if (p.category == 1) {
    QStringList codes;
    for (const QStringList& u : unitsOfSheetUser(db, ctx))
      if (!namesUnit(p.unit) || p.unit == QLatin1String("ALL") || u.value(0) == p.unit) codes << u.value(0);
    for (const QString& c : codes) members.push_back({c, c});
    if (!codes.isEmpty()) {
      QVariantList params{p.period};
      for (const QString& c : codes) params << c;
      sums = analysisSums(db, s, kUnitTable, QStringLiteral("unit_code"),
                          "bill_period = ? AND unit_code IN (" + placeholders(codes.size()) + ")", params, p.products);
    }
  } else if (p.category == 0 || p.category == 2) {
    if (!namesUnit(p.unit)) m.unit = ctx.workingUnit;
    QSqlQuery q;
    if (p.category == 2) {
      q = db.query("SELECT master_code, master_area FROM " + qualified(s, "circ_area_master") + " ORDER BY master_code");
    } else {
      // The promoters of the agents with proforma outstanding in the period, in the unit. The
      // period's rows lead, each finding its agent by code: led by the agents, the server read
      // every agent's rows of every period (a large unit's year) for one period's.
      q = db.query("SELECT DISTINCT d.agent_promoter_code, f.promoter_name FROM " + qualified(s, "circ_proforma_outstanding") +
                       " o STRAIGHT_JOIN " + qualified(s, "circ_agdetails") +
                       " d ON d.unit_code = o.unit_code AND d.agent_product_code = o.product_code AND d.agent_code = o.os_agent_code"
                       " STRAIGHT_JOIN " + qualified(s, "fieldpromoter") +
                       " f ON f.unit_code = d.unit_code AND f.promoter_code = d.agent_promoter_code"
                       " WHERE o.unit_code = ? AND o.product_code = ? AND o.os_from_date BETWEEN ? AND ? AND o.os_to_date <= ?"
                       " ORDER BY d.agent_promoter_code",
                   {m.unit, ctx.product, from, to, to});
    }
    while (q.next()) members.push_back({q.value(0).toString(), q.value(1).toString()});
    if (!members.empty())
      sums = analysisSums(db, s, p.category == 2 ? groupTable("circ_area_proforma_analysis", "area_code")
                                                 : groupTable("circ_promoter_proforma_analysis", "promoter_code"),
                          p.category == 2 ? QStringLiteral("area_code") : QStringLiteral("promoter_code"),
                          QStringLiteral("bill_period = ? AND unit_code = ?"), {p.period, m.unit}, p.products);
  }
  for (const auto& [code, header] : members) {
    ProformaColumn col;
    col.look = {.caption = header, .width = m.memberWidth};
    if (const auto it = sums.constFind(code); it != sums.constEnd()) writeAnalysis(col, *it);
    m.columns.push_back(std::move(col));
  }
  m.built = true;
  return m;
}

// ---- the period-wise report

ProformaSheet periodProformaFrame(const SheetContext& ctx, const ProformaPeriodParams& p) {
  return rangeFrame(ProformaReport::PeriodWise, ctx, p);
}

ProformaSheet buildPeriodProforma(Db& db, const SheetContext& ctx, const ProformaPeriodParams& p) {
  ProformaSheet m = periodProformaFrame(ctx, p);
  const QStringList periods = closedPeriods(db, ctx, p);
  QHash<QString, AnalysisSums> sums;
  if (!periods.isEmpty() && p.category >= 0 && p.category <= 2) {
    m.titles[2] = rangeTitle(p.category, p);
    QVariantList params;
    for (const QString& s : periods) params << s;
    params << p.unit;
    QString where = "bill_period IN (" + placeholders(periods.size()) + ") AND unit_code = ?";
    AnalysisTable table = kUnitTable;
    if (p.category != 0) {
      table = p.category == 1 ? groupTable("circ_promoter_proforma_analysis", "promoter_code")
                              : groupTable("circ_area_proforma_analysis", "area_code");
      where += " AND " + table.member + " = ?";
      params << p.memberCode;
    }
    sums = analysisSums(db, ctx.schema, table, QStringLiteral("bill_period"), where, params, p.products);
  }
  for (const QString& period : periods) {
    ProformaColumn col = periodColumn(period);
    if (const auto it = sums.constFind(period); it != sums.constEnd()) writeAnalysis(col, *it);
    m.columns.push_back(std::move(col));
  }
  m.built = true;
  return m;
}

// ---- the outstanding comparison

namespace {

// A period's sums of the proforma outstanding (none: no outstanding row in the period), the
// closing balance of its active agents and the copies returned in it; exact until shown.
struct OutstandingSums {
  std::optional<std::array<Money, 15>> sums;
  Money activeClosing, returned;
};

enum OutstandingSum {
  OpBal, PrevCollectable, PrevReceipt, PrevShort, PrevUnsoldAmt, PrevUnsoldCopies, SaleCopy, SaleAmt, RetCopy,
  RetAmt, Collectable, Receipt, Adjustments, Short, ClosingBal
};

// A row of the comparison's reading: the outstanding of one period of rows (or the returns of
// one day) of one stretch of agents.
struct OutstandingRow {
  bool isReturn = false;
  QDate from, to;
  std::array<Money, 16> sums{};  // the 15 sums and the active agents' closing balance; returns: [0]
};

// The chosen products (an empty list takes every product) and the promoter's agents, the same
// for both readings.
void narrowReading(SqlPart& r, const ProformaPeriodParams& p, bool promoter, const QString& productColumn) {
  if (!p.products.isEmpty()) {
    r.sql += " AND " + productColumn + " IN (" + placeholders(p.products.size()) + ")";
    for (const QString& c : p.products) r.params << c;
  }
  if (promoter) {
    r.sql += " AND d.agent_promoter_code = ?";
    r.params << p.memberCode;
  }
}

// The outstanding over the range of the agents `stretch` holds (a condition on d.agent_code;
// empty: every agent), by the rows' own period.
SqlPart outstandingByPeriod(const SheetContext& ctx, const ProformaPeriodParams& p, bool promoter, const QDate& low,
                            const QDate& last, const SqlPart& stretch) {
  SqlPart r;
  r.sql = "SELECT o.os_from_date, o.os_to_date, SUM(o.os_op_bal), SUM(o.os_prev_collectable), SUM(o.os_prev_receipt),"
          " SUM(o.os_prev_short_amt), SUM(o.os_prev_ret_amt), SUM(o.os_prev_ret_copies), SUM(o.os_sale_copy),"
          " SUM(o.os_sale_amt), SUM(o.os_ret_copy), SUM(o.os_ret_amt), SUM(o.os_collectable), SUM(o.os_receipt),"
          " SUM(o.os_debit - o.os_credit), SUM(o.os_short_amt), SUM(o.os_closing_bal),"
          " SUM(CASE WHEN d.agent_disabled = 0 THEN o.os_closing_bal END) FROM " +
          qualified(ctx.schema, "circ_proforma_outstanding") + " o JOIN " + qualified(ctx.schema, "circ_agdetails") +
          " d ON d.unit_code = ?" + (stretch.isEmpty() ? QString() : " AND " + stretch.sql) +
          " AND d.agent_product_code = o.product_code AND d.agent_code = o.os_agent_code"
          " WHERE o.unit_code = ? AND o.os_from_date BETWEEN ? AND ? AND o.os_to_date <= ?";
  r.params << p.unit << stretch.params << p.unit << low << last << last;
  narrowReading(r, p, promoter, QStringLiteral("o.product_code"));
  r.sql += " GROUP BY o.os_from_date, o.os_to_date";
  return r;
}

// The same agents' returns of the range by day.
SqlPart returnsByDay(const SheetContext& ctx, const ProformaPeriodParams& p, bool promoter, const QDate& low,
                     const QDate& last, const SqlPart& stretch) {
  SqlPart r;
  r.sql = "SELECT r.return_entry_date, SUM(r.return_copies) FROM " + qualified(ctx.schema, "circ_return") +
          " r JOIN " + qualified(ctx.schema, "circ_agdetails") + " d ON d.unit_code = ?" +
          (stretch.isEmpty() ? QString() : " AND " + stretch.sql) +
          " AND d.agent_serialno = r.return_agent_serialno AND d.agent_product_code = r.return_product_code"
          " WHERE r.unit_code = ? AND r.return_entry_date BETWEEN ? AND ?";
  r.params << p.unit << stretch.params << p.unit << low << last;
  narrowReading(r, p, promoter, QStringLiteral("r.return_product_code"));
  r.sql += " GROUP BY r.return_entry_date";
  return r;
}

void writeOutstanding(ProformaColumn& col, const OutstandingSums& o, bool promoter) {
  auto& f = col.figures;
  const auto sum = [&](OutstandingSum i) -> std::optional<double> {
    if (!o.sums) return std::nullopt;
    return (*o.sums)[size_t(i)].toDouble();
  };
  const auto zero = [&](OutstandingSum i) { return sum(i).value_or(0); };
  f[5] = sum(OpBal);
  f[6] = sum(PrevCollectable);
  f[7] = sum(PrevReceipt);
  f[8] = zero(PrevShort);
  f[9] = sum(PrevUnsoldAmt);
  f[10] = sum(PrevUnsoldCopies);
  f[12] = sum(SaleCopy);
  f[13] = sum(SaleAmt);
  f[14] = sum(RetCopy);
  f[15] = sum(RetAmt);
  f[16] = sum(Collectable);
  f[17] = zero(Receipt);
  f[18] = zero(Adjustments);
  // The share collected, a whole number: of the target alone for the unit, of the target with
  // the adjustments for a promoter.
  const double receipt = zero(Receipt), target = zero(Collectable);
  if (receipt > 0) {
    if (!promoter && target > 0) f[19] = roundHalfAway(receipt / target * 100);
    const double divisor = target + zero(Adjustments);
    if (promoter && sum(Collectable) && divisor != 0) f[19] = roundHalfAway(receipt / divisor * 100);
  }
  f[20] = sum(Short);
  f[22] = o.activeClosing.toDouble();
  f[23] = sum(ClosingBal);
  f[25] = sum(SaleCopy);
  f[26] = o.returned.toDouble();
  if (zero(SaleCopy) > 0) f[27] = o.returned.toDouble() / zero(SaleCopy) * 100;
}

}  // namespace

ProformaSheet outstandingComparisonFrame(const SheetContext& ctx, const ProformaPeriodParams& p) {
  return rangeFrame(ProformaReport::Outstanding, ctx, p);
}

ProformaSheet buildOutstandingComparison(Db& db, const SheetContext& ctx, const ProformaPeriodParams& p) {
  ProformaSheet m = outstandingComparisonFrame(ctx, p);
  const QStringList periods = closedPeriods(db, ctx, p);
  const bool promoter = p.category == 1;
  std::vector<OutstandingSums> figures(size_t(periods.size()));
  if (!periods.isEmpty() && (p.category == 0 || promoter)) {
    m.titles[2] = rangeTitle(p.category, p);
    std::vector<std::pair<QDate, QDate>> periodBounds;
    for (const QString& s : periods) periodBounds.push_back(parseEntryPeriod(s));
    QDate low = periodBounds.front().first, last = periodBounds.front().second;
    for (const auto& [a, b] : periodBounds) {
      low = std::min(low, a);
      last = std::max(last, b);
    }
    // The whole unit's rows, a million over a year of a large unit, take the server seconds to
    // group on one connection: its agents are read in stretches of their codes at once and the
    // stretches' exact sums added here. An agent has a row a period, so a stretch of a thousand
    // agents is some fifty thousand rows a year, each an update of sixteen sums in the server's
    // grouping table: worth a connection of its own (in stretches of two thousand a unit of five
    // thousand kept three of the pool's connections idle). Two stretches a connection, so that
    // none waits long for the slowest. A promoter's few agents are one reading.
    const QString product = p.products.size() == 1 ? p.products.front() : QString();
    const QStringList bounds =
        promoter ? QStringList()
                 : agentStretchBounds(db, ctx.schema, p.unit, product, 2 * (kPooledReadConnections + 1),
                                      kAgentsPerStretch / 2);
    // Each stretch is two readings, its outstanding (the longer, listed first) and its returns, so
    // that the pool reads another stretch's returns beside them rather than after them.
    const qsizetype pieces = bounds.size() + 1;
    std::vector<std::vector<OutstandingRow>> read(size_t(2 * pieces));
    std::vector<DbRead> reads;
    for (qsizetype i = 0; i < 2 * pieces; ++i)
      reads.push_back([&, i](Db& on) {
        const bool isReturn = i >= pieces;
        const SqlPart stretch = inAgentStretch("d.agent_code", bounds, i % pieces);
        const SqlPart r = isReturn ? returnsByDay(ctx, p, promoter, low, last, stretch)
                                   : outstandingByPeriod(ctx, p, promoter, low, last, stretch);
        QSqlQuery q = on.query(r.sql, r.params);
        std::vector<OutstandingRow>& mine = read[size_t(i)];
        while (q.next()) {
          OutstandingRow row;
          row.isReturn = isReturn;
          row.from = q.value(0).toDate();
          row.to = isReturn ? row.from : q.value(1).toDate();
          const int first = isReturn ? 1 : 2;
          for (int k = 0; k < (isReturn ? 1 : 16); ++k) row.sums[size_t(k)] = Money::fromVariant(q.value(first + k));
          mine.push_back(row);
        }
      });
    runReadsAtOnce(db, reads);
    // Each row is counted in every closed period that holds it.
    for (const std::vector<OutstandingRow>& stretch : read)
      for (const OutstandingRow& row : stretch)
        for (size_t i = 0; i < periodBounds.size(); ++i) {
          if (row.from < periodBounds[i].first || row.to > periodBounds[i].second) continue;
          OutstandingSums& o = figures[i];
          if (row.isReturn) {
            o.returned += row.sums[0];
            continue;
          }
          if (!o.sums) o.sums = std::array<Money, 15>{};
          for (size_t k = 0; k < 15; ++k) (*o.sums)[k] += row.sums[k];
          o.activeClosing += row.sums[15];
        }
  }
  for (int i = 0; i < periods.size(); ++i) {
    ProformaColumn col = periodColumn(periods[i]);
    if (p.category == 0 || promoter) writeOutstanding(col, figures[size_t(i)], promoter);
    m.columns.push_back(std::move(col));
  }
  m.built = true;
  return m;
}

// ---- the layout

namespace {

SheetFont font(const char* name, double size, bool bold, Rgb colour) {
  SheetFont f;
  f.name = QString::fromLatin1(name);
  f.size = size;
  f.bold = bold;
  f.colour = colour;
  return f;
}

}  // namespace

void layProformaSheet(ReportSheet& s, const ProformaSheet& m) {
  const bool outstanding = m.report == ProformaReport::Outstanding;
  namespace C = ProformaSheetCol;
  const int last = m.totalColumn();
  const int rows = kProformaSheetRows;
  s.clearAll();
  s.setRowCount(rows);
  s.setColumnCount(last);
  s.setShowHeadingsAndGrid(false);
  s.setFont({1, C::Serial, rows, last}, font("SegoeUI", 9, false, SheetColor::Black));
  for (int i = 0; i < 3; ++i) s.setText(i + 1, C::Serial, m.titles[size_t(i)]);
  s.setFont(SheetRange::cell(1, C::Serial), font("Times New Roman", 15, true, kBlue));
  // The title and header styles cover every column of the sheet.
  s.setFont(SheetRange::row(2, C::Serial, last), font("Times New Roman", 12, true, kBlue));
  s.setFill(SheetRange::row(2, C::Serial, last), SheetColor::White);
  s.setFont(SheetRange::cell(3, C::Serial), font("Times New Roman", 10, true, kBlue));
  const char* headerFont = m.report == ProformaReport::CategoryWise ? "Times New Roman" : "MS Sans Serif";
  s.setFont(SheetRange::row(4, C::Serial, last), font(headerFont, 9, true, kDarkBlue));
  s.setFill(SheetRange::row(4, C::Serial, last), kActiveBorder);
  s.setCellBorders(SheetRange::row(4, C::Serial, last), EdgeLeft | EdgeTop | EdgeBottom);
  s.setHAlign(SheetRange::row(4, C::Serial, C::Description), HAlign::Left);
  s.setHAlign(SheetRange::row(4, C::FirstFigure, last), HAlign::Right);
  s.setFrozenRows(4);
  s.setFrozenColumns(C::Description);

  writeColumnHeads(s, 4, m.sheetColumns());
  const auto labels = [&](const auto& table) {
    for (const RowLabel& l : table) {
      s.setNumber(l.row, C::Serial, l.serial);
      s.setText(l.row, C::Description, QString::fromLatin1(l.label));
    }
  };
  const auto boxes = [&](const auto& blocks) {
    for (const auto& [from, to] : blocks) s.setCellBorders({from, C::Description, to, last});
  };
  if (outstanding) {
    labels(kOutstandingRows);
    boxes(kOutstandingBlocks);
  } else {
    labels(kAnalysisRows);
    boxes(kAnalysisBlocks);
  }
  s.setNumberFormat({5, C::Serial, rows, C::Serial}, QStringLiteral("0"));
  s.setHAlign({5, C::Serial, rows, C::Serial}, HAlign::Right);

  for (size_t i = 0; i < m.columns.size(); ++i) {
    const int c = m.figureColumn(i);
    const ProformaColumn& col = m.columns[i];
    for (int r = kProformaFirstRow; r <= kProformaLastRow; ++r)
      if (col.figures[size_t(r)]) s.setNumber(r, c, *col.figures[size_t(r)]);
  }
  s.setNumberFormat({5, C::FirstFigure, rows, last}, QStringLiteral("#,##0"));
  // The last column's live formulas over the figure columns, each with the value it gives.
  const QString range1 = ReportSheet::columnName(C::FirstFigure), range2 = ReportSheet::columnName(last - 1);
  for (int r = kProformaFirstRow; r <= kProformaLastRow; ++r) {
    const QString f = m.totalFunction(r);
    if (f.isEmpty()) continue;
    const QString n = QString::number(r);
    const std::optional<double> v = m.totalValue(r);
    s.setFormula(r, last, f + "(" + range1 + n + ":" + range2 + n + ")",
                 v ? *v : std::numeric_limits<double>::quiet_NaN());
  }
  if (outstanding) {
    // The current target and collection stand out over a fixed stretch of columns (1 to 16 and
    // 1 to 17), whatever the number of periods; the sheet's own columns only.
    constexpr int kTargetTo = 16, kCollectionTo = 17;
    s.setFont(SheetRange::row(16, C::Serial, std::min(kTargetTo, last)), font("SegoeUI", 9, true, kRed));
    s.setFont(SheetRange::row(17, C::Serial, std::min(kCollectionTo, last)), font("SegoeUI", 9, true, kBlue));
  }
  s.setActiveCell(1, C::Serial);
}

}  // namespace circ::analysis
