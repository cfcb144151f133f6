#include "billing/core/BillPostings.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "common/core/Audit.h"
#include "common/core/BulkInsert.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "common/core/WorkingContext.h"
#include "copies/core/AgentStretches.h"

namespace circ {

namespace {

const QString kEveningPaper = QStringLiteral("BRV");

}  // namespace

QString periodGroups(const QString& lines, bool oneAgent, const QString& stretch) {
  return "SELECT bill_agent_code a, bill_ac_code k, bill_rec_no r, SUM(bill_debit_amount) d,"
         " SUM(bill_credit_amount) c, SUM(bill_copies) n FROM " + lines +
         " WHERE unit_code = ? AND bill_date BETWEEN ? AND ?" + (oneAgent ? " AND bill_agent_code = ?" : "") + stretch +
         " GROUP BY bill_agent_code, bill_ac_code, bill_rec_no";
}

int writeTrialBalance(Db& db, const BillRequest& req, const QString& product, bool oneAgent,
                      const TrialBalanceSource& src) {
  const QString& s = req.schema;
  QVariantList p{req.unit, product, req.from, req.to};
  QString sql = "DELETE FROM " + qualified(s, src.trialBalance) +
                " WHERE unit_code = ? AND tb_product_code = ? AND tb_from_date = ? AND tb_to_date = ?";
  if (oneAgent) {
    sql += " AND tb_agent_code = ?";
    p << req.agentCode;
  }
  db.exec(sql, p);
  // Debit minus credit is the balance, both zero or negative; a zero balance has no row.
  const QString b = "o." + src.balance;
  QVariantList q{req.unit, product, product, req.unit, req.from, req.to};
  QString read = "SELECT ag.agent_serialno, o.os_agent_code,"
                 " IF(" + b + " < 0, ROUND(" + b + ", 2), 0), IF(" + b + " < 0, 0, ROUND(-" + b + ", 2))"
                 " FROM " + qualified(s, src.outstanding) + " o JOIN " + qualified(s, "circ_agdetails") +
                 " ag ON ag.agent_code = o.os_agent_code AND ag.unit_code = ? AND ag.agent_product_code = ?"
                 " WHERE o.product_code = ? AND o.unit_code = ? AND o.os_from_date >= ? AND o.os_to_date <= ?" +
                 src.accountCondition + " AND " + b + " <> 0";
  if (oneAgent) {
    read += " AND o.os_agent_code = ?";
    q << req.agentCode;
  }
  // Read, then written as rows of known number: an INSERT … SELECT holds the table's
  // auto-increment lock to its end, and two runs of one period then deadlocked on it, which the
  // server reports as a failure to read the auto-increment value rather than as a deadlock.
  QList<QVariantList> rows;
  {
    BulkReader r(db, read + " ORDER BY o.os_agent_code", q);
    while (r.next()) rows.append({req.unit, product, r.text(0), r.text(1), r.text(2), r.text(3), req.from, req.to});
  }
  insertRows(db, qualified(s, src.trialBalance),
             {"unit_code", "tb_product_code", "tb_agent_serialno", "tb_agent_code", "tb_debit_amount",
              "tb_credit_amount", "tb_from_date", "tb_to_date"},
             rows);
  return int(rows.size());
}

int replaceTrialBalances(Db& db, const BillRequest& req, bool oneAgent, const TrialBalanceSource& src,
                         const BillProgress& progress, const std::function<bool()>& mayReplace) {
  const int total = int(req.products.size());
  int rows = 0;
  // Two workstations replacing one period's rows at once, the rows not yet there, meet in the
  // gaps both deletes locked: the one the server gives up is run again, as every save is.
  Transaction::run(db, [&](Transaction& tx) {
    rows = 0;
    if (mayReplace && !mayReplace()) return;
    int done = 0;
    for (const QString& product : req.products) {
      if (progress) progress(done, total, {});
      rows += writeTrialBalance(db, req, product, oneAgent, src);
      ++done;
    }
    tx.commit();
  });
  if (progress) progress(total, total, {});
  return rows;
}

namespace {

QString marks(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(", "); }

// Stretch `s` of `bounds` on `column` as " AND …" (its values added to `p`); empty for all agents.
QString andStretch(const QString& column, const QStringList& bounds, qsizetype s, QVariantList& p) {
  const SqlPart c = inAgentStretch(column, bounds, s);
  if (c.sql.isEmpty()) return {};
  p << c.params;
  return " AND " + c.sql;
}

// Journal codes whose debit is neither a journal debit nor part of the bill: the dishonoured
// cheque and its kin, except on the evening paper, which keeps only two of them out.
QStringList excludedDebitCodes(const QString& workingProduct) {
  if (workingProduct == kEveningPaper) return {"JE00053", "JE00061"};
  return {"JE00011", "JE00014", "JE00053", "JE00061", "JE00019"};
}

// The copies of each agent's sale lines of the period's last day (marks: unit, day, agent).
QString lastDayCopies(const QString& lines, bool oneAgent, const QString& stretch) {
  return "SELECT bill_agent_code a, SUM(bill_copies) n FROM " + lines +
         " WHERE unit_code = ? AND bill_ac_code = 'BILL' AND bill_date = ?" +
         (oneAgent ? " AND bill_agent_code = ?" : "") + stretch + " GROUP BY bill_agent_code";
}

// An amount to two decimals, then to a whole number with a half going to the even one.
QString halfEvenWhole(const QString& expr) {
  const QString v = "ROUND(" + expr + ", 2)";
  return "IF(ABS(" + v + " - TRUNCATE(" + v + ", 0)) = 0.5, 2 * ROUND(" + v + " / 2, 0), ROUND(" + v + ", 0))";
}

QString quotedList(const QStringList& codes) {
  QStringList q;
  for (const QString& c : codes) q << "'" + c + "'";  // fixed codes of this file, never user text
  return q.join(", ");
}

// One view's sums of one product for the control account.
struct ControlSums {
  int copies = 0;
  Money opening, receipts, sales, contribution, otherPayments, dishonoured, otherReceipts;
  Money securityOpening, interest, securityReceipts, transferFromSecurity;
  ControlSums& operator+=(const ControlSums& o) {
    copies += o.copies;
    for (auto [m, n] : {std::pair{&opening, &o.opening}, {&receipts, &o.receipts}, {&sales, &o.sales},
                        {&contribution, &o.contribution}, {&otherPayments, &o.otherPayments},
                        {&dishonoured, &o.dishonoured}, {&otherReceipts, &o.otherReceipts},
                        {&securityOpening, &o.securityOpening}, {&interest, &o.interest},
                        {&securityReceipts, &o.securityReceipts}, {&transferFromSecurity, &o.transferFromSecurity}})
      *m += *n;
    return *this;
  }
};

struct ControlRow {
  QString head;
  Money debit, credit;
  int type = 1, view = 0, priority = 0;
};

// A head whose sum stands in the credit column when positive, else in the debit column:
// as its absolute value (`absolute`) or as the negative number itself.
ControlRow sided(const QString& head, Money x, int type, int view, int priority, bool absolute) {
  const bool credit = x > Money();
  return {head, credit ? Money() : (absolute ? -x : x), credit ? x : Money(), type, view, priority};
}

// The heads of one product and view, in the order they are listed.
QList<ControlRow> controlHeads(const QString& product, const ControlSums& x, int v) {
  QList<ControlRow> rows;
  const Money zero;
  auto credit = [&](const QString& head, Money m, int type, int priority) {
    if (m > zero) rows.append({head, zero, m, type, v, priority});
  };
  auto debit = [&](const QString& head, Money m, int type, int priority) {
    if (m > zero) rows.append({head, m, zero, type, v, priority});
  };
  const QString p = "(" + product + ")";
  rows.append(sided("Opening Balance", x.opening, 1, v, 1, true));
  debit("Receipts" + p, x.receipts, 1, 7);
  if (!x.sales.isZero()) rows.append(sided("Sale Values" + p, x.sales, 1, v, 2, false));
  credit("Security Contribution" + p, x.contribution, 1, 4);
  credit("Security Contribution" + p, x.contribution, 2, 13);
  credit("Other Payments" + p, x.otherPayments, 1, 5);
  credit("Dishonoured Cheques" + p, x.dishonoured, 1, 6);
  debit("Other Receipts" + p, x.otherReceipts, 1, 7);
  if (v == 0 || !x.securityOpening.isZero())
    rows.append(sided("Security Opening Balance", x.securityOpening, 2, v, 10, false));
  credit("Interest On Security", x.interest, 2, 11);
  credit("Security Receipts", x.securityReceipts, 2, 12);
  if (v == 1) debit("Transfer From Security", x.transferFromSecurity, 2, 14);
  if (x.copies > 0) rows.append({"Sale Copies " + product, zero, Money::fromThousandths(1000LL * x.copies), 3, v, 17});
  return rows;
}

// The block's balance (credits less debits) on the side that evens the block.
ControlRow closing(const QList<ControlRow>& rows, int type, int view) {
  Money balance;
  for (const ControlRow& r : rows)
    if (r.type == type && r.view == view) balance += r.credit - r.debit;
  balance = balance.rounded(2);
  const bool owed = balance > Money();
  return {"Closing Balance", owed ? balance : Money(), owed ? Money() : -balance, type, view, type == 1 ? 9 : 16};
}

}  // namespace

BillPostings::BillPostings(Db& db, BillRequest req, BillRules rules)
    : db_(db), req_(std::move(req)), rules_(std::move(rules)) {
  req_.agentCode = req_.agentCode.trimmed();
  req_.agentSerial = req_.agentSerial.trimmed();
}

// The whole unit's lines of a period are read along the postings' index, named in the statement
// where the table has it: the server's choice follows the table's statistics, which it recounts
// while the bill run is still writing the month, and right after a run it took the agent index
// over the whole unit instead, a look-up in the table a line (the outstanding of 20,000 agents:
// 3.9 s against 1.4 s). One agent's lines are read through the agent index, as the server takes
// them.
QString BillPostings::linesOf(const QString& product, const QSet<QString>& indexed, bool oneAgent) const {
  const QString table = rules_.tableOf(product);
  const bool whole = !oneAgent && indexed.contains(table.toLower());
  return qualified(req_.schema, table) + (whole ? QStringLiteral(" FORCE INDEX (ix_postings_pdt)") : QString());
}

QSet<QString> BillPostings::postingsIndexed() const {
  QStringList marks;
  QVariantList p{req_.schema};
  for (const QString& product : req_.products) {
    marks << QStringLiteral("?");
    p << rules_.tableOf(product).toLower();
  }
  QSet<QString> out;
  if (marks.isEmpty()) return out;
  QSqlQuery q = db_.query("SELECT DISTINCT LOWER(table_name) FROM information_schema.statistics WHERE table_schema ="
                          " IFNULL(NULLIF(?, ''), DATABASE()) AND index_name = 'ix_postings_pdt' AND LOWER(table_name) IN (" +
                              marks.join(", ") + ")",
                          p);
  while (q.next()) out.insert(q.value(0).toString());
  return out;
}

// A large unit's month is posted in stretches of agent codes, a statement each: the server groups
// a month's lines by agent, kind and journal code through a temporary table, which for more than
// a few thousand agents outgrows its memory and goes to disk (a month of 20,000 agents: 12 s
// against 0.5 s for 5,000). Where a stretch reads only its own agents' lines along the postings'
// index (`dayKinds`), a unit of a few thousand agents is cut into one stretch per pooled
// connection as well: the stretches then share the month's lines instead of each reading them all.
QStringList BillPostings::stretches(const QString& product, bool indexed) const {
  if (!req_.agentCode.isEmpty()) return {};
  const int most = std::max(1, agentsPerStretch_);
  if (!indexed) return agentStretchBounds(db_, req_.schema, req_.unit, product, std::numeric_limits<int>::max(), most);
  const qlonglong agents = db_.scalar("SELECT COUNT(*) FROM " + qualified(req_.schema, "circ_agdetails") +
                                          " WHERE unit_code = ? AND agent_product_code = ?",
                                      {req_.unit, product})
                               .toLongLong();
  const qlonglong pieces = std::max({qlonglong(1), agents / most,
                                     std::min<qlonglong>(kPooledReadConnections + 1, agents / kLeastAgentsPerStretch)});
  return agentStretchBounds(db_, req_.schema, req_.unit, product, int(pieces));
}

// The days and kinds of the unit's lines from `from` to `to`, a jump along the postings' index
// for each: every round asks each day still open for its first kind after the one it found the
// round before (a part of one statement a day, read in the index's order to its first entry).
// The server's own loose scan of the days and kinds is taken only as the index's statistics
// allow, and right after a bill run they had it read the whole month instead. A kind is named as
// the server read it: the comparisons take its other spellings (case, trailing blanks) with it,
// and the next round jumps past them all. Named in a statement with a stretch of agents, each day
// and kind is a range of the index of its own that the stretch's bounds cut to its agents; the
// period's days alone are one range holding every agent's lines. A period of more than a year
// is left to the plain range.
BillPostings::DayKinds BillPostings::dayKinds(Db& on, const QString& product, const QDate& from,
                                              const QDate& to) const {
  DayKinds out;
  if (!namesDays(from, to)) return out;
  const QString part = "(SELECT bill_date, bill_ac_code FROM " + qualified(req_.schema, rules_.tableOf(product)) +
                       " FORCE INDEX (ix_postings_pdt) WHERE unit_code = ? AND bill_date = ?";
  QSet<QString> kinds;
  QList<std::pair<QDate, QString>> open;  // a day and the last kind found on it (none yet: null)
  for (QDate d = from; d <= to; d = d.addDays(1)) open.append({d, QString()});
  for (bool first = true; !open.isEmpty(); first = false) {
    QStringList parts;
    QVariantList p;
    for (const auto& [day, kind] : open) {
      parts << part + (first ? QString() : QStringLiteral(" AND bill_ac_code > ?")) + " ORDER BY bill_ac_code LIMIT 1)";
      p << req_.unit << day;
      if (!first) p << kind;
    }
    open.clear();
    QSqlQuery q = on.query(parts.join(" UNION ALL "), p);
    while (q.next()) {
      const QDate day = q.value(0).toDate();
      const QString kind = q.value(1).toString();
      open.append({day, kind});
      if (first) out.days << day;
      if (!kinds.contains(kind)) {
        kinds.insert(kind);
        out.kinds << kind;
      }
    }
  }
  return out;
}

bool BillPostings::namesDays(const QDate& from, const QDate& to) {
  return from.isValid() && to.isValid() && from <= to && from.daysTo(to) <= 366;
}

// " AND …" naming the days and kinds of `dk` (none when it holds no line or there is one stretch).
QString BillPostings::onDayKinds(const DayKinds& dk, const QStringList& bounds, const QVariantList& kinds,
                                 QVariantList& p) {
  if (bounds.isEmpty() || dk.days.isEmpty()) return {};
  const QVariantList& named = kinds.isEmpty() ? dk.kinds : kinds;
  p << dk.days << named;
  return " AND bill_date IN (" + marks(dk.days.size()) + ") AND bill_ac_code IN (" + marks(named.size()) + ")";
}

BillRefusal BillPostings::checkSelection(bool needPeriod) const {
  if (req_.products.isEmpty()) return {kSelectProductsMessage};
  if (needPeriod && (req_.periodText.trimmed().isEmpty() || !req_.from.isValid() || !req_.to.isValid()))
    return {kSelectPeriodMessage, true};
  // Postings are written in the working year only.
  if (!req_.defaultYear) return {kYearClosedMessage};
  return {};
}

bool BillPostings::periodBilled(PostingOutcome& out, const QString& what, bool ofTheAgent) const {
  if (hasBillLines(db_, req_, rules_, ofTheAgent, true)) return true;
  out.refusal = {kNoBillOfPeriodMessage.arg(req_.products.join(QStringLiteral(", ")), what), true};
  return false;
}

bool BillPostings::postAsBilled(PostingOutcome& out, const QString& what, const std::function<void()>& read,
                                const std::function<void(Transaction&)>& write) {
  // Read before its transaction, a posting would otherwise write what it read of a bill deleted
  // or stored since (every account of a deleted period at nothing while its new bill stands).
  constexpr int kReadings = 3;
  for (int reading = 1;; ++reading) {
    const QString seen = billWrites(db_, req_, false);
    read();
    bool moved = false;
    Transaction::run(db_, [&](Transaction& tx) {
      moved = billWrites(db_, req_, true) != seen;
      if (!moved) write(tx);
    });
    if (!moved) return true;
    if (reading == kReadings) {
      out.refusal = {kBillWrittenMeanwhileMessage.arg(what), true};
      return false;
    }
  }
}

PostingOutcome BillPostings::GenerateOutstanding(const BillProgress& progress) {
  PostingOutcome out;
  if (!checkOutstanding(out)) return out;
  const QString& s = req_.schema;
  const QString agent = req_.agentCode;
  const QDate prevEnd = req_.previousEnd();
  const QDate prevStart = previousPeriodStartFor(db_, req_);
  const QString excluded = quotedList(excludedDebitCodes(req_.workingProduct));
  const int total = int(req_.products.size());

  // Every product's rows are read before the transaction, its stretches at once on the pooled
  // connections (inside the transaction they would go one after the other on this one), and
  // stored in the order one statement a stretch stored them.
  static const QStringList columns{
      "unit_code",     "product_code", "os_agent_code", "os_lastday_copy", "os_op_bal",    "os_short_amt",
      "os_prev_bill",  "os_curr_bill", "os_receipt",    "os_ret_copy",     "os_ret_amt",   "os_sale_copy",
      "os_sale_amt",   "os_total_os",  "os_closing_bal", "os_sec_per",     "os_sec",       "os_sec_contr",
      "os_sec_bal",    "os_from_date", "os_to_date",    "os_oth_credit",   "os_debit",     "os_credit",
      "os_ub_debit",   "os_ub_credit"};
  const QSet<QString> indexed = postingsIndexed();
  QList<QVariantList> rows;
  const auto read = [&] {
    rows.clear();
    int done = 0;
    for (const QString& product : req_.products) {
      if (progress) progress(done, total, "Generating Outstanding of   [" + product + "]");
      const QString lines = linesOf(product, indexed, !agent.isEmpty());
      const bool ranged =
          agent.isEmpty() && indexed.contains(rules_.tableOf(product).toLower()) && namesDays(req_.from, req_.to);
      const QStringList bounds = stretches(product, ranged);
      const bool cut = ranged && !bounds.isEmpty();
      static const QVariantList billKinds{QStringLiteral("BILL"), QStringLiteral("SC")};
      std::vector<QList<QVariantList>> parts(size_t(bounds.size()) + 1);
      std::vector<DbRead> reads;
      for (qsizetype stretch = 0; stretch <= bounds.size(); ++stretch)
      reads.push_back([&, stretch](Db& on) {
        // The days and kinds are found in the read view the stretch then reads its lines in: found
        // earlier, a change another workstation stored meanwhile would be read in part only (a line
        // of a day and kind already named, not its companion of a new one). It writes nothing.
        std::optional<Transaction> view;
        if (cut) view.emplace(on);
        const DayKinds period = cut ? dayKinds(on, product, req_.from, req_.to) : DayKinds{};
        const DayKinds before = cut && prevStart.isValid() ? dayKinds(on, product, prevStart, prevEnd) : DayKinds{};
        const QString agentLines = agent.isEmpty() ? QString() : QStringLiteral(" AND bill_agent_code = ?");
        QVariantList p;
        // The period's groups classified per agent.
        p << req_.unit << req_.from << req_.to;
        if (!agent.isEmpty()) p << agent;
        const QString onDays = onDayKinds(period, bounds, {}, p);
        const QString groups =
            periodGroups(lines, !agent.isEmpty(), onDays + andStretch("bill_agent_code", bounds, stretch, p));
        const QString classified =
            "SELECT a,"
            " SUM(IF(k = 'OPBAL', d - c, 0)) op_bal,"
            " SUM(IF(k = 'BILL', d - c, 0)) bill_val,"
            " SUM(IF(k = 'BILL', n, 0)) sale_copy,"
            " SUM(IF(k = 'SC', d - c, 0)) sec_contr,"
            " SUM(IF(k = 'RCPT', c, 0)) receipt,"
            " SUM(IF(k = 'RTN', n, 0)) ret_copy,"
            " SUM(IF(k = 'RTN', c, 0)) ret_amt,"
            " SUM(IF(k IN ('BILL', 'SC') OR (k = 'JOUR' AND r = 'JE00027'), d - c, 0)) curr_bill,"
            " SUM(IF(k IN ('SOPBAL', 'SRCPT', 'INSEC'), 0, d - c)) total_os,"
            " SUM(CASE WHEN k IN ('SOPBAL', 'SC', 'TTS', 'TFS', 'SPLD') THEN d - c"
            "          WHEN k IN ('SRCPT', 'INSEC') THEN d + c ELSE 0 END) sec_bal,"
            " SUM(IF(k = 'JOUR' AND c > 0 AND r NOT IN ('JE00040', 'JE00020'), c, 0)) oth_credit,"
            " SUM(IF(k = 'JOUR' AND r <> 'JE00027' AND r NOT IN (" + excluded + "), d, 0)) debit,"
            // A transfer or special discount credit counts once, whatever the product.
            " SUM(CASE WHEN k = 'JOUR' THEN c WHEN k IN ('TTS', 'TFS', 'SPLD') AND r <> 'JE00060' THEN c ELSE 0 END) credit,"
            " SUM(IF(k IN ('JOUR', 'TTS', 'TFS', 'SPLD'), d, 0)) ub_debit,"
            " SUM(IF(k IN ('JOUR', 'TTS', 'TFS', 'SPLD'), c, 0)) ub_credit"
            " FROM (" + groups + ") x GROUP BY a";
        p << req_.unit << req_.to;
        if (!agent.isEmpty()) p << agent;
        const QString lastDay =
            lastDayCopies(lines, !agent.isEmpty(), andStretch("bill_agent_code", bounds, stretch, p));
        // The previous period's bill: its sale and contribution lines, of the first journal-code
        // group (they carry none, so normally all of them).
        QString prevWhere = "unit_code = ? AND bill_ac_code IN ('BILL', 'SC') AND bill_date <= ?";
        p << req_.unit << prevEnd;
        if (prevStart.isValid()) {
          prevWhere += " AND bill_date >= ?";
          p << prevStart;
        }
        prevWhere += agentLines;
        if (!agent.isEmpty()) p << agent;
        prevWhere += onDayKinds(before, bounds, billKinds, p);
        prevWhere += andStretch("bill_agent_code", bounds, stretch, p);
        const QString previous =
            "SELECT a, v FROM (SELECT a, v, ROW_NUMBER() OVER (PARTITION BY a ORDER BY r) rn FROM"
            " (SELECT bill_agent_code a, bill_rec_no r, SUM(bill_debit_amount) + SUM(bill_credit_amount) v FROM " +
            lines + " WHERE " + prevWhere + " GROUP BY bill_agent_code, bill_rec_no) pg) pr WHERE rn = 1";
        const QString shortAmt = halfEvenWhole("COALESCE(pb.v, 0) - COALESCE(g.receipt, 0)");
        // The columns of circ_outstanding in the order of `columns`.
        QString sql =
            "SELECT ?, ag.agent_product_code, ag.agent_code, COALESCE(ld.n, 0), COALESCE(g.op_bal, 0), " + shortAmt +
            ", COALESCE(pb.v, 0), COALESCE(g.curr_bill, 0), COALESCE(g.receipt, 0), COALESCE(g.ret_copy, 0),"
            " COALESCE(g.ret_amt, 0), COALESCE(g.sale_copy, 0), COALESCE(g.curr_bill, 0), COALESCE(g.total_os, 0),"
            " COALESCE(g.op_bal - g.receipt - g.ret_amt + g.bill_val + g.sec_contr - g.credit, 0),"
            " COALESCE(ag.agent_sec_contr_per, 0), COALESCE(ag.agent_sec_contr, 0), COALESCE(g.sec_contr, 0),"
            " COALESCE(g.sec_bal, 0), ?, ?, COALESCE(g.oth_credit, 0), COALESCE(g.debit, 0), COALESCE(g.credit, 0),"
            " COALESCE(g.ub_debit, 0), COALESCE(g.ub_credit, 0)"
            " FROM " + qualified(s, "circ_agdetails") + " ag"
            " LEFT JOIN (" + classified + ") g ON g.a = ag.agent_code"
            " LEFT JOIN (" + lastDay + ") ld ON ld.a = ag.agent_code"
            " LEFT JOIN (" + previous + ") pb ON pb.a = ag.agent_code"
            " WHERE ag.unit_code = ? AND ag.agent_product_code = ? AND ag.agent_freeze = ''";
        // In the order of the marks: the outer columns, the derived tables, the account filter.
        QVariantList ordered{req_.unit, req_.from, req_.to};
        ordered << p << req_.unit << product;
        if (!agent.isEmpty()) {
          sql += " AND ag.agent_code = ?";
          ordered << agent;
        }
        sql += andStretch("ag.agent_code", bounds, stretch, ordered);
        QList<QVariantList>& mine = parts[size_t(stretch)];
        {
          BulkReader q(on, sql + " ORDER BY ag.agent_code", ordered);
          const int n = q.columnCount();
          while (q.next()) {
            QVariantList row;
            row.reserve(n);
            for (int c = 0; c < n; ++c) row << q.value(c);
            mine << std::move(row);
          }
        }
        if (view) view->commit();
      });
      runReadsAtOnce(db_, reads);
      for (QList<QVariantList>& part : parts) rows << std::move(part);
      ++done;
    }
  };

  // Run again when the server ends it as a deadlock, as the other postings are.
  bool cleared = false;
  if (!postAsBilled(out, QStringLiteral("outstanding"), read, [&](Transaction& tx) {
        out.refusal = {};
        cleared = clearOutstanding(tx, out);
        if (!cleared) return;
        // Rows rewritten from a period without its bill would set every account of it to nothing:
        // the deletion is taken back.
        if (!periodBilled(out, QStringLiteral("outstanding"), true)) {
          cleared = false;
          return;
        }
        insertRows(db_, qualified(s, "circ_outstanding"), columns, rows);
        tx.commit();
      }))
    return out;
  if (!cleared) return out;
  out.rows = int(rows.size());
  if (progress) progress(total, total, {});
  return out;
}

bool BillPostings::checkOutstanding(PostingOutcome& out) const {
  out.refusal = checkSelection(true);
  out.focusPeriod = out.refusal.text == kSelectPeriodMessage;
  return !out.refusal;
}

bool BillPostings::clearOutstanding(Transaction& tx, PostingOutcome& out, bool countFrozen) {
  const QString& s = req_.schema;
  const QString& agent = req_.agentCode;
  const QVariantList products(req_.products.begin(), req_.products.end());
  QVariantList p{req_.unit, req_.from, req_.to};
  p << products;
  QString sql = "DELETE FROM " + qualified(s, "circ_outstanding") +
                " WHERE unit_code = ? AND os_from_date >= ? AND os_to_date <= ? AND product_code IN (" +
                marks(products.size()) + ")";
  QVariantList c{req_.unit};
  c << products;
  QString count = "SELECT 1 FROM " + qualified(s, "circ_agdetails") + " WHERE unit_code = ? AND agent_product_code IN (" +
                  marks(products.size()) + ")" + (countFrozen ? "" : " AND agent_freeze = ''");
  if (!agent.isEmpty()) {
    sql += " AND os_agent_code = ?";
    p << agent;
    count += " AND agent_code = ?";
    c << agent;
  }
  db_.exec(sql, p);
  if (db_.scalar(count + " LIMIT 1", c).isValid()) return true;
  // The earlier rows of the selection stay deleted, as a fresh run that found nobody.
  tx.commit();
  out.refusal = {kNoRecordsMessage, true};
  return false;
}

PostingOutcome BillPostings::GenerateOutstandingOld(const BillProgress& progress) {
  PostingOutcome out;
  if (!checkOutstanding(out)) return out;
  const QString& s = req_.schema;
  const QString agent = req_.agentCode;
  const int total = int(req_.products.size());
  // Each product's rows read as the server groups them, then stored: an INSERT … SELECT would
  // hold the table's auto-increment lock while it waits for another run's rows.
  const QStringList columns{"unit_code",     "product_code", "os_agent_code", "os_lastday_copy", "os_op_bal",
                            "os_short_amt",  "os_prev_bill", "os_curr_bill",  "os_receipt",      "os_ret_copy",
                            "os_ret_amt",    "os_sale_copy", "os_sale_amt",   "os_total_os",     "os_closing_bal",
                            "os_sec_bal",    "os_from_date", "os_to_date",    "os_oth_credit"};
  bool cleared = false;
  Transaction::run(db_, [&](Transaction& tx) {
    out.refusal = {};
    out.rows = 0;
    // Frozen accounts take part in this form.
    cleared = clearOutstanding(tx, out, true);
    if (!cleared) return;
    int done = 0;
    QList<QVariantList> rows;
    for (const QString& product : req_.products) {
      if (progress) progress(done, total, "Generating Outstanding of   [" + product + "]");
      const QString lines = qualified(s, rules_.tableOf(product));
      const QString classified =
          "SELECT a,"
          " SUM(IF(k = 'OPBAL', d - c, 0)) op_bal,"
          " SUM(IF(k IN ('BILL', 'SC'), d - c, 0)) curr_bill,"
          " SUM(IF(k = 'RCPT', c, 0)) receipt,"
          " SUM(IF(k IN ('SOPBAL', 'SRCPT', 'INSEC'), 0, d - c)) total_os,"
          " SUM(CASE WHEN k IN ('SOPBAL', 'SC', 'TTS', 'TFS') THEN d - c"
          "          WHEN k IN ('SRCPT', 'INSEC') THEN d + c ELSE 0 END) sec_bal,"
          " SUM(IF(k = 'JOUR' AND c > 0 AND r NOT IN ('JE00040', 'JE00020'), c, 0)) oth_credit"
          " FROM (" + periodGroups(lines, !agent.isEmpty()) + ") x GROUP BY a";
      QVariantList p{req_.unit, req_.from, req_.to};
      if (!agent.isEmpty()) p << agent;
      p << req_.unit << req_.to;
      if (!agent.isEmpty()) p << agent;
      p << req_.unit << product;
      QString sql =
          "SELECT ag.agent_product_code, ag.agent_code, COALESCE(ld.n, 0), COALESCE(g.op_bal, 0), " +
          halfEvenWhole("COALESCE(g.total_os, 0) - COALESCE(g.curr_bill, 0)") +
          ", COALESCE(g.curr_bill, 0), COALESCE(g.receipt, 0), COALESCE(g.total_os, 0), COALESCE(g.sec_bal, 0),"
          " COALESCE(g.oth_credit, 0)"
          " FROM " + qualified(s, "circ_agdetails") + " ag"
          " LEFT JOIN (" + classified + ") g ON g.a = ag.agent_code"
          " LEFT JOIN (" + lastDayCopies(lines, !agent.isEmpty(), {}) + ") ld ON ld.a = ag.agent_code"
          " WHERE ag.unit_code = ? AND ag.agent_product_code = ?";
      if (!agent.isEmpty()) {
        sql += " AND ag.agent_code = ?";
        p << agent;
      }
      BulkReader q(db_, sql + " ORDER BY ag.agent_code", p);
      while (q.next())
        rows.append({req_.unit, q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), 0, q.value(5), q.value(6), 0,
                     0, 0, 0, q.value(7), 0, q.value(8), req_.from, req_.to, q.value(9)});
      ++done;
    }
    insertRows(db_, qualified(s, "circ_outstanding"), columns, rows);
    out.rows = int(rows.size());
    tx.commit();
  });
  if (!cleared) return out;
  if (progress) progress(total, total, {});
  return out;
}

PostingOutcome BillPostings::GenerateSalesDayBook(const BillProgress& progress) {
  PostingOutcome out;
  if (!req_.defaultYear) {
    out.refusal = {kYearClosedMessage};
    return out;
  }
  const QString& s = req_.schema;
  const QString lines = qualified(s, "circ_dlybilldetails");
  const QString period = " WHERE unit_code = ? AND bill_date BETWEEN ? AND ?";
  // The agent's first daily or Sunday sale line of the period (not summed: one of each is kept).
  auto firstSale = [&](const char* mark) {
    return "SELECT a, n, v FROM (SELECT bill_agent_code a, bill_copies n, bill_debit_amount v, ROW_NUMBER() OVER"
           " (PARTITION BY bill_agent_code ORDER BY bill_date, bill_no) rn FROM " + lines + period +
           " AND bill_ac_code = 'BILL' AND product_code = 'ZAV' AND bill_pdt_code = '" + QString(mark) + "') f WHERE rn = 1";
  };
  // The unit and period of each of the four line reads.
  QVariantList p;
  for (int i = 0; i < 4; ++i) p << req_.unit << req_.from << req_.to;
  const QString read =
      "SELECT b.u, b.a, b.bill_no, COALESCE(dl.n, 0), COALESCE(dl.v, 0), COALESCE(su.n, 0), COALESCE(su.v, 0),"
      " COALESCE(dl.n, 0) + COALESCE(su.n, 0), COALESCE(dl.v, 0) + COALESCE(su.v, 0),"
      " ROUND(COALESCE(sec.sc, 0), 2), GREATEST(COALESCE(sec.ins, 0), 0)"
      " FROM (SELECT DISTINCT unit_code u, bill_no, bill_agent_code a FROM " + lines + period + ") b"
      " LEFT JOIN (" + firstSale("ZAV") + ") dl ON dl.a = b.a"
      " LEFT JOIN (" + firstSale("SUN") + ") su ON su.a = b.a"
      " LEFT JOIN (SELECT bill_agent_code a, SUM(IF(bill_ac_code = 'SC', bill_debit_amount, 0)) sc,"
      " SUM(IF(bill_ac_code = 'INSEC', bill_credit_amount, 0)) ins FROM " + lines + period +
      " GROUP BY bill_agent_code) sec ON sec.a = b.a";
  // Run again when the server ends it as a deadlock, as the other postings that replace a
  // period's rows.
  Transaction::run(db_, [&](Transaction& tx) {
    db_.exec("DELETE FROM " + qualified(s, "circ_salesdaybook") +
                 " WHERE unit_code = ? AND sb_from_date >= ? AND sb_to_date <= ? AND product_code = 'ZAV'",
             {req_.unit, req_.from, req_.to});
    QList<QVariantList> rows;
    {
      BulkReader q(db_, read, p);
      while (q.next())
        rows.append({q.value(0), QStringLiteral("ZAV"), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5),
                     q.value(6), q.value(7), q.value(8), q.value(9), q.value(10), req_.from, req_.to});
    }
    insertRows(db_, qualified(s, "circ_salesdaybook"),
               {"unit_code", "product_code", "sb_agent_code", "sb_agent_bill_no", "sb_daily_copy", "sb_daily_value",
                "sb_sunday_copy", "sb_sunday_value", "sb_total_copy", "sb_total_value", "sb_sec_contribution",
                "sb_int_sec", "sb_from_date", "sb_to_date"},
               rows);
    out.rows = int(rows.size());
    tx.commit();
  });
  if (progress) progress(1, 1, {});
  return out;
}

PostingOutcome BillPostings::GenerateTrialBalance(const BillProgress& progress) {
  PostingOutcome out;
  if ((out.refusal = checkSelection(false))) return out;
  // One account: picked through the lookup, so its serial number is known.
  const bool single = !req_.agentSerial.isEmpty();
  const TrialBalanceSource src{"circ_outstanding", "circ_trialbalance", "os_total_os", " AND ag.agent_freeze = ''"};
  bool billed = true;
  out.rows = replaceTrialBalances(db_, req_, single, src, progress, [&] {
    out.refusal = {};
    return billed = periodBilled(out, QStringLiteral("trial balance"), single);
  });
  if (!billed) out.rows = 0;
  return out;
}

PostingOutcome BillPostings::GenerateControlAccount(const BillProgress& progress) {
  PostingOutcome out;
  out.done = kControlGeneratedMessage;
  if (!req_.defaultYear) {
    out.refusal = {kYearClosedMessage};
    return out;
  }
  const QString& s = req_.schema;
  const int total = int(req_.products.size()) + 4;
  QList<QVariantList> values;
  const QSet<QString> indexed = postingsIndexed();
  const auto read = [&] {
    values.clear();
    // Each product's sums, its stretches read at once on the pooled connections: read before the
    // transaction, in which they would go one after the other on this connection.
    std::vector<std::array<ControlSums, 2>> perProduct;
    int done = 0;
    for (const QString& product : req_.products) {
      if (progress) progress(done, total, "Processing... - " + product);
      // The agents' groups of the period (debit and credit each to two decimals), each agent in
      // the view of its account for this product; a stretch of agents a statement, the sums added.
      const bool ranged = indexed.contains(rules_.tableOf(product).toLower()) && namesDays(req_.from, req_.to);
      const QStringList bounds = stretches(product, ranged);
      const bool cut = ranged && !bounds.isEmpty();
      std::vector<std::array<ControlSums, 2>> parts(size_t(bounds.size()) + 1);
      std::vector<DbRead> reads;
      for (qsizetype stretch = 0; stretch <= bounds.size(); ++stretch)
      reads.push_back([&, stretch](Db& on) {
        // The days and kinds are found in the read view the stretch then reads its lines in: found
        // earlier, a change another workstation stored meanwhile would be read in part only (a line
        // of a day and kind already named, not its companion of a new one). It writes nothing.
        std::optional<Transaction> view;
        if (cut) view.emplace(on);
        const DayKinds period = cut ? dayKinds(on, product, req_.from, req_.to) : DayKinds{};
        QVariantList p{req_.unit, req_.from, req_.to};
        const QString onDays = onDayKinds(period, bounds, {}, p);
        const QString groups =
            "SELECT bill_agent_code a, bill_ac_code k, bill_rec_no r, SUM(bill_copies) n,"
            " ROUND(SUM(bill_debit_amount), 2) d, ROUND(SUM(bill_debit_amount), 2) - ROUND(SUM(bill_credit_amount), 2) t"
            " FROM " + linesOf(product, indexed, false) + " WHERE unit_code = ? AND bill_date BETWEEN ? AND ?" + onDays +
            andStretch("bill_agent_code", bounds, stretch, p) + " GROUP BY bill_agent_code, bill_ac_code, bill_rec_no";
        p << req_.unit << product;
        const QString views =
            "SELECT d.agent_code a, MIN(IF(d.agent_use_flag = 0, 0, 1)) v FROM " + qualified(s, "circ_agdetails") +
            " d JOIN " + qualified(s, "circ_agmaster") +
            " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
            " WHERE d.unit_code = ? AND d.agent_product_code = ?" + andStretch("d.agent_code", bounds, stretch, p) +
            " GROUP BY d.agent_code";
        // A group feeds one money head: the kinds tried in the listed order, the journal kinds of
        // the view before the security ones.
        const QString journal = "(g.k IN ('JOUR', 'TTS') OR (g.k = 'TFS' AND v.v = 0))";
        const QString sql =
            "SELECT v.v, SUM(IF(g.n > 0, g.n, 0)),"
            " SUM(IF(g.k = 'OPBAL', g.t, 0)), SUM(IF(g.k = 'RCPT', ABS(g.t), 0)), SUM(IF(g.k = 'BILL', g.t, 0)),"
            " SUM(IF(g.k = 'SC', g.t, 0)),"
            " SUM(IF(" + journal + " AND g.d > 0 AND g.r <> 'JE00011', g.t, 0)),"
            " SUM(IF(" + journal + " AND g.d > 0 AND g.r = 'JE00011', g.t, 0)),"
            " SUM(IF(" + journal + " AND NOT g.d > 0, ABS(g.t), 0)),"
            " SUM(IF(g.k = 'SOPBAL', g.t, 0)), SUM(IF(g.k = 'INSEC', g.t, 0)), SUM(IF(g.k = 'SRCPT', g.t, 0)),"
            " SUM(IF(g.k = 'TFS' AND v.v = 1, g.t, 0))"
            " FROM (" + groups + ") g JOIN (" + views + ") v ON v.a = g.a GROUP BY v.v";
        std::array<ControlSums, 2>& mine = parts[size_t(stretch)];
        QSqlQuery q = on.query(sql, p);
        while (q.next()) {
          ControlSums& x = mine[q.value(0).toInt() == 0 ? 0 : 1];
          x.copies = q.value(1).toInt();
          Money* m[] = {&x.opening,         &x.receipts, &x.sales,           &x.contribution,
                        &x.otherPayments,   &x.dishonoured, &x.otherReceipts, &x.securityOpening,
                        &x.interest,        &x.securityReceipts, &x.transferFromSecurity};
          for (int i = 0; i < 11; ++i) *m[i] = Money::fromVariant(q.value(i + 2));
        }
        q.finish();
        if (view) view->commit();
      });
      runReadsAtOnce(db_, reads);
      std::array<ControlSums, 2> sums;
      for (const std::array<ControlSums, 2>& part : parts)
        for (int v : {0, 1}) sums[size_t(v)] += part[size_t(v)];
      perProduct.push_back(sums);
      ++done;
    }

    for (qsizetype i = 0; i < req_.products.size(); ++i) {
      const QString& product = req_.products[i];
      const std::array<ControlSums, 2>& sums = perProduct[size_t(i)];
      QList<ControlRow> rows;
      for (int v : {0, 1}) rows += controlHeads(product, sums[size_t(v)], v);
      for (int type : {1, 2})
        for (int v : {1, 0}) rows.append(closing(rows, type, v));
      for (const ControlRow& r : rows)
        values.append({req_.unit, product, r.head, r.debit.toString(2), r.credit.toString(2), r.type, req_.from,
                       req_.to, r.view, r.priority});
    }
  };
  // Run again when the server ends it as a deadlock: two workstations replacing one period's
  // rows at once, the rows not yet there, meet in the gaps both deletes locked.
  bool billed = true;
  const bool posted = postAsBilled(out, QStringLiteral("control account"), read, [&](Transaction& tx) {
    out.refusal = {};
    billed = req_.products.isEmpty() || periodBilled(out, QStringLiteral("control account"), false);
    if (!billed) return;
    for (const QString& product : req_.products)
      db_.exec("DELETE FROM " + qualified(s, "circ_control") +
                   " WHERE unit_code = ? AND control_pdt_code = ? AND control_from_date >= ? AND control_to_date <= ?",
               {req_.unit, product, req_.from, req_.to});
    insertRows(db_, qualified(s, "circ_control"),
               {"unit_code", "control_pdt_code", "control_head", "control_debit_amt", "control_credit_amt",
                "control_type", "control_from_date", "control_to_date", "control_use_flag", "control_priority"},
               values);
    tx.commit();
  });
  if (!posted || !billed) {
    out.done.clear();
    return out;
  }
  out.rows = int(values.size());
  if (progress) progress(total, total, {});
  return out;
}

// The two forms of the accounts posting.
struct BillPostings::AccountsForm {
  QString company;          // of the rows written and of the heads read (empty: any company)
  QStringList cleared;      // companies whose rows of the tags are deleted
  QStringList tags;         // deleted
  bool securityOfAll;       // security postings of every product, else of the daily product only
  bool headsOfCompany;      // heads of the posting's company only, else of any company
  bool captions;            // the window's caption names each product's deletion and posting
};

namespace {

const QString kSalesTag = QStringLiteral("DBILL"), kOutsideTag = QStringLiteral("NDBILL"),
              kSecurityTag = QStringLiteral("SEC"), kInterestTag = QStringLiteral("INSEC");
const QString kLedgerNarration = QStringLiteral("CIRC AGENTS LEDGER");

// The outside system's name of a product.
QString outsideCode(const QString& product) { return product == "CLNDR20" ? QStringLiteral("CLNDR") : product; }

struct DaySum {
  QString tag;
  QDate date;
  Money amount;
};

}  // namespace

void openDailyBillDb(Db& outside) {
  ConnectParams p;
  p.driver = Config::driver();
  p.server = Config::value("daily_bill/server");
  p.port = Config::intValue("daily_bill/port", 4408);
  p.user = Config::value("daily_bill/user", "qrxusr");
  p.password = Config::value("daily_bill/password");
  p.database = Config::dailyBillSchema();
  p.timeoutSeconds = Config::connectTimeout();
  if (p.server.isEmpty() || p.password.isEmpty()) throw DbError(kNoDailyBillServerMessage);
  outside.open(p);
}

PostingOutcome BillPostings::GenerateAccountsTrialBalanceDaily(Db& outside, const BillProgress& progress) {
  return postAccounts({"ZQ", {"ZQ"}, {kOutsideTag, kSalesTag, kSecurityTag, kInterestTag}, false, false, true}, &outside,
                      progress);
}

PostingOutcome BillPostings::GenerateAccountsTrialBalance(const BillProgress& progress) {
  return postAccounts({"WX", {"ZQ", "WX"}, {kSalesTag, kSecurityTag, kInterestTag}, true, true, false}, nullptr, progress);
}

PostingOutcome BillPostings::UpdateDailyRate(const BillProgress& progress) {
  PostingOutcome out;
  if (req_.from != QDate(2016, 3, 1)) {
    out.refusal = {kRateNotAllowedMessage};
    out.plain = true;
    return out;
  }
  if (!req_.defaultYear) {
    out.refusal = {kYearClosedMessage};
    return out;
  }
  const QString& s = req_.schema;
  const QString agent = req_.agentCode;
  QString accounts = "SELECT agent_code FROM " + qualified(s, "circ_agdetails") +
                     " WHERE agent_product_code = 'ZAV' AND unit_code = ?";
  QVariantList a{req_.unit};
  // A box of blanks names the agent "", which no account has: nothing is repriced.
  if (!agent.isEmpty() || req_.agentBoxBlank) {
    accounts += " AND agent_code = ?";
    a << agent;
  }
  if (!db_.scalar(accounts + " LIMIT 1", a).isValid()) {
    out.refusal = {kNoRecordsMessage, true};
    return out;
  }
  Transaction tx(db_);
  // A reprice is a write of bill lines: a posting reading the month meanwhile must see the count move.
  BillRequest repriced = req_;
  repriced.products = {QStringLiteral("SUN"), QStringLiteral("ZAV")};
  countBillWrite(db_, repriced);
  struct Rate {
    const char* mark;
    const char* oldRate;
    const char* newRate;
  };
  for (const Rate& r : {Rate{"ZAV", "4.380", "4.745"}, Rate{"SUN", "4.745", "5.110"}}) {
    // The rates are fixed decimal constants of this correction, so the products stay exact.
    QVariantList p{req_.unit, r.mark};
    p << a;
    out.rows += db_.exec("UPDATE " + qualified(s, rules_.tableOf("ZAV")) + " SET bill_ratepercopy = " + r.newRate +
                             ", bill_debit_amount = bill_copies * " + r.newRate +
                             " WHERE unit_code = ? AND bill_date >= '2016-03-16' AND bill_ac_code = 'BILL'"
                             " AND bill_pdt_code = ? AND bill_ratepercopy = " + r.oldRate +
                             " AND bill_agent_code IN (" + accounts + ")",
                         p);
  }
  tx.commit();
  if (progress) progress(1, 1, {});
  return out;
}

PostingOutcome BillPostings::postAccounts(const AccountsForm& form, Db* outside, const BillProgress& progress) {
  PostingOutcome out;
  if (!req_.defaultYear) {
    out.refusal = {kYearClosedMessage};
    return out;
  }
  const int total = int(req_.products.size()) * 2 + 1;
  // The whole period goes to the accounts year of its first day.
  const QString accounts =
      db_.scalar("SELECT ac_db_name FROM " + qualified(req_.masterSchema, "ac_fin_year") +
                     " WHERE ac_from_date <= ? ORDER BY ac_from_date DESC LIMIT 1",
                 {req_.from})
          .toString();
  if (accounts.isEmpty() || !isSafeIdentifier(accounts) ||
      !db_.scalar("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = 'acc_trialbalance'",
                  {accounts})
           .isValid()) {
    out.refusal = {kNoAccountsYearMessage.arg(req_.from.toString("dd-MMM-yyyy"))};
    return out;
  }
  // The heads every posting needs, all present before anything is deleted.
  QHash<QString, QString> heads;  // product + tag -> head
  {
    QVariantList p;
    for (const QString& product : req_.products) p << product;
    QString sql = "SELECT ac_product_code, ac_tag, ac_code FROM " + qualified(accounts, "acc_accountheads") +
                  " WHERE ac_mod_code = 'CIRC' AND ac_product_code IN (" + marks(req_.products.size()) + ")";
    if (form.headsOfCompany) {
      sql += " AND ac_comp_code = ?";
      p << form.company;
    }
    if (!req_.products.isEmpty()) {
      // Of several heads, the posting company's first.
      p << form.company;
      QSqlQuery q = db_.query(sql + " ORDER BY ac_comp_code = ? DESC, ac_comp_code, ac_code", p);
      while (q.next()) {
        const QString k = q.value(0).toString() + QChar(31) + q.value(1).toString();
        if (!heads.contains(k)) heads.insert(k, q.value(2).toString());
      }
    }
  }
  auto head = [&](const QString& product, const QString& tag) {
    return heads.value(product + QChar(31) + tag).trimmed();
  };
  const auto headTag = [](const QString& tag) {
    return tag == kSalesTag || tag == kOutsideTag ? QStringLiteral("BILL") : tag;
  };
  const QSet<QString> indexed = postingsIndexed();
  QHash<QString, QList<DaySum>> sums;
  QList<QVariantList> rows;
  BillRefusal missingHead;
  int done = 0;
  const auto read = [&] {
    sums.clear();
    rows.clear();
    missingHead = {};
    done = 0;
    // Day sums of every product, read before anything changes: the bill lines of the unit's
    // normal view, and the outside system's sales.
    // Grouped in the order of the index's day and kind, the sums come as it is read, without a
    // temporary table. The days go in pieces at once on the pooled connections, each piece a range
    // of the index of its own days (a month of 20,000 agents: 0.5 s in one statement); the pieces
    // hold whole days, so their sums are the period's as they stand.
    for (const QString& product : req_.products) {
      if (progress) progress(done++, total, {});
      const bool security = form.securityOfAll || rules_.isDaily(product);
      const QString sql =
          "SELECT bill_ac_code, bill_date, SUM(bill_debit_amount), SUM(bill_credit_amount) FROM " +
          linesOf(product, indexed, false) +
          " WHERE unit_code = ? AND bill_use_flag = 0 AND bill_date BETWEEN ? AND ? AND bill_ac_code IN (" +
          (security ? QString("'BILL', 'SC', 'INSEC'") : QString("'BILL'")) +
          ") GROUP BY bill_date, bill_ac_code ORDER BY bill_date, bill_ac_code";
      const qint64 days = std::max<qint64>(1, req_.from.daysTo(req_.to) + 1);
      const int pieces = indexed.contains(rules_.tableOf(product).toLower())
                             ? int(std::min<qint64>(days, kPooledReadConnections + 1))
                             : 1;
      std::vector<QList<DaySum>> parts(static_cast<size_t>(pieces));
      std::vector<DbRead> reads;
      for (int i = 0; i < pieces; ++i) {
        const QDate first = req_.from.addDays(days * i / pieces);
        const QDate last = i + 1 == pieces ? req_.to : req_.from.addDays(days * (i + 1) / pieces - 1);
        reads.push_back([&sql, unit = req_.unit, first, last, &mine = parts[size_t(i)]](Db& on) {
          QSqlQuery q = on.query(sql, {unit, first, last});
          while (q.next()) {
            const QString kind = q.value(0).toString();
            const Money debit = Money::fromVariant(q.value(2)), credit = Money::fromVariant(q.value(3));
            const QDate day = q.value(1).toDate();
            if (kind == "BILL" && debit > Money()) mine.append({kSalesTag, day, debit});
            if (kind == "SC" && debit > Money()) mine.append({kSecurityTag, day, debit});
            if (kind == "INSEC" && credit > Money()) mine.append({kInterestTag, day, credit});
          }
        });
      }
      runReadsAtOnce(db_, reads);
      for (QList<DaySum>& part : parts) sums[product] << std::move(part);
    }
    if (outside) {
      QHash<QString, QString> byOutside;
      QVariantList p{req_.unit, req_.from, req_.to};
      for (const QString& product : req_.products) {
        byOutside.insert(outsideCode(product), product);
        p << outsideCode(product);
      }
      if (!req_.products.isEmpty()) {
        QSqlQuery q = outside->query(
            "SELECT pdt_code, bill_date, ROUND(SUM(bill_debit_amt), 2) FROM qrx_zav_bill WHERE unit_code = ?"
            " AND bill_date BETWEEN ? AND ? AND bill_ac_code = 'BILL' AND pdt_code IN (" +
                marks(req_.products.size()) + ") GROUP BY pdt_code, bill_date ORDER BY bill_date",
            p);
        while (q.next()) {
          const Money amount = Money::fromVariant(q.value(2));
          if (amount > Money())
            sums[byOutside.value(q.value(0).toString())].append({kOutsideTag, q.value(1).toDate(), amount});
        }
      }
    }
    for (const QString& product : req_.products)
      for (const DaySum& d : sums.value(product))
        for (const QString& tag : {headTag(d.tag), QStringLiteral("LED")})
          if (head(product, tag).isEmpty()) {
            missingHead = {kNoAccountHeadMessage.arg(product, tag)};
            return;
          }

    for (const QString& product : req_.products)
      for (const DaySum& d : sums.value(product)) {
        const QString own = head(product, headTag(d.tag)), ledger = head(product, "LED");
        const QString a = d.amount.toString(3), zero = QStringLiteral("0");
        // Sales and contributions credit their head and debit the agents' ledger; interest the
        // other way round.
        const bool interest = d.tag == kInterestTag;
        const QString narration = interest                 ? QStringLiteral("INTEREST ON SECURITY")
                                  : d.tag == kSecurityTag ? QStringLiteral("SECURITY CONTRIBUTION")
                                                          : QStringLiteral("NEWSPAPER SALES");
        rows.append({req_.unit, form.company, own, ledger, d.date, product, interest ? a : zero,
                     interest ? zero : a, 0, narration, d.tag});
        rows.append({req_.unit, form.company, ledger, own, d.date, product, interest ? zero : a,
                     interest ? a : zero, 0, kLedgerNarration, d.tag});
      }
  };

  // Without the period's bill its postings of the bill lines stay as they are (the outside
  // system's sales are its own and are posted); with nothing else to post the step is refused.
  const QString kept = QStringLiteral("accounting trial balance");
  QList<QVariantList> written;
  const bool posted = postAsBilled(out, kept, read, [&](Transaction& tx) {
    // A head missing: nothing is deleted.
    if ((out.refusal = missingHead)) return;
    out.done.clear();
    QStringList tags = form.tags;
    written = rows;
    if (!req_.products.isEmpty() && !hasBillLines(db_, req_, rules_, false, true)) {
      tags = form.tags.contains(kOutsideTag) ? QStringList{kOutsideTag} : QStringList{};
      written.erase(std::remove_if(written.begin(), written.end(),
                                   [](const QVariantList& r) { return r.last().toString() != kOutsideTag; }),
                    written.end());
      if (written.isEmpty()) {
        out.refusal = {kNoBillOfPeriodMessage.arg(req_.products.join(QStringLiteral(", ")), kept), true};
        return;
      }
      out.done = kOutsideSalesOnlyMessage;
    }
    int step = done;
    if (!req_.products.isEmpty()) {
      if (form.captions && progress)
        for (const QString& product : req_.products) progress(step, total, "Deleting  TB of " + product);
      QVariantList p{req_.unit, req_.from, req_.to};
      for (const QString& t : tags) p << t;
      for (const QString& c : form.cleared) p << c;
      for (const QString& product : req_.products) p << product;
      db_.exec("DELETE FROM " + qualified(accounts, "acc_trialbalance") +
                   " WHERE unit_code = ? AND tb_date BETWEEN ? AND ? AND tb_from_ledger IN (" +
                   marks(tags.size()) + ") AND tb_comp_code IN (" + marks(form.cleared.size()) +
                   ") AND tb_product_code IN (" + marks(req_.products.size()) + ")",
               p);
      if (form.captions && progress)
        for (const QString& product : req_.products) progress(step++, total, "Generating TB of " + product);
    }
    insertRows(db_, qualified(accounts, "acc_trialbalance"),
               {"unit_code", "tb_comp_code", "tb_ac_code", "tb_opp_ac_code", "tb_date", "tb_product_code",
                "tb_debit_amt", "tb_credit_amt", "tb_use_flag", "tb_narration", "tb_from_ledger"},
               written);
    tx.commit();
  });
  if (!posted || out.refusal) return out;
  out.rows = int(written.size());
  if (progress) progress(total, total, {});
  return out;
}

}  // namespace circ
