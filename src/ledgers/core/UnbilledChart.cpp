#include "ledgers/core/UnbilledChart.h"

#include <QHash>

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NamedColumns.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportLayout.h"
#include "copies/core/AgentStretches.h"
#include "copies/core/CopyDays.h"
#include "copies/core/ReturnValuation.h"
#include "ledgers/core/LedgerReader.h"

namespace circ {

namespace {
const QString kWeekly = QStringLiteral("WKLY");
const QString kOwnSale = QStringLiteral("CP00000001");
constexpr std::int64_t kHundred = 100000;  // 100 in thousandths

Money amountOf(const BulkReader& q, int c) { return q.isNull(c) ? Money() : Money::parse(q.text(c)); }

// The closing balance of each agent's latest bill dated before the period: its lines of the
// ordinary view, the bill itself chosen among all of the agent's lines (the latest day, then the
// greatest bill number among that day's lines). Each of an agent's bills gives its latest day
// before the period from the index by product, agent and bill alone; only the chosen bill's
// lines are read, from the chosen bills (left to itself the server starts from every line). A large unit's agents are read in stretches of their codes, each
// a reading of `reads` into its own part.
void readOpenings(Db& db, const UnbilledRequest& r, const QString& table, std::vector<QHash<QString, Money>>& stretches,
                  std::vector<DbRead>& reads) {
  const QStringList bounds =
      agentStretchBounds(db, r.schema, r.unit, r.product, kPooledReadConnections + 1, kAgentsPerStretch);
  stretches.assign(size_t(bounds.size()) + 1, {});
  for (qsizetype s = 0; s <= bounds.size(); ++s)
    reads.push_back([&, s, bounds](Db& on) {
      const SqlPart bills = inAgentStretch("bill_agent_code", bounds, s), lines = inAgentStretch("b.bill_agent_code", bounds, s);
      QVariantList p{r.unit, r.product, r.from};
      p << bills.params << r.unit << r.product << r.from << lines.params;
      BulkReader q(on,
                   "WITH bills AS (SELECT bill_agent_code AS agent, bill_no, MAX(bill_date) AS day FROM " + table +
                       " FORCE INDEX (ix_agent_bill) WHERE unit_code = ? AND product_code = ? AND bill_date < ?" +
                       (bills.isEmpty() ? QString() : " AND " + bills.sql) +
                       " GROUP BY bill_agent_code, bill_no),"
                       " last_bill AS (SELECT agent, bill_no FROM (SELECT agent, bill_no, ROW_NUMBER() OVER"
                       " (PARTITION BY agent ORDER BY day DESC, bill_no DESC) AS n FROM bills) x WHERE n = 1)"
                       " SELECT b.bill_agent_code, SUM(COALESCE(b.bill_debit_amount, 0) - COALESCE(b.bill_credit_amount, 0))"
                       " FROM last_bill lb STRAIGHT_JOIN " +
                       table +
                       " b FORCE INDEX (ix_agent_bill) ON b.unit_code = ? AND b.product_code = ?"
                       " AND b.bill_agent_code = lb.agent AND b.bill_no = lb.bill_no AND b.bill_date < ?"
                       " WHERE b.bill_use_flag = 0" +
                       (lines.isEmpty() ? QString() : " AND " + lines.sql) + " GROUP BY b.bill_agent_code",
                   p);
      QHash<QString, Money>& mine = stretches[size_t(s)];
      while (q.next()) mine.insert(q.text(0), amountOf(q, 1));
    });
}

struct Returned {
  qint64 copies = 0;
  Money value;
};

// The returns of the period, each valued as the bill run values it.
QHash<QString, Returned> returns(Db& db, const UnbilledRequest& r, const ReturnRates& rates) {
  QHash<QString, Returned> out;
  BulkReader q(db,
               "SELECT return_agent_code, COALESCE(return_copies, 0), COALESCE(return_margin, 0),"
               " COALESCE(return_sale_copy, 0) FROM " +
                   qualified(r.schema, "circ_return") +
                   " WHERE unit_code = ? AND return_date BETWEEN ? AND ? AND return_product_code = ?"
                   " AND return_cancel_flag = 0",
               {r.unit, r.from, r.to, r.product});
  enum Field { Agent, Copies, Margin, SaleCopies };
  while (q.next()) {
    Returned& a = out[q.text(Agent)];
    const int copies = q.toInt(Copies);
    a.copies += copies;
    a.value += returnValue(copies, q.toInt(SaleCopies), q.toInt(Margin), rates);
  }
  return out;
}

// Debit less credit of the period's valid journals; an agent without any is absent.
QHash<QString, Money> adjustments(Db& db, const UnbilledRequest& r) {
  QHash<QString, Money> out;
  BulkReader q(db,
               "SELECT je_agent_code, SUM(COALESCE(je_debit_amt, 0) - COALESCE(je_credit_amt, 0)) FROM " +
                   qualified(r.schema, "circ_journalentry") +
                   " WHERE unit_code = ? AND je_product_code = ? AND je_date BETWEEN ? AND ? AND je_cancel_flag = 0"
                   " GROUP BY je_agent_code",
               {r.unit, r.product, r.from, r.to});
  while (q.next()) out.insert(q.text(0), amountOf(q, 1));
  return out;
}

// The agents query's fields, in its select list's order.
namespace AgentField {
enum : int { Code, Name, Serial, Location, Commission, CommissionIsPercent };
}  // namespace AgentField

QString agentsSql(const UnbilledRequest& r) {
  QString sql = "SELECT d.agent_code, m.agent_name, d.agent_serialno, m.agent_location, d.agent_comm,"
                " d.agent_comm_per FROM " +
                qualified(r.schema, "circ_agdetails") + " d JOIN " + qualified(r.schema, "circ_agmaster") +
                " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code"
                " WHERE m.unit_code = ? AND d.agent_product_code = ? AND d.agent_show_target = 1";
  if (r.active != r.inactive) sql += r.active ? " AND d.agent_disabled = 0" : " AND d.agent_disabled = 1";
  return sql + " ORDER BY d.agent_code";
}

QList<QDate> saturdays(const QDate& from, const QDate& to) {
  QList<QDate> out;
  for (QDate d = from; d.isValid() && d <= to; d = d.addDays(1))
    if (d.dayOfWeek() == Qt::Saturday) out << d;
  return out;
}
}  // namespace

UnbilledChart readUnbilledChart(Db& db, const UnbilledRequest& r) {
  UnbilledChart chart;
  chart.refusal = missingBillTable(db, r.schema, {r.product});
  if (!chart.refusal.isEmpty()) return chart;
  const QString table = qualified(r.schema, r.product.toLower() + "_billdetails");

  Money rate;
  ReturnRates rates;
  {
    BulkReader q(db,
                 "SELECT product_rate, product_ret_amt, product_sal_ret_amt FROM " +
                     qualified(r.schema, "productmaster") + " WHERE product_code = ? LIMIT 1",
                 {r.product});
    if (q.next()) {
      rate = amountOf(q, 0);
      rates = {amountOf(q, 1), amountOf(q, 2)};
    }
  }

  ReceiptSumsRequest rr;
  rr.schema = r.schema;
  rr.units = {r.unit};
  rr.from = r.from;
  rr.to = r.to;
  rr.products = {r.product};
  rr.by = {ReceiptKey::Agent};
  rr.security = SecurityReceipts::SalesOnly;
  rr.countFlaggedRows = false;  // whoever reads

  // The weekly's own-sale copies of each Saturday that is printed; the copies of a day follow the
  // copy spans, so an amendment dated on a holiday counts from the next printed day on.
  const bool weekly = r.product == kWeekly;
  const QList<QDate> billDays = weekly ? saturdays(r.from, r.to) : QList<QDate>{};
  QHash<QString, CopyDaysFigures> copies;
  // The copies, the opening balances' stretches, the returns, journals and receipts at once (the
  // copies, the longest, first).
  std::vector<DbRead> reads;
  if (!billDays.isEmpty())
    reads.push_back([&](Db& on) {
      CopyDaysRequest cr;
      cr.scope = {r.schema, r.unit, r.product, true, {}};
      cr.from = r.from;
      cr.to = r.to;
      cr.days = billDays;
      cr.copyTypes = {kOwnSale};
      copies = CopyDays::read(on, cr);
    });
  std::vector<QHash<QString, Money>> openingParts;
  readOpenings(db, r, table, openingParts, reads);
  QHash<QString, Returned> returned;
  QHash<QString, Money> adjusted, received;
  reads.push_back([&](Db& on) { returned = returns(on, r, rates); });
  reads.push_back([&](Db& on) { adjusted = adjustments(on, r); });
  reads.push_back([&](Db& on) { received = AgentReceiptSums(on).sums(rr); });
  runReadsAtOnce(db, reads);
  QHash<QString, Money> opening;
  for (const QHash<QString, Money>& part : openingParts) opening.insert(part);

  QVariantList params{r.unit, r.product};
  BulkReader aq(db, agentsSql(r), params);
  while (aq.next()) {
    UnbilledRow row;
    row.code = aq.text(AgentField::Code);
    row.nameText = aq.text(AgentField::Name) + "," + aq.text(AgentField::Location);
    row.serial = aq.text(AgentField::Serial);
    const Money comm = amountOf(aq, AgentField::Commission);
    const bool percent = aq.toInt(AgentField::CommissionIsPercent) == 1;
    row.billDays = int(billDays.size());
    row.copies = copies.value(row.code).copyDays;
    // Copies at the rate less the commission per copy (a percentage of the rate, or an amount).
    const Money gross = rate * row.copies;
    row.amount = percent ? gross.mulDiv(kHundred - comm.thousandths(), kHundred) : gross - comm * row.copies;
    row.opening = opening.value(row.code);
    if (auto it = returned.constFind(row.code); it != returned.constEnd()) {
      row.hasReturns = true;
      row.returnCopies = it->copies;
      row.returnValue = it->value;
    }
    if (auto it = adjusted.constFind(row.code); it != adjusted.constEnd()) row.adjustment = *it;
    if (auto it = received.constFind(row.code); it != received.constEnd()) row.receipts = *it;
    const Money collectable = row.opening + row.amount - row.returnValue + row.adjustment.value_or(Money());
    if (collectable > Money()) row.collectable = collectable.rounded(2);
    row.balance = row.collectable.value_or(Money()) - row.receipts.value_or(Money());
    chart.rows.push_back(std::move(row));
  }
  return chart;
}

namespace {
namespace C = UnbilledCol;
constexpr int kFirstAgentRow = 6;

// The chart's columns: two heading rows, widths (1750, 8000, 2000 and 2500 twips in 1/256 of a
// character) and the figures' formats.
const ReportLayout& unbilledLayout() {
  static const ReportLayout l(ReportLayout::Form::TwoRowHeads,
                              namedColumns({
                                  {C::Code, {"Code", 3150}},
                                  {C::Name, {"Agent Name", 14400}},
                                  {C::BillDays, {"Bill", 3600, true, "Days", "0.00"}},
                                  {C::Opening, {"Op. ", 4500, true, "Bal.", "0.00"}},
                                  {C::Copies, {"UnBilled", 4500, true, "Copies", "0"}},
                                  {C::Amount, {"UnBill", 4500, true, "Amount", "0.00"}},
                                  {C::ReturnCopies, {"Unbilled", 4500, true, "Ret Copy", "0"}},
                                  {C::ReturnValue, {"Unbilled", 4500, true, "Ret Amt", "0.00"}},
                                  {C::Adjustment, {"Adj", 4500, true, "Amount", "0.00"}},
                                  {C::Collectable, {"Collectable", 4500, true, "Amount", "0.00"}},
                                  {C::Receipts, {"Receipt", 4500, true, "Amount", "0.00"}},
                                  {C::Balance, {"Balance", 4500, true, {}, "0.00"}},
                                  {C::Serial, {{}, 0, true, {}, "0.00"}},
                              }),
                              ReportLayout::kNoMarkerColumn);
  return l;
}

QString title(const QString& lead, const QDate& from, const QDate& to) {
  return lead + shortDate(from) + " To " + shortDate(to);
}
}  // namespace

void layoutUnbilledSheet(ReportSheet& s, const QString& productName, const QString& unitName, const QDate& from,
                         const QDate& to) {
  unbilledLayout().apply(s, {"ZQ - " + productName, unitName, title(QStringLiteral("Unbilled Chart from "), from, to)});
  s.setFrozenColumns(4);
  s.setRowCount(kFirstAgentRow - 1);
}

int writeUnbilledChart(ReportSheet& s, const std::vector<UnbilledRow>& rows, const QDate& from, const QDate& to) {
  s.clearFromRow(kFirstAgentRow);
  s.setText(3, 1, title(QStringLiteral("Unbilled Chart From "), from, to));
  int r = kFirstAgentRow - 1;
  auto put = [&](int c, Money m) { s.setNumber(r, c, m.toDouble()); };
  for (const UnbilledRow& a : rows) {
    ++r;
    s.setText(r, C::Code, a.code);
    s.setText(r, C::Name, a.nameText);
    s.setNumber(r, C::BillDays, a.billDays);
    put(C::Opening, a.opening);
    s.setNumber(r, C::Copies, double(a.copies));
    put(C::Amount, a.amount);
    if (a.hasReturns) {
      s.setNumber(r, C::ReturnCopies, double(a.returnCopies));
      put(C::ReturnValue, a.returnValue);
    }
    if (a.adjustment) put(C::Adjustment, *a.adjustment);
    if (a.collectable) put(C::Collectable, *a.collectable);
    if (a.receipts) put(C::Receipts, *a.receipts);
    put(C::Balance, a.balance);
    s.setText(r, C::Serial, a.serial);
  }
  unbilledLayout().styleRows(s, kFirstAgentRow, r, ReportFonts::body(RowKind::Detail));
  return r;
}

}  // namespace circ
