#include "pay/core/SalaryCommissionChart.h"

#include <QHash>
#include <QSqlQuery>

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/ClosedDates.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "copies/core/CopyDays.h"

namespace circ {

namespace {
const QString kOwnSale = QStringLiteral("CP00000001");

Money setting(const QString& key, const QString& fallback) {
  return Money::parse(Config::value(key, fallback));
}

// a / b to a whole number, halves away from zero.
int roundedQuotient(qint64 a, qint64 b) {
  if (b == 0) return 0;
  const qint64 n = 2 * (a < 0 ? -a : a) + b;
  const qint64 q = n / (2 * b);
  return static_cast<int>(a < 0 ? -q : q);
}

QString headOfficeUnit() { return Config::value("special_commission/half_month_unit", "DOZ"); }
}  // namespace

CommissionRules CommissionRules::forUnit(const QString& unit, const Money& productRate) {
  CommissionRules r;
  const QDate cut = QDate::fromString(Config::value("special_commission/cut_over", "2018-06-02"), Qt::ISODate);
  if (cut.isValid()) r.cutOver = cut;
  r.oldAmount = unit == headOfficeUnit() ? setting("special_commission/old_amount_head_office", "2.0")
                                         : setting("special_commission/old_amount", "1.7");
  r.productRate = productRate;
  return r;
}

CommissionFigures weighCommission(const CommissionInputs& in, const CommissionRules& rules, ChartVariant variant) {
  CommissionFigures f;
  // Each entry date's returns weigh on their own: only what exceeds the excess of the sale
  // copies over the margin was returned out of the margin copies.
  for (const ReturnGroup& g : in.returns) {
    const bool oldRule = g.entryDate.isValid() && g.entryDate < rules.cutOver;
    const qint64 m = oldRule ? g.margin : in.margin;
    const qint64 s = g.sale;
    const qint64 r = g.returned;
    qint64& counted = oldRule ? f.oldReturns : f.newReturns;
    if (m < s) {
      const qint64 excess = (variant == ChartVariant::Backup && !oldRule) ? s - g.margin : s - m;
      if (r > excess) f.commReturns += r - excess;
      if (oldRule)
        counted += r < 0 ? -r : r;
      else if (r > excess)
        counted += variant == ChartVariant::Backup ? (r < 0 ? -r : r) : r - excess;
    } else if (r > 0) {
      f.commReturns += r;
      counted += r;
    }
  }
  f.commCopies = in.oldCopies + in.newCopies - f.oldReturns - f.newReturns;
  if (in.billDays > 0) {
    const Money oldPart = (rules.oldAmount * (in.oldCopies - f.oldReturns)).rounded(0);
    const Money newPart = (rules.productRate * (in.newCopies - f.newReturns)).rounded(0);
    const Money sum = oldPart + newPart;
    f.commission = sum < Money() ? Money() : sum;
  }
  return f;
}

SalaryCommissionChart SalaryCommissionChart::compute(Db& db, const SalaryCommissionRequest& r) {
  SalaryCommissionChart c;
  c.request = r;
  const QString& s = r.schema;
  QSqlQuery pm = db.query("SELECT product_comm_rate, product_ret_amt, product_sal_ret_amt FROM productmaster"
                          " WHERE product_code = ?",
                          {r.product});
  if (!pm.next())
    throw DbError(QStringLiteral("The product %1 has no commission rate in the product master.").arg(r.product));
  enum ProductField { CommissionRate, ReturnRate, SalaryReturnRate };
  c.commRate = Money::fromVariant(pm.value(CommissionRate));
  const Money retAmt = Money::fromVariant(pm.value(ReturnRate));
  const Money salRetAmt = Money::fromVariant(pm.value(SalaryReturnRate));
  const CommissionRules rules = CommissionRules::forUnit(r.unit, c.commRate);

  c.lastBilled = ClosedDates(FinalizeType::Bill, r.unit, r.product, s).last(db);
  const QDate unbilledFrom = c.lastBilled.isValid() ? c.lastBilled.addDays(1) : r.from;

  // The salaried agents of the unit and product, as a derived table the readings join to.
  QString agentWhere = " d.unit_code = ? AND d.agent_product_code = ? AND d.agent_sal_agent = 1";
  QVariantList agentParams{r.unit, r.product};
  if (r.variant == ChartVariant::Main) agentWhere += " AND d.agent_freeze = ''";
  if (r.active != r.inactive) {
    agentWhere += " AND d.agent_disabled = ?";
    agentParams << (r.active ? 0 : 1);
  }
  const QString agentsSql = "SELECT d.agent_code, d.agent_serialno FROM " + qualified(s, "circ_agdetails") +
                            " d WHERE" + agentWhere;
  BulkReader a(db, "SELECT d.agent_code, m.agent_name, d.agent_serialno, m.agent_location,"
                         " d.agent_margin_copies FROM " + qualified(s, "circ_agdetails") + " d JOIN " +
                             qualified(s, "circ_agmaster") +
                             " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code WHERE" +
                             agentWhere + " ORDER BY d.agent_code",
                         agentParams);
  QHash<QString, int> index;
  QHash<QString, int> margins;
  enum AgentField { AgentCode, AgentName, Serial, Location, MarginCopies };
  while (a.next()) {
    SalaryCommissionRow row;
    row.agentCode = a.text(AgentCode);
    row.agentName = a.text(AgentName) + "," + a.text(Location);
    row.serial = a.text(Serial);
    row.margin = a.toInt(MarginCopies);
    index.insert(row.agentCode, c.rows.size());
    margins.insert(row.agentCode, row.margin);
    c.rows << row;
  }
  if (c.rows.isEmpty()) return c;
  auto rowOf = [&](const QString& code) -> SalaryCommissionRow* {
    const auto it = index.constFind(code);
    return it == index.constEnd() ? nullptr : &c.rows[*it];
  };
  const AgentSelection selection{SqlPart{agentsSql, agentParams}, AgentSelection::Match::Code};

  // Copies sold up to the margin on the printing days, the old and new rule apart.
  CopyDaysRequest cd;
  cd.scope = CopiesScope{s, r.unit, r.product, true, {}};
  cd.from = r.from;
  cd.to = r.to;
  cd.copyTypes = {kOwnSale};
  cd.agents = selection;
  cd.dailyCap = margins;
  cd.splitFrom = rules.cutOver;
  // The readings do not depend on one another: they are read at once on the pooled connections,
  // each into what it alone owns, and laid onto the rows afterwards in this order. The copy-days
  // and the receipts read a large unit in stretches of agents at once themselves: each goes on
  // its own first, with every pooled connection free for its stretches (among the others they
  // would find none and read their stretches one after the other).
  QHash<QString, CopyDaysFigures> days;
  struct PeriodBills {
    qint64 saleCopies = 0, retCopies = 0;
    Money sale, returned, receipts;
  };
  struct Unbilled {
    qint64 copies = 0;
    Money value;
  };
  QHash<QString, Money> opening, closing, unbilledReceipts, unbilledJournals;
  QHash<QString, PeriodBills> period;
  QList<std::pair<QString, Unbilled>> unbilledReturns;
  QList<std::pair<QString, ReturnGroup>> returnGroups;
  const bool readUnbilled = unbilledFrom <= r.to;
  std::vector<DbRead> reads;
  days = CopyDays::read(db, cd);

  // Balances: the lines of the agent's latest bill dated before From (opening) or on or before
  // To (closing), of the balance kinds and use flag 0. The latest day and its greatest bill
  // number are found agent by agent of the selection on the bills' agent index, each step kept
  // as a table of its own (DISTINCT): grouping every agent's bills of the unit and joining them
  // back costs the whole unit's lines however few agents the chart lists. A balance is keyed by
  // the code its lines are written with, as the chart's other bill readings are.
  const QString bills = qualified(s, r.product.toLower() + "_billdetails");
  auto balances = [&](Db& on, const QString& dateOp, const QDate& day, QHash<QString, Money>& out) {
    QVariantList p{r.unit, r.product, r.unit, r.product, day};
    p << selection.rows.params;
    p << r.unit << r.product << day;
    BulkReader q(on,
        "SELECT MIN(l.bill_agent_code), SUM(l.bill_debit_amount) - SUM(l.bill_credit_amount) FROM"
        " (SELECT DISTINCT t.agent, (SELECT MAX(x.bill_no) FROM " + bills +
            " x WHERE x.unit_code = ? AND x.product_code = ? AND x.bill_agent_code = t.agent AND x.bill_date = t.d)"
            " AS bill_no FROM (SELECT DISTINCT sel.agent_code AS agent, (SELECT MAX(z.bill_date) FROM " + bills +
            " z WHERE z.unit_code = ? AND z.product_code = ? AND z.bill_agent_code = sel.agent_code AND z.bill_date " +
            dateOp + " ?) AS d FROM (" + selection.rows.sql + ") sel) t WHERE t.d IS NOT NULL) k"
            " JOIN " + bills + " l ON l.bill_agent_code = k.agent AND l.bill_no = k.bill_no"
            " WHERE l.unit_code = ? AND l.product_code = ? AND l.bill_date " + dateOp +
            " ? AND l.bill_use_flag = 0"
            " AND l.bill_ac_code IN ('OPBAL', 'BILL', 'RCPT', 'SC', 'TFS', 'RTN', 'JOUR', 'TTS')"
            " GROUP BY k.agent",
        p);
    enum Field { Agent, Balance };
    while (q.next()) out.insert(q.text(Agent), Money::fromVariant(q.value(Balance)));
  };
  reads.push_back([&](Db& on) { balances(on, "<", r.from, opening); });
  reads.push_back([&](Db& on) { balances(on, "<=", r.to, closing); });

  // The period's bills, returns and receipts as billed, read along the index by day: left to
  // itself the server walks the unit's bill lines of the whole year in agent order to group
  // them without a table.
  reads.push_back([&](Db& on) {
    QVariantList p;
    const QString join = selection.join("l.bill_agent_code", {}, p);
    p << r.unit << r.product << r.from << r.to;
    BulkReader q(on,
        "SELECT l.bill_agent_code,"
        " SUM(CASE WHEN l.bill_ac_code = 'BILL' THEN l.bill_copies ELSE 0 END),"
        " SUM(CASE WHEN l.bill_ac_code = 'BILL' THEN l.bill_debit_amount ELSE 0 END),"
        " SUM(CASE WHEN l.bill_ac_code = 'RTN' THEN l.bill_copies ELSE 0 END),"
        " SUM(CASE WHEN l.bill_ac_code = 'RTN' THEN l.bill_credit_amount ELSE 0 END),"
        " SUM(CASE WHEN l.bill_ac_code = 'RCPT' THEN l.bill_credit_amount ELSE 0 END) FROM " +
            bills + " l FORCE INDEX (ix_date_kind)" + join +
            " WHERE l.unit_code = ? AND l.product_code = ? AND l.bill_date BETWEEN ? AND ?"
            " AND l.bill_ac_code IN ('BILL', 'RTN', 'RCPT') GROUP BY l.bill_agent_code",
        p);
    enum Field { Agent, SaleCopies, Sale, ReturnCopies, ReturnAmount, Receipts };
    while (q.next())
      period.insert(q.text(Agent), PeriodBills{q.integer(SaleCopies), q.integer(ReturnCopies),
                                               Money::fromVariant(q.value(Sale)),
                                               Money::fromVariant(q.value(ReturnAmount)),
                                               Money::fromVariant(q.value(Receipts))});
  });
  const QString returns = qualified(s, "circ_return");
  if (readUnbilled) {
    // Returns not billed yet, valued by whether they came out of copies beyond the margin.
    reads.push_back([&](Db& on) {
      QVariantList p;
      const QString join = selection.join("t.return_agent_code", {}, p);
      p << r.unit << r.product << unbilledFrom << r.to;
      BulkReader q(on, "SELECT t.return_agent_code, t.return_margin < t.return_sale_copy,"
                             " SUM(t.return_copies) FROM " + returns + " t" + join +
                                 " WHERE t.unit_code = ? AND t.return_product_code = ? AND t.return_cancel_flag = 0"
                                 " AND t.return_date BETWEEN ? AND ?"
                                 " GROUP BY t.return_agent_code, t.return_margin < t.return_sale_copy",
                             p);
      enum Field { Agent, BeyondMargin, Copies };
      while (q.next()) {
        const qint64 copies = q.integer(Copies);
        const Money value = (q.toInt(BeyondMargin) ? retAmt : salRetAmt) * copies;
        unbilledReturns.append({q.text(Agent), Unbilled{copies, value}});
      }
    });
    {  // Receipts not billed yet.
      ReceiptSumsRequest rq;
      rq.schema = s;
      rq.units = {r.unit};
      rq.from = unbilledFrom;
      rq.to = r.to;
      rq.products = {r.product};
      rq.by = {ReceiptKey::Agent};
      rq.agents = selection;
      unbilledReceipts = AgentReceiptSums(db).sums(rq);
    }
    reads.push_back([&](Db& on) {  // Journals not billed yet.
      QVariantList p;
      const QString join = selection.join("j.je_agent_code", {}, p);
      p << r.unit << r.product << unbilledFrom << r.to;
      BulkReader q(on, "SELECT j.je_agent_code, SUM(j.je_debit_amt) - SUM(j.je_credit_amt) FROM " +
                                 qualified(s, "circ_journalentry") + " j" + join +
                                 " WHERE j.unit_code = ? AND j.je_product_code = ? AND j.je_date BETWEEN ? AND ?"
                                 " AND j.je_cancel_flag = 0 AND j.je_use_flag = 0 GROUP BY j.je_agent_code",
                             p);
      enum Field { Agent, Amount };
      while (q.next()) unbilledJournals.insert(q.text(Agent), Money::fromVariant(q.value(Amount)));
    });
  }
  // Returns of the period for the commission, one group per entry date. The margin and sale
  // copies weighed are those of one row, the group's first by return code, never a mix.
  reads.push_back([&](Db& on) {
    QVariantList p;
    const QString join = selection.join("t.return_agent_code", {}, p);
    p << r.unit << r.product << r.from << r.to;
    auto firstOfGroup = [](const QString& column) {
      return "CAST(SUBSTRING_INDEX(GROUP_CONCAT(" + column + " ORDER BY t.return_code), ',', 1) AS SIGNED)";
    };
    BulkReader q(on, "SELECT t.return_agent_code, t.return_entry_date, SUM(t.return_copies), " +
                               firstOfGroup("t.return_margin") + ", " + firstOfGroup("t.return_sale_copy") +
                               " FROM " + returns + " t" + join +
                               " WHERE t.unit_code = ? AND t.return_product_code = ? AND t.return_cancel_flag = 0"
                               " AND t.return_date BETWEEN ? AND ?"
                               " GROUP BY t.return_agent_code, t.return_entry_date ORDER BY t.return_entry_date",
                           p);
    enum Field { Agent, EntryDate, Returned, Margin, Sale };
    while (q.next()) {
      ReturnGroup g;
      g.entryDate = q.date(EntryDate);
      g.returned = q.toInt(Returned);
      g.margin = q.toInt(Margin);
      g.sale = q.toInt(Sale);
      returnGroups.append({q.text(Agent), g});
    }
  });
  runReadsAtOnce(db, reads);

  QHash<QString, CommissionInputs> inputs;
  for (auto it = days.begin(); it != days.end(); ++it) {
    CommissionInputs& in = inputs[it.key()];
    in.newCopies = it->copyDaysFromSplit;
    in.oldCopies = it->copyDays - it->copyDaysFromSplit;
    // Once the agent has copies every later printing day is a bill day, with copies or not.
    in.billDays = it->daysFromFirstCopies;
  }
  for (auto it = opening.cbegin(); it != opening.cend(); ++it)
    if (SalaryCommissionRow* row = rowOf(it.key())) row->opBal = it->rounded(2);
  for (auto it = closing.cbegin(); it != closing.cend(); ++it)
    if (SalaryCommissionRow* row = rowOf(it.key())) row->clBal = *it;
  for (auto it = period.cbegin(); it != period.cend(); ++it)
    if (SalaryCommissionRow* row = rowOf(it.key())) {
      row->saleCopies = it->saleCopies;
      row->saleAmt = it->sale;
      row->retCopies = it->retCopies;
      row->retAmt = it->returned;
      row->receipts = it->receipts;
    }
  for (const auto& [code, u] : unbilledReturns)
    if (SalaryCommissionRow* row = rowOf(code)) {
      row->retCopies += u.copies;
      row->retAmt += u.value;
      row->clBal -= u.value;
    }
  for (auto it = unbilledReceipts.cbegin(); it != unbilledReceipts.cend(); ++it)
    if (SalaryCommissionRow* row = rowOf(it.key())) {
      row->receipts += *it;
      row->clBal -= *it;
    }
  for (auto it = unbilledJournals.cbegin(); it != unbilledJournals.cend(); ++it)
    if (SalaryCommissionRow* row = rowOf(it.key())) row->clBal += *it;
  for (const auto& [code, g] : returnGroups) inputs[code].returns << g;

  for (SalaryCommissionRow& row : c.rows) {
    CommissionInputs in = inputs.value(row.agentCode);
    in.margin = row.margin;
    const CommissionFigures f = weighCommission(in, rules, r.variant);
    row.billDays = in.billDays;
    row.commission = f.commission;
    row.commCopies = f.commCopies;
    row.commReturns = f.commReturns;
    const Money collectable = (row.saleAmt - row.retAmt).rounded(2);
    row.collectable = collectable > Money() ? collectable : Money();
    if (row.billDays > 0) {
      row.avgSale = roundedQuotient(row.saleCopies, row.billDays);
      row.avgRet = roundedQuotient(row.retCopies, row.billDays);
    }
  }
  return c;
}

QDate salaryPeriodEnd(const QString& unit, const QDate& from) {
  if (unit != headOfficeUnit()) return from.addMonths(1).addDays(-1);
  // Half months: the 11th to the 25th and the 26th to the next 10th.
  if (from.day() <= 10) return QDate(from.year(), from.month(), 10);
  if (from.day() <= 25) return QDate(from.year(), from.month(), 25);
  const QDate next = from.addMonths(1);
  return QDate(next.year(), next.month(), 10);
}

void proposeSalaryPeriod(const QString& unit, const QDate& lastSaved, const QDate& today, QDate& from, QDate& to) {
  from = (lastSaved.isValid() ? lastSaved : today).addDays(1);
  to = salaryPeriodEnd(unit, from);
}

QString salaryPeriodText(const QDate& from, const QDate& to) {
  return from.toString("dd-MMM-yyyy") + " To " + to.toString("dd-MMM-yyyy");
}

}  // namespace circ
