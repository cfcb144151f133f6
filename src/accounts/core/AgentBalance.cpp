/*
 * Works out an agent's balances product by product: it reads period rows from circ_outstanding,
 * then corrects them with receipts, journals and, in sales, post-dated cheques. The corrections
 * are first collected as sums per product, and applyTo adds them once the rows are complete. sales
 * fills outstanding and target, while security and voucherMonth work on the outstanding alone. The
 * rules given to the constructor choose the correction dates in sales and send security through
 * periodBalances for cheques; voucherMonth uses periodBalances under either rule. The methods keep
 * nothing between calls and share only the connection, the year and the rules.
 */
#include "accounts/core/AgentBalance.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {

// The day before any period: what the cut-off is while no daily or evening-paper row is read.
const QDate kZeroDate(1899, 12, 30);

// Must build the same key as the CONCAT(..., '_CIR_', ?) joins on numbersetup in sales and
// security, since the rows take their code from either path.
QString lineSeries(const QString& product, const QString& unit) { return product + "_CIR_" + unit; }

// Outer joins without a match and sums over nulls arrive as null and count as zero.
Money money(const QVariant& v) { return v.isNull() ? Money() : Money::fromVariant(v); }

// The part of an outstanding row that is due now: the period's net charges, at most the
// outstanding, never below 0.
Money dueOf(Money bill, Money otherCredit, Money debit, Money total) {
  // Bill 1000, credit 100 and debit 50 make 950. With 600 outstanding the due is 600, with 2000 it
  // is 950, and with an outstanding of -200 it is 0.
  const Money x = bill - otherCredit + debit;
  const Money a = std::max(x, Money()), b = std::max(total, Money());
  return std::min(a, b);
}

// Adds delta to the row of the product. An amount for a product without a row is dropped and
// leaves the ledger untouched too, so the ledger stays in step with the rows. Pass a null ledger
// when the caller sums the rows afterwards, otherwise the amount would count twice.
void applyTo(QVector<BalanceRow>& rows, const QString& product, Money delta, Money* ledger, bool target) {
  bool found = false;
  for (BalanceRow& r : rows) {
    if (r.productCode != product) continue;
    r.outstanding += delta;
    // An empty target reads as 0, as the grid's text does.
    if (target) r.target = r.target.value_or(Money()) + delta;
    found = true;
  }
  if (found && ledger) *ledger += delta;
}

}  // namespace

// The connection is held by reference and has to outlive this object; the year is the object's own
// copy.
AgentBalance::AgentBalance(Db& db, WorkingYear year, Rules rules) : db_(db), year_(std::move(year)), rules_(rules) {}

std::pair<QDate, QDate> AgentBalance::afterBillMonth() const {
  const QVariant last = db_.scalar("SELECT MAX(entry_date) FROM " + qualified(year_.finDb, "circ_finalize") +
                                       " WHERE unit_code = ? AND product_code = ? AND entry_type = 'BILL'",
                                   {year_.unit, year_.product});
  // The step of one day decides the month: a last bill on 31 March gives 1 to 30 April, one on 15
  // April gives 16 April and so April as well. Without a closed bill the day after today decides.
  const QDate day = (last.isNull() || !last.toDate().isValid() ? today() : last.toDate()).addDays(1);
  const QDate first(day.year(), day.month(), 1);
  return {first, first.addMonths(1).addDays(-1)};
}

BalanceRow AgentBalance::workingProductRow() const {
  BalanceRow r;
  r.receiptNo = NumberSetupValue(db_, year_.seriesDb, lineSeries(year_.product, year_.unit));
  r.productName = ProductName(year_.product);
  r.productCode = year_.product;
  return r;
}

AgentBalances AgentBalance::sales(const QString& agentCode, const QDate& receiptDate, int billCycle) const {
  const QString f = ident(year_.finDb);
  const QString unit = year_.unit;
  const QString agent = agentCode.trimmed();
  AgentBalances out;

  // What a row's target needs from the first query, kept until the second query has brought the
  // journal sums. Entry i belongs to out.rows[i].
  struct Pending {
    QDate from;
    QDate cutoff;  // the cut-off as it stood when the row was read
    Money currentDue, previousDue, paidInPeriod;
  };
  QVector<Pending> pending;

  // The newest os_to_date is taken over all products of the agent in the unit, not per product. A
  // product without a period row for that date joins as null and is listed only through the
  // product_active and product_isvisible condition. The pv join finds the period before in the
  // same way: the newest one ending no later than the current one starts, or no later than today
  // when there is no current one.
  QSqlQuery q = db_.query(
      "SELECT p.product_code, p.product_name, o.os_from_date, o.os_to_date, o.os_total_os, o.os_curr_bill,"
      " o.os_oth_credit, o.os_debit, o.os_receipt, pv.os_total_os, pv.os_curr_bill, pv.os_oth_credit, pv.os_debit,"
      " ns.no_value, ns.no_id, o.os_agent_code"
      " FROM " + f + ".productmaster p"
      " JOIN " + f + ".circ_agdetails d ON d.agent_product_code = p.product_code AND d.agent_code = ? AND d.unit_code = ?"
      " LEFT JOIN " + f + ".circ_outstanding o ON o.product_code = p.product_code AND o.os_agent_code = ?"
      "  AND o.unit_code = ? AND o.os_to_date = (SELECT MAX(x.os_to_date) FROM " + f + ".circ_outstanding x"
      "  WHERE x.os_agent_code = ? AND x.unit_code = ?)"
      " LEFT JOIN " + f + ".circ_outstanding pv ON pv.product_code = p.product_code AND pv.os_agent_code = ?"
      "  AND pv.unit_code = ? AND pv.os_to_date = (SELECT MAX(y.os_to_date) FROM " + f + ".circ_outstanding y"
      "  WHERE y.os_agent_code = ? AND y.unit_code = ? AND y.os_to_date <= IFNULL(o.os_from_date, ?))"
      " LEFT JOIN " + qualified(year_.seriesDb, "numbersetup") + " ns ON ns.no_id = CONCAT(p.product_code, '_CIR_', ?)"
      " WHERE (IFNULL(o.os_total_os, 0) <> 0 OR (p.product_active = 0 AND p.product_isvisible = 0))"
      "  AND p.product_bill_cycle = ?"
      " ORDER BY p.product_priority",
      {agent, unit, agent, unit, agent, unit, agent, unit, agent, unit, today(), unit, billCycle});

  // Carried from row to row in priority order: each row keeps the value as of its own reading,
  // while the corrections further down use the value left after the last row. Changing the ORDER
  // BY can therefore change the targets.
  QDate cutoff = kZeroDate;
  while (q.next()) {
    BalanceRow r;
    r.productCode = q.value(0).toString();
    r.productName = q.value(1).toString();
    // A missing series shows its message for this row and leaves the code empty.
    r.receiptNo = q.value(14).isNull() ? NumberSetupValue(db_, year_.seriesDb, lineSeries(r.productCode, year_.unit))
                                       : q.value(13).toString();
    // The agent code of the joined period row is null just when the join found no period, which a
    // zero or null amount could not tell.
    const bool hasPeriod = !q.value(15).isNull();
    if (r.productCode == QLatin1String("ZAV") || r.productCode == QLatin1String("BRV"))
      cutoff = hasPeriod ? q.value(3).toDate() : today();
    const Money total = money(q.value(4));
    r.outstanding = total;
    out.ledgerBalance += total;
    Pending p;
    p.currentDue = dueOf(money(q.value(5)), money(q.value(6)), money(q.value(7)), total);
    // Without a period the row starts today, so a cut-off of today leaves an empty span for its
    // journal term.
    p.from = hasPeriod ? q.value(2).toDate() : today();
    p.previousDue = q.value(9).isNull()
                        ? Money()
                        : dueOf(money(q.value(10)), money(q.value(11)), money(q.value(12)), money(q.value(9)));
    p.paidInPeriod = money(q.value(8));
    p.cutoff = cutoff;
    out.rows << r;
    pending << p;
  }
  const bool none = out.rows.isEmpty();
  // The added row has no Pending entry. The target loop runs over pending, so it passes this row
  // by and its target stays unset.
  if (none) out.rows << workingProductRow();

  // The second round trip: the corrections after the final cut-off, and every journal of the
  // agent since the earliest period start for the rows' journal terms.
  QDate earliest = kZeroDate;
  for (int i = 0; i < pending.size(); ++i)
    if (i == 0 || pending[i].from < earliest) earliest = pending[i].from;
  // Which corrections count: after the cut-off (cheques and journals of the receipt date's
  // year), or those of the month after the last closed bill.
  const bool receipt = rules_ == Rules::Receipt;
  const auto month = receipt ? std::pair<QDate, QDate>() : afterBillMonth();
  // Returns the date condition for a column and appends its values to p in the same step. With a
  // cut-off of 31 March 2024 and a receipt date of 10 May 2024, receipts count from 1 April 2024
  // on without an end, while cheques and journals count from 1 April to 31 December 2024. Under
  // the cheque rules everything falls within the one month instead.
  const auto window = [&](const QString& column, bool ofTheYear, QVariantList& p) {
    if (!receipt) {
      p << month.first << month.second;
      return " AND " + column + " BETWEEN ? AND ?";
    }
    p << cutoff;
    if (!ofTheYear) return " AND " + column + " > ?";
    p << receiptDate.year();
    return " AND " + column + " > ? AND YEAR(" + column + ") = ?";
  };
  // The placeholders are positional, so agent and unit must be in the list before window adds its
  // dates, and the branches must fill it in the order they stand in the text: R, J, T, P.
  QVariantList params{agent, unit};
  QString sql = "SELECT 'R', r.rec_product_code, NULL, SUM(r.rec_total) FROM " + f + ".circ_receipt r"
                " JOIN " + f + ".productmaster p ON p.product_code = r.rec_product_code"
                " WHERE r.rec_agent_code = ? AND r.unit_code = ?" + window("r.rec_date", false, params) +
                " AND r.rec_cancel_flag = 0 AND r.rec_sales_security = 0 GROUP BY r.rec_product_code";
  params << agent << unit;
  sql += " UNION ALL SELECT 'J', j.je_product_code, NULL, SUM(j.je_debit_amt) - SUM(j.je_credit_amt)"
         " FROM " + f + ".circ_journalentry j JOIN " + f + ".productmaster p ON p.product_code = j.je_product_code"
         " WHERE j.je_agent_code = ? AND j.unit_code = ?" + window("j.je_date", true, params) +
         " AND j.je_cancel_flag = 0 AND j.je_aff_sec = 0 GROUP BY j.je_product_code"
         " UNION ALL SELECT 'T', j.je_product_code, j.je_date, SUM(j.je_debit_amt - j.je_credit_amt)"
         " FROM " + f + ".circ_journalentry j"
         " WHERE j.je_agent_code = ? AND j.unit_code = ? AND j.je_date >= ? AND j.je_cancel_flag = 0"
         " GROUP BY j.je_product_code, j.je_date";
  // These values belong to the T branch, whose text is already appended above. They must come
  // after the J window's values and before those of the P branch.
  params << agent << unit << earliest;
  params << agent << unit;
  sql += " UNION ALL SELECT 'P', c.pdc_product_code, NULL, SUM(c.pdc_total) FROM " + f + ".circ_pdc c"
         " JOIN " + f + ".productmaster p ON p.product_code = c.pdc_product_code"
         " WHERE c.pdc_agent_code = ? AND c.unit_code = ?" + window("c.pdc_date", true, params) +
         " AND c.pdc_cancel_flag = 0 AND c.pdc_transfer_flag = 0 AND c.pdc_sales_security = 0"
         " GROUP BY c.pdc_product_code";
  QSqlQuery c = db_.query(sql, params);
  // The day is filled for kind T alone, which is grouped by date so that each row can cut out its
  // own span; the other kinds carry one sum per product.
  struct Sum {
    QString kind, product;
    QDate day;
    Money amount;
  };
  QVector<Sum> sums;
  while (c.next()) sums.push_back({c.value(0).toString(), c.value(1).toString(), c.value(2).toDate(), money(c.value(3))});

  // Targets: what is due now plus what is still unpaid of the period before.
  for (int i = 0; i < pending.size(); ++i) {
    const Pending& p = pending[i];
    Money journalTerm;
    // The span includes the period's first day and excludes the cut-off day. A row read while the
    // cut-off was still kZeroDate gets no journal term, as no day lies before it.
    for (const Sum& s : sums)
      if (s.kind == QLatin1String("T") && s.product == out.rows[i].productCode && s.day >= p.from && s.day < p.cutoff)
        journalTerm += s.amount;
    // With 300 due from the period before, journals of 50 and 200 paid, 150 is still open; a
    // current due of 500 then makes the target 650. Had 400 been paid, the arrear would stop at 0
    // and the target would be 500, so an overpayment does not reduce the current due.
    const Money arrear = std::max(p.previousDue + journalTerm - p.paidInPeriod, Money());
    out.rows[i].target = p.currentDue + arrear;
  }
  // Receipts and cheques lower the outstanding, journals change it, in that order. The cheque
  // entry's ledger balance stays the listed outstanding of the last period.
  Money* ledger = receipt ? &out.ledgerBalance : nullptr;
  // Journal sums are debit minus credit and are added as they are; receipts and cheques are
  // positive sums and are negated. An outstanding of 1000 with a target of 650 becomes 830 and 480
  // after a receipt of 200 and a journal of 30.
  for (const char* kind : {"R", "P", "J"})
    for (const Sum& s : sums)
      if (s.kind == QLatin1String(kind))
        applyTo(out.rows, s.product, kind[0] == 'J' ? s.amount : -s.amount, ledger, true);
  return out;
}

AgentBalances AgentBalance::security(const QString& agentCode, const QDate& receiptDate) const {
  const QString f = ident(year_.finDb);
  const QString unit = year_.unit;
  const QString product = year_.product;
  const QString agent = agentCode.trimmed();
  if (rules_ == Rules::Cheque) return chequeSecurity(agent, receiptDate);
  // Receipts and journals count for the whole calendar month, including days after the receipt
  // date: 10 May gives 1 to 31 May.
  const QDate monthStart(receiptDate.year(), receiptDate.month(), 1);
  const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
  AgentBalances out;

  QSqlQuery q = db_.query(
      "SELECT 'O', o.product_code, p.product_name, o.os_sec_bal, ns.no_value, ns.no_id FROM " + f + ".circ_outstanding o"
      " JOIN " + f + ".productmaster p ON p.product_code = o.product_code"
      " LEFT JOIN " + qualified(year_.seriesDb, "numbersetup") + " ns ON ns.no_id = CONCAT(o.product_code, '_CIR_', ?)"
      " WHERE o.os_agent_code = ? AND o.product_code = ? AND o.unit_code = ?"
      "  AND o.os_to_date = (SELECT MAX(x.os_to_date) FROM " + f + ".circ_outstanding x"
      "   WHERE x.os_agent_code = ? AND x.unit_code = ? AND x.product_code = ?)"
      " UNION ALL SELECT 'R', r.rec_product_code, NULL, SUM(r.rec_total), NULL, NULL FROM " + f + ".circ_receipt r"
      " JOIN " + f + ".productmaster p ON p.product_code = r.rec_product_code"
      " WHERE r.rec_agent_code = ? AND r.unit_code = ? AND r.rec_date BETWEEN ? AND ? AND r.rec_cancel_flag = 0"
      "  AND r.rec_sales_security = 1 GROUP BY r.rec_product_code"
      " UNION ALL SELECT 'J', j.je_product_code, NULL, SUM(j.je_credit_amt) - SUM(j.je_debit_amt), NULL, NULL"
      " FROM " + f + ".circ_journalentry j JOIN " + f + ".productmaster p ON p.product_code = j.je_product_code"
      " WHERE j.je_agent_code = ? AND j.unit_code = ? AND j.je_date BETWEEN ? AND ? AND j.je_cancel_flag = 0"
      "  AND j.je_aff_sec = 1 GROUP BY j.je_product_code",
      {unit, agent, product, unit, agent, unit, product, agent, unit, monthStart, monthEnd, agent, unit, monthStart,
       monthEnd});
  // Sums are kept aside because the UNION has no ORDER BY, so a correction may arrive before the
  // balance row it belongs to.
  struct Sum {
    QString product;
    Money amount;
  };
  QVector<Sum> adds;
  while (q.next()) {
    if (q.value(0).toString() == QLatin1String("O")) {
      // One balance row is enough; the first one read stands.
      if (!out.rows.isEmpty()) continue;
      BalanceRow r;
      r.productCode = q.value(1).toString();
      r.productName = q.value(2).toString();
      r.receiptNo = q.value(5).isNull() ? NumberSetupValue(db_, year_.seriesDb, lineSeries(r.productCode, year_.unit))
                                        : q.value(4).toString();
      r.outstanding = money(q.value(3));
      out.rows << r;
    } else {
      adds.push_back({q.value(1).toString(), money(q.value(3))});
    }
  }
  if (out.rows.isEmpty()) out.rows << workingProductRow();
  // The sums cover every product of the agent, but the single row takes only its own. The ledger
  // is summed from the corrected rows just below, hence the null pointer here.
  for (const Sum& s : adds) applyTo(out.rows, s.product, s.amount, nullptr, false);
  for (const BalanceRow& r : out.rows) out.ledgerBalance += r.outstanding;
  return out;
}

// The voucher date picks only the opening periods; the corrections come from the month after the
// last closed bill. Unlike voucherMonth it adds no substitute row, so the result can be empty.
AgentBalances AgentBalance::chequeSecurity(const QString& agent, const QDate& voucherDate) const {
  const auto [first, last] = afterBillMonth();
  return periodBalances(agent, voucherDate, true, first, last);
}

// Both ranges hang on the voucher date: 15 May takes the periods that began in April and corrects
// them with the entries of 1 to 31 May.
AgentBalances AgentBalance::voucherMonth(const QString& agentCode, const QDate& voucherDate, bool security) const {
  const QDate first(voucherDate.year(), voucherDate.month(), 1);
  AgentBalances out = periodBalances(agentCode.trimmed(), voucherDate, security, first, first.addMonths(1).addDays(-1));
  if (out.rows.isEmpty()) {
    // No period began that month: the daily alone, with nothing owed.
    BalanceRow r{NumberSetupValue(db_, year_.seriesDb, "ZAV_PD_" + year_.unit), "DAILY", "ZAV", Money(), std::nullopt};
    out.rows << r;
  }
  return out;
}

// from and to limit the receipts and journals only; the opening periods follow from voucherDate.
// Rows stay empty when no period began in the month before, and the caller decides what to show
// then.
AgentBalances AgentBalance::periodBalances(const QString& agent, const QDate& voucherDate, bool security,
                                           const QDate& from, const QDate& to) const {
  const QString f = ident(year_.finDb);
  const QString unit = year_.unit;
  // The periods that began in the month before the voucher date, every product of the agent.
  const QDate before = voucherDate.addMonths(-1);
  // Only the month of before matters: 31 March steps back to the last day of February, and the
  // start becomes 1 February.
  const QDate start(before.year(), before.month(), 1);
  const int sec = security ? 1 : 0;
  // Security: receipts raise the balance, credits raise it; sales: receipts lower what is
  // owed, debits raise it.
  const QString receiptSign = security ? "" : "-";
  // A receipt of 100 and a journal with credit 40 and debit 10 change a security balance by +100
  // and +30, but a sales balance by -100 and -30.
  const QString journal = security ? "SUM(j.je_credit_amt) - SUM(j.je_debit_amt)" : "SUM(j.je_debit_amt) - SUM(j.je_credit_amt)";
  // Sorting the first column downwards yields R, then O, then J, so receipt sums arrive before the
  // rows they correct. The fifth column puts the balance rows in product priority; the correction
  // branches fill it with 0 to keep the column count equal.
  QSqlQuery q = db_.query(
      "SELECT 'O', o.product_code, p.product_name, " + QString(security ? "o.os_sec_bal" : "o.os_total_os") +
          ", p.product_priority FROM " + f + ".circ_outstanding o"
      " JOIN " + f + ".productmaster p ON p.product_code = o.product_code"
      " WHERE o.os_agent_code = ? AND o.unit_code = ? AND o.os_from_date BETWEEN ? AND ?"
      " UNION ALL SELECT 'R', r.rec_product_code, NULL, " + receiptSign + "SUM(r.rec_total), 0 FROM " + f + ".circ_receipt r"
      " WHERE r.rec_agent_code = ? AND r.unit_code = ? AND r.rec_date BETWEEN ? AND ? AND r.rec_cancel_flag = 0"
      "  AND r.rec_sales_security = ? GROUP BY r.rec_product_code"
      " UNION ALL SELECT 'J', j.je_product_code, NULL, " + journal + ", 0"
      " FROM " + f + ".circ_journalentry j WHERE j.je_agent_code = ? AND j.unit_code = ? AND j.je_date BETWEEN ? AND ?"
      "  AND j.je_cancel_flag = 0 AND j.je_aff_sec = ? GROUP BY j.je_product_code"
      " ORDER BY 1 DESC, 5",
      {agent, unit, start, start.addMonths(1).addDays(-1), agent, unit, from, to, sec, agent, unit, from, to, sec});
  AgentBalances out;
  QVector<std::pair<QString, Money>> adds;
  while (q.next()) {
    if (q.value(0).toString() == QLatin1String("O")) {
      // The code is the constant B, so this path reads no number series, and the target is left
      // unset.
      out.rows << BalanceRow{"B", q.value(2).toString(), q.value(1).toString(), money(q.value(3)), std::nullopt};
    } else {
      adds.push_back({q.value(1).toString(), money(q.value(3))});
    }
  }
  // Applied after the loop, when all rows exist. Entries of a product that had no period starting
  // in the month before are dropped.
  for (const auto& [product, amount] : adds) applyTo(out.rows, product, amount, nullptr, false);
  for (const BalanceRow& r : out.rows) out.ledgerBalance += r.outstanding;
  return out;
}

}  // namespace circ
