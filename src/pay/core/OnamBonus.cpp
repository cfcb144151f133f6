#include "pay/core/OnamBonus.h"

#include <QHash>
#include <QSet>

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "common/core/SqlPart.h"

namespace circ {

namespace {
// The bills and dishonoured cheques weighed are the daily product's.
const QString kDaily = QStringLiteral("ZAV");
const QStringList kSaleTypes{"CP00000001", "CP00000053", "CP00000054", "CP00000096", "CP00000181",
                             "CP00000182", "CP00000183", "CP00000184", "CP00000185"};
constexpr int kFewestMonths = 11;
constexpr int kMostCheques = 3;

QDate dateSetting(const QString& key, const QDate& fallback) {
  const QDate d = QDate::fromString(Config::value("onam_bonus/" + key), Qt::ISODate);
  return d.isValid() ? d : fallback;
}
}  // namespace

OnamBonusYear OnamBonusYear::fromSettings() {
  OnamBonusYear y;
  y.from = dateSetting("year_from", y.from);
  y.to = dateSetting("year_to", y.to);
  y.balanceFrom = dateSetting("balance_from", y.balanceFrom);
  y.balanceTo = dateSetting("balance_to", y.balanceTo);
  y.settleFrom = dateSetting("settlement_from", y.settleFrom);
  y.settleTo = dateSetting("settlement_to", y.settleTo);
  return y;
}

bool duesExclude(const Money& left, const Money& roundOff) {
  if (left.isZero()) return false;
  return left.roundedHalfEven(2) >= roundOff;
}

Money onePerCent(const Money& amount) {
  const std::int64_t p = amount.paise();
  const std::int64_t q = ((p < 0 ? -p : p) + 50) / 100;
  return Money::fromPaise(p < 0 ? -q : q);
}

QList<OnamBonusRow> OnamBonus::compute(Db& db, const OnamBonusRequest& r, QString* lastExamined) {
  const OnamBonusYear& y = r.year;
  const QString& d = r.defaultSchema;
  // The candidates: the band's agents by their current sale copies.
  QVariantList p{r.product};
  QString sql = "SELECT d.agent_code, d.agent_serialno, m.agent_name FROM " + qualified(d, "circ_agdetails") +
                " d JOIN " + qualified(d, "circ_agmaster") +
                " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code JOIN " +
                qualified(d, "circ_ag_copy") +
                " c ON c.unit_code = d.unit_code AND c.agent_code = d.agent_code AND c.agent_serialno = d.agent_serialno"
                " AND c.agent_product_code = ? AND " +
                boundInList("c.agent_copy_type", kSaleTypes, p) +
                " WHERE d.agent_product_code = ? AND m.unit_code = ? AND d.agent_use_flag = 0";
  p << r.product << r.unit;
  const bool oneAgent = !r.agentCode.isEmpty();
  if (oneAgent) {
    sql += " AND d.agent_code = ?";
    p << r.agentCode.trimmed();
  }
  sql += oneAgent ? " GROUP BY d.agent_code, d.agent_serialno, m.agent_name HAVING SUM(c.agent_current_copy) >= 25"
                  : " GROUP BY d.agent_code, d.agent_serialno, m.agent_name"
                    " HAVING SUM(c.agent_current_copy) BETWEEN 10 AND 24";
  sql += " ORDER BY d.agent_code";
  struct Candidate {
    QString code, serial, name;
  };
  QList<Candidate> candidates;
  BulkReader a(db, sql, p);
  enum CandidateField { CandidateCode, CandidateSerial, CandidateName };
  while (a.next()) candidates << Candidate{a.text(CandidateCode), a.text(CandidateSerial), a.text(CandidateName)};
  if (candidates.isEmpty()) return {};
  if (lastExamined) *lastExamined = candidates.back().code;
  // One agent's readings are joined to it; the band's are not: its query groups every agent's
  // copies of the unit, and joined into each reading it was worked out again by each and looked
  // up for every line, which cost more than reading the lines of the agents outside the band.
  // The figures are looked up by candidate afterwards, so those agents' figures go unused.
  const AgentSelection selection =
      oneAgent ? AgentSelection{SqlPart{sql, p}, AgentSelection::Match::Code} : AgentSelection{};
  auto joined = [&](const QString& column, QVariantList& params) { return selection.join(column, {}, params); };

  // The measures do not depend on one another: they are read at once on the pooled connections,
  // each into what it alone owns. The receipts read a large unit in stretches of agents at once
  // themselves: they go first, on their own, with every pooled connection free for the stretches.
  QHash<QString, int> goodMonths;
  QSet<QString> badMonth;
  QHash<QString, int> cheques;
  QHash<QString, Money> balance, settledReceipts, settledJournals, received, dishonoured;
  // Unjoined, the band's journals of a few heads are read along the heads' index by day: left to
  // itself the server walks the unit's every journal in agent order to group without a table.
  const QString byHead = selection.isEmpty() ? QStringLiteral(" FORCE INDEX (ix_unit_journal_date)") : QString();
  auto journals = [&](Db& on, const QDate& from, const QDate& to, const QString& codes, const QString& amount) {
    QHash<QString, Money> out;
    QVariantList q;
    const QString j = joined("e.je_agent_code", q);
    q << r.unit << from << to;
    BulkReader s(on, "SELECT e.je_agent_code, " + amount + " FROM " + qualified(r.schema, "circ_journalentry") +
                               " e" + byHead + j + " WHERE e.unit_code = ? AND e.je_date BETWEEN ? AND ? AND e.je_cancel_flag = 0"
                               " AND e.je_journal_code IN (" + codes + ") GROUP BY e.je_agent_code",
                           q);
    enum Field { Agent, Amount };
    while (s.next()) out.insert(s.text(Agent), Money::fromVariant(s.value(Amount)));
    return out;
  };
  std::vector<DbRead> reads;
  // a. Monthly bills: every month billed above 0, and enough months. The lines are summed by
  // agent and month here: the server grouped them through a temporary table on disk.
  reads.push_back([&](Db& on) {
    QHash<QString, QHash<int, Money>> months;
    QVariantList q;
    const QString j = joined("b.bill_agent_code", q);
    q << r.unit << y.from << y.to;
    BulkReader s(on, "SELECT b.bill_agent_code, EXTRACT(YEAR_MONTH FROM b.bill_date), b.bill_debit_amount FROM " +
                         qualified(r.schema, kDaily.toLower() + "_billdetails") + " b" + j +
                         " WHERE b.unit_code = ? AND b.bill_ac_code = 'BILL' AND b.bill_date BETWEEN ? AND ?",
                     q, 4096);
    enum Field { Agent, Month, Amount };
    while (s.next()) months[s.text(Agent)][s.toInt(Month)] += Money::parseBytes(s.bytes(Amount));
    for (auto a = months.cbegin(); a != months.cend(); ++a) {
      int good = 0;
      for (const Money& m : *a) {
        if (m > Money())
          ++good;
        else
          badMonth.insert(a.key());
      }
      goodMonths.insert(a.key(), good);
    }
  });
  // b. Dishonoured cheques of the daily product, by distinct cheque number.
  reads.push_back([&](Db& on) {
    QVariantList q;
    const QString j = joined("e.je_agent_code", q);
    q << r.unit << kDaily << y.from << y.to;
    BulkReader s(on, "SELECT e.je_agent_code, COUNT(DISTINCT e.je_chq_no) FROM " +
                               qualified(d, "circ_journalentry") + " e" + byHead + j +
                               " WHERE e.unit_code = ? AND e.je_journal_code = 'JE00011' AND e.je_product_code = ?"
                               " AND e.je_cancel_flag = 0 AND e.je_date BETWEEN ? AND ? GROUP BY e.je_agent_code",
                           q);
    enum Field { Agent, Cheques };
    while (s.next()) cheques.insert(s.text(Agent), s.toInt(Cheques));
  });
  // c. Dues after the settlement month: the balance row less what was settled in the month.
  reads.push_back([&](Db& on) {
    QVariantList q;
    const QString j = joined("t.tb_agent_code", q);
    q << r.unit << y.balanceFrom << y.balanceTo;
    BulkReader s(on, "SELECT t.tb_agent_code, t.tb_agent_serialno, SUM(t.tb_debit_amount) - SUM(t.tb_credit_amount)"
                           " FROM " + qualified(d, "circ_trialbalance") + " t" + j +
                               " WHERE t.unit_code = ? AND t.tb_from_date = ? AND t.tb_to_date = ?"
                               " GROUP BY t.tb_agent_code, t.tb_agent_serialno",
                           q);
    enum Field { Agent, Serial, Balance };
    while (s.next()) balance.insert(s.text(Agent) + QChar(31) + s.text(Serial), Money::fromVariant(s.value(Balance)));
  });
  {
    ReceiptSumsRequest rq;
    rq.schema = r.schema;
    rq.units = {r.unit};
    rq.from = y.settleFrom;
    rq.to = y.settleTo;
    rq.by = {ReceiptKey::Agent};
    rq.security = SecurityReceipts::Both;
    rq.countFlaggedRows = true;
    rq.agents = selection;
    settledReceipts = AgentReceiptSums(db).sums(rq);
  }
  reads.push_back([&](Db& on) {
    settledJournals =
        journals(on, y.settleFrom, y.settleTo, "'JE00004', 'JE00040'", "SUM(e.je_debit_amt) - SUM(e.je_credit_amt)");
  });
  // The bonus amount: the year's sales receipts less its dishonoured cheques of any product.
  {
    ReceiptSumsRequest rq;
    rq.schema = r.schema;
    rq.units = {r.unit};
    rq.from = y.from;
    rq.to = y.to;
    rq.by = {ReceiptKey::Agent};
    rq.agents = selection;
    received = AgentReceiptSums(db).sums(rq);
  }
  reads.push_back([&](Db& on) { dishonoured = journals(on, y.from, y.to, "'JE00011'", "SUM(e.je_debit_amt)"); });
  runReadsAtOnce(db, reads);

  QList<OnamBonusRow> out;
  for (const Candidate& c : candidates) {
    if (badMonth.contains(c.code) || goodMonths.value(c.code) < kFewestMonths) continue;
    if (cheques.value(c.code) > kMostCheques) continue;
    const Money left = balance.value(c.code + QChar(31) + c.serial) -
                       (settledReceipts.value(c.code).rounded(2) - settledJournals.value(c.code).rounded(2));
    if (duesExclude(left, r.roundOff)) continue;
    const Money amount = (received.value(c.code) - dishonoured.value(c.code)).rounded(2);
    out << OnamBonusRow{c.code, c.name, amount, onePerCent(amount)};
  }
  return out;
}

}  // namespace circ
