#include "billing/core/BillRun.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <future>
#include <system_error>

#include "billing/core/BillPostings.h"
#include "billing/core/BillRates.h"
#include "common/core/ShownRecord.h"
#include "common/core/Audit.h"
#include "common/core/BulkInsert.h"
#include "common/core/Calendar.h"
#include "common/core/ClosedDates.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NumberSeries.h"
#include "common/core/ParallelReads.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

BillRequest BillRequest::fromContext(const WorkingContext& c) {
  BillRequest r;
  r.schema = c.FinDb;
  r.masterSchema = c.MasterDb;
  r.seriesSchema = c.FinDb2;
  r.unit = c.UnitCode;
  r.workingProduct = c.ProductCode;
  r.userId = c.UserId.toInt();
  r.defaultYear = c.FinDefault;
  r.firstDayOfWeek = QLocale::system().firstDayOfWeek();
  return r;
}

namespace {

const QVariant kNullDate = QVariant(QMetaType::fromType<QDate>());

QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : kNullDate; }

QString marks(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(", "); }

QVariantList listOf(const QStringList& l) {
  QVariantList v;
  for (const QString& s : l) v << s;
  return v;
}

QString key(const QString& a, const QString& b, const QString& c = {}) { return a + QChar(31) + b + QChar(31) + c; }

// The effect of one kind's sums on a security balance.
Money securityEffect(const QString& kind, Money debit, Money credit) {
  if (kind == BillKind::SecurityOpening || kind == BillKind::SecurityContribution) return debit - credit;
  if (kind == BillKind::SecurityReceipt || kind == BillKind::Interest) return credit;
  if (kind == BillKind::TransferToSecurity) return debit;
  if (kind == BillKind::TransferFromSecurity || kind == BillKind::SpecialDiscount) return -credit;
  return {};
}

const QStringList kSecurityKinds{BillKind::SecurityOpening, BillKind::SecurityContribution, BillKind::SecurityReceipt,
                                 BillKind::Interest,        BillKind::TransferToSecurity,   BillKind::TransferFromSecurity,
                                 BillKind::SpecialDiscount};

// Security balances of every agent of one product's table over a range, by agent code.
QHash<QString, Money> securityBalances(Db& db, const QString& table, const BillRequest& req, const BillRules& rules,
                                       const QString& product, const QString& agent, const QDate& from,
                                       const QDate& to) {
  QHash<QString, Money> out;
  QVariantList p{req.unit, product, dateOrNull(to)};
  QString where = "unit_code = ? AND product_code = ? AND bill_date <= ?";
  if (from.isValid()) {
    where += " AND bill_date >= ?";
    p << from;
  }
  if (!agent.isEmpty()) {
    where += " AND bill_agent_code = ?";
    p << agent.trimmed();
  } else if (BillPostings::namesDays(from, to)) {
    // A unit's period named day by day: the server reads the security kinds' index entries of
    // each day alone, not every line of the period (a large unit's month is hundreds of
    // thousands of lines, most of them not in memory once earlier months are there).
    QVariantList days;
    for (QDate d = from; d <= to; d = d.addDays(1)) days << d;
    where += " AND bill_date IN (" + marks(days.size()) + ")";
    p << days;
  }
  p << listOf(kSecurityKinds) << BillKind::TransferToSecurity << rules.transferToSecurityCode;
  BulkReader q(db, "SELECT bill_agent_code, bill_ac_code, SUM(bill_debit_amount), SUM(bill_credit_amount) FROM " +
                   table + " WHERE " + where + " AND bill_ac_code IN (" + marks(kSecurityKinds.size()) +
                   ") AND (bill_ac_code <> ? OR bill_rec_no = ?) GROUP BY bill_agent_code, bill_ac_code",
               p);
  while (q.next())
    out[q.value(0).toString()] +=
        securityEffect(q.value(1).toString(), Money::fromVariant(q.value(2)), Money::fromVariant(q.value(3)));
  return out;
}

QString nowText(const char* fmt) { return circ::now().toString(fmt); }

// A line's texts and amounts as the bytes the bulk writer sends, made on the thread that computes
// the bills: the writer's thread, which the server waits for, then only copies them. A NUL would
// cut the stored text short: it is dropped, as the writer drops it from a text.
QVariant textBytes(const QString& s) {
  QString t = s;
  return t.remove(QChar(0)).toUtf8();
}
QVariant decimalBytes(const Money& m) { return m.toVariant().toString().toLatin1(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Services

QDate PreviousProformaStart(Db& db, const BillRequest& req) {
  const QDate d = db.scalar("SELECT MAX(tb_from_date) FROM " + qualified(req.schema, "circ_proforma_trialbalance") +
                                " WHERE unit_code = ? AND tb_product_code = ? AND tb_from_date < ?",
                            {req.unit, req.workingProduct, req.from})
                      .toDate();
  return d.isValid() ? d : kProformaChainStart;
}

QDate PreviousPeriodStart(Db& db, const BillRequest& req) {
  return db
      .scalar("SELECT MAX(tb_from_date) FROM " + qualified(req.schema, "circ_trialbalance") +
                  " WHERE unit_code = ? AND tb_product_code = ? AND tb_from_date < ?",
              {req.unit, req.workingProduct, req.from})
      .toDate();
}

QDate previousPeriodStartFor(Db& db, const BillRequest& req) {
  if (req.billCycle == 1) return FirstDayOfMonth(req.previousEnd());
  if (req.billCycle == 0) return PreviousPeriodStart(db, req);
  return {};
}

Money BillOpeningBalance(Db& db, const BillRequest& req, const QString& product, const QDate& from, const QDate& to,
                         const QString& agentCode, const QString& serial) {
  const QString agent = agentCode.trimmed();
  if (from.isValid() && to.isValid()) {
    QSqlQuery q =
        product.isEmpty()
            ? db.query("SELECT SUM(tb_debit_amount), SUM(tb_credit_amount) FROM " +
                           qualified(req.schema, "circ_trialbalance") +
                           " WHERE unit_code = ? AND tb_agent_code = ? AND tb_agent_serialno = ? AND tb_from_date = ?"
                           " AND tb_to_date = ? GROUP BY tb_agent_code",
                       {req.unit, agent, serial, from, to})
            : db.query("SELECT tb_debit_amount, tb_credit_amount FROM " + qualified(req.schema, "circ_trialbalance") +
                           " WHERE unit_code = ? AND tb_product_code = ? AND tb_agent_code = ? AND tb_agent_serialno = ?"
                           " AND tb_from_date = ? AND tb_to_date = ? LIMIT 1",
                       {req.unit, product, agent, serial, from, to});
    if (q.next()) return Money::fromVariant(q.value(0)) - Money::fromVariant(q.value(1));
  }
  if (product.isEmpty()) return {};
  const BillRules rules;
  QSqlQuery q = db.query("SELECT SUM(je_debit_amt), SUM(je_credit_amt) FROM " +
                             qualified(req.schema, "circ_journalentry") +
                             " WHERE unit_code = ? AND je_product_code = ? AND je_agent_code = ? AND je_agent_serialno = ?"
                             " AND je_date BETWEEN ? AND ? AND je_journal_code IN (?, ?) AND je_cancel_flag = 0"
                             " GROUP BY je_agent_code, je_product_code",
                         {req.unit, product, agent, serial, req.from, req.to, rules.openingJournalCodes.value(0),
                          rules.openingJournalCodes.value(1)});
  if (q.next()) return Money::fromVariant(q.value(0)) - Money::fromVariant(q.value(1));
  return {};
}

namespace {
// One agent's balance of the security lines of `table`: every line the server matched to the
// code counts, whatever case or trailing blanks it stores the code in.
Money oneAgentsSecurity(Db& db, const QString& table, const BillRequest& req, const BillRules& rules,
                        const QString& product, const QString& agentCode, const QDate& from, const QDate& to) {
  if (agentCode.trimmed().isEmpty()) return {};
  Money out;
  for (const Money& m : securityBalances(db, table, req, rules, product, agentCode, from, to)) out += m;
  return out;
}
}  // namespace

Money XGetSecOpeningBalance(Db& db, const BillRequest& req, const BillRules& rules, const QString& product,
                            const QString& agentCode, const QDate& from, const QDate& to) {
  return oneAgentsSecurity(db, qualified(req.schema, rules.tableOf(product)), req, rules, product, agentCode, from, to);
}

Money XGetSecOpeningBalanceFromOldDB(Db& db, const BillRequest& req, const BillRules& rules, const QString& product,
                                     const QString& agentCode, const QDate& from, const QDate& to) {
  const QString older = Config::olderYearSchema();
  if (older.isEmpty() || !isSafeIdentifier(older)) return {};
  return oneAgentsSecurity(db, qualified(older, rules.tableOf(product)), req, rules, product, agentCode, from, to);
}

Money XGetSecOpeningBalanceForBRV(Db& db, const BillRequest& req, const QString& products, const QString& agentCode,
                                  const QDate& from, const QDate& to) {
  QStringList list;
  for (const QString& c : products.split(',', Qt::SkipEmptyParts)) list << c.trimmed();
  if (list.isEmpty()) list << QString();  // no product: no journal matches
  QVariantList p{dateOrNull(from), dateOrNull(to), agentCode.trimmed()};
  for (const QString& c : list) p << c;
  p << "JE00045" << "JE00046";
  QSqlQuery q = db.query("SELECT SUM(je_debit_amt), SUM(je_credit_amt) FROM " +
                             qualified(req.schema, "circ_journalentry") +
                             " WHERE je_date BETWEEN ? AND ? AND je_agent_code = ? AND je_product_code IN (" +
                             marks(list.size()) + ") AND je_journal_code IN (?, ?)",
                         p);
  if (q.next()) return Money::fromVariant(q.value(0)) - Money::fromVariant(q.value(1));
  return {};
}

void FinalizeBill(Db& db, const BillRequest& req, const BillRules& rules) {
  if (req.singleAgent()) return;
  for (const QString& product : req.products)
    ClosedDates(rules.closingType, req.unit, product, req.schema).close(db, req.userId, req.to, req.periodText, req.to);
}

void FinalizeBillSources(Db& db, const BillRequest& req, const BillRules& rules) {
  // All of them or none, run again as a whole when two runs of the period collide.
  Transaction::run(db, [&](Transaction& t) {
    for (const QString& product : req.products)
      for (const QString& type : rules.sourceClosings)
        ClosedDates(type, req.unit, product, req.schema).close(db, req.userId, req.to, {}, req.to);
    t.commit();
  });
}

// ---------------------------------------------------------------------------------------------
// The run

bool hasBillLines(Db& db, const BillRequest& req, const BillRules& rules, bool ofTheAgent, bool locked) {
  for (const QString& p : req.products) {
    QVariantList params{req.unit, req.from, req.to};
    QString sql = "SELECT 1 FROM " + qualified(req.schema, rules.tableOf(p)) +
                  " WHERE unit_code = ? AND bill_date BETWEEN ? AND ?";
    if (ofTheAgent && req.singleAgent()) {
      sql += " AND bill_agent_code = ?";
      params << req.agentCode.trimmed();
    }
    if (db.scalar(sql + " LIMIT 1" + (locked ? " LOCK IN SHARE MODE" : ""), params).isValid()) return true;
  }
  return false;
}

void countBillWrite(Db& db, const BillRequest& req) {
  QStringList codes;
  for (const QString& p : req.products)
    if (!codes.contains(p, Qt::CaseInsensitive)) codes << p;
  if (codes.isEmpty()) return;
  // One order for every writer, so that two writers never wait for each other's rows.
  std::sort(codes.begin(), codes.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  QVariantList p;
  for (const QString& c : codes) p << req.unit << c;
  db.exec("INSERT INTO " + qualified(req.schema, "bill_gate") + " (unit_code, product_code, writes) VALUES " +
              QStringList(codes.size(), QStringLiteral("(?, ?, 1)")).join(", ") +
              " ON DUPLICATE KEY UPDATE writes = writes + 1",
          p);
}

QString billWrites(Db& db, const BillRequest& req, bool locked) {
  if (req.products.isEmpty()) return {};
  QVariantList p{req.unit};
  p << listOf(req.products);
  QStringList out;
  for (const QVariantList& r :
       db.rows("SELECT product_code, writes FROM " + qualified(req.schema, "bill_gate") +
                   " WHERE unit_code = ? AND product_code IN (" + marks(req.products.size()) + ") ORDER BY product_code" +
                   (locked ? " LOCK IN SHARE MODE" : ""),
               p))
    out << r.value(0).toString().toUpper() + '=' + r.value(1).toString();
  return out.join(';');
}

namespace {
// Whether a ticked product's bill-line table holds a line of the unit in the period.
bool hasLinesInPeriod(Db& db, const BillRequest& req, const BillRules& rules) {
  return hasBillLines(db, req, rules, false, false);
}
}  // namespace

BillRun::BillRun(Db& db, BillRequest request, BillRules rules)
    : db_(db), req_(std::move(request)), rules_(std::move(rules)) {}

BillRefusal BillRun::check() {
  if (BillRefusal no = checkRequest()) return no;
  return checkRates();
}

BillRefusal BillRun::checkRequest() {
  if (req_.products.isEmpty()) return {kSelectProductsMessage};
  if (!req_.defaultYear) return {kYearClosedMessage};
  for (const QString& p : req_.products)
    if (!isSafeIdentifier(rules_.tableOf(p)) || !tableExists(db_, req_.schema, rules_.tableOf(p)))
      return {billTableMissingText(p, rules_.tableOf(p))};
  const QVariantList inProducts = listOf(req_.products);
  if (req_.singleAgent()) {
    req_.agentCode = req_.agentCode.trimmed();
    req_.agentSerial = req_.agentSerial.trimmed();
    // A code typed without the lookup: its account in the ticked products.
    QVariantList p{req_.unit, req_.agentCode};
    QString sql = "SELECT agent_serialno FROM " + qualified(req_.schema, "circ_agdetails") +
                  " WHERE unit_code = ? AND agent_code = ? AND agent_product_code IN (" + marks(req_.products.size()) + ")";
    p << inProducts;
    if (!req_.agentSerial.isEmpty()) {
      sql += " AND agent_serialno = ?";
      p << req_.agentSerial;
    }
    const QVariant serial = db_.scalar(sql + " ORDER BY agent_serialno LIMIT 1", p);
    if (!serial.isValid()) return {kNoRecordsMessage};
    req_.agentSerial = serial.toString();
  } else {
    const QVariant billed = db_.scalar(
        "SELECT 1 FROM " + qualified(req_.schema, "circ_finalize") +
            " WHERE unit_code = ? AND entry_type = ? AND entry_date BETWEEN ? AND ? AND product_code IN (" +
            marks(req_.products.size()) + ") LIMIT 1",
        QVariantList{req_.unit, rules_.closingType, req_.from, req_.to} + inProducts);
    if (rules_.billedByLines ? hasLinesInPeriod(db_, req_, rules_) : billed.isValid())
      return {kBillAlreadyGeneratedMessage};
  }
  // Nothing to bill: refused before the sources of the period are closed.
  {
    QVariantList p{req_.unit};
    p << inProducts;
    QString sql = "SELECT 1 FROM " + qualified(req_.schema, "circ_agdetails") + " d JOIN " +
                  qualified(req_.schema, "circ_agmaster") +
                  " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno WHERE d.unit_code = ?"
                  " AND d.agent_product_code IN (" + marks(req_.products.size()) + ")";
    if (rules_.stallAgentsOnly) sql += " AND m.agent_stall = 1";
    if (rules_.unfrozenAgentsOnly) sql += " AND d.agent_freeze = ''";
    if (req_.singleAgent()) {
      sql += " AND d.agent_code = ? AND d.agent_serialno = ?";
      p << req_.agentCode << req_.agentSerial;
    }
    if (!db_.scalar(sql + " LIMIT 1", p).isValid()) return {kNoRecordsMessage};
  }
  QStringList series{rules_.billSeries(req_.unit)};
  if (rules_.subNumbers)
    for (const QString& p : req_.products) series << rules_.subSeries(p, req_.unit);
  for (const QString& s : series)
    if (!db_.scalar("SELECT 1 FROM " + qualified(req_.schema, "numbersetup") + " WHERE no_id = ?", {s}).isValid())
      return {kNumberSetupMessage, true};
  return {};
}

BillRefusal BillRun::checkRates() {
  // Copies billed at a rate that is not set would be billed at nothing, returns credited at an
  // amount not set would be credited nothing.
  if (const std::optional<MissingRate> missing = missingBillRate(db_, req_, rules_)) return {missingRateText(*missing)};
  if (const QStringList unvalued = productsOfUnvaluedReturns(db_, req_, rules_); !unvalued.isEmpty())
    return {unvaluedReturnsText(unvalued)};
  return {};
}

void BillRun::finalizeSources() { FinalizeBillSources(db_, req_, rules_); }

namespace {

// Everything phase (a) reads, keyed by product, agent and serial as each source needs.
struct Inputs {
  std::vector<AgentRow> rows;
  RunConstants run;
  QDate prevStart, prevEnd;
  QHash<QString, QSet<QDate>> holidays;         // product
  QHash<QString, QSet<QDate>> billDates;        // product
  QHash<QString, QVector<int>> billed, free;    // product|agent
  QHash<QString, int> schemeCopies;             // product|agent
  QHash<QString, Money> opening;                // product|agent|serial
  QHash<QString, QVector<ReceiptRow>> receipts; // product|agent|serial
  QHash<QString, QVector<ReturnRow>> returns;   // product|agent
  QHash<QString, QVector<JournalRow>> journals; // product|agent|serial
  QHash<QString, QVector<int>> deliveries;      // product|agent
  // Security balances are read from bill lines the runs write themselves, under the agent
  // master's own code: they stay keyed by the code as stored.
  QHash<QString, Money> security;               // product|agent
  QHash<QString, Money> dues;                   // agent|serial
  QHash<QString, std::array<Collected, 7>> collected;  // agent|serial: r1 j1 r2 j2 r3 j3 r
  QString firstBillNo;

  // The readings under the codes as the lines store them, in each reading's order, until they
  // are put under the agent rows' own codes (underAgentCodes).
  std::vector<std::pair<QString, Money>> trialOpening;  // the previous trial balance's lines
  QHash<QString, Money> journalOpening;                 // the opening journals' sums
  std::vector<std::pair<QString, ReceiptRow>> receiptsRead;   // by receipt number
  std::vector<std::pair<QString, ReturnRow>> returnsRead;
  std::vector<std::pair<QString, JournalRow>> journalsRead;   // by date and entry code
  std::vector<std::pair<QString, int>> deliveriesRead;
};

// Ends the run, having written nothing, once its stop flag is set.
struct Halt {
  const std::atomic_bool* stop = nullptr;
  bool stopped() const { return stop && stop->load(); }
  void operator()() const {
    if (stopped()) throw BillRunError(QStringLiteral("The bill run was stopped; nothing was written.   "));
  }
};

// What every reading of phase (a) shares: the request's scope as SQL conditions and parameters.
struct ReadScope {
  const BillRequest& r;
  const BillRules& rules;
  QString schema;
  bool single = false;
  QVariantList inProducts;
  QString inMarks;
  int days = 0;
  QStringList schemeTypes;
  // A re-billed agent's earlier run journals are replaced, not billed again.
  QString notOwnRunJournals;
  QVariantList notOwnParams;
  // The bill bonus: dues over every product and the collections by bonus date.
  bool bonusWanted = false;
  QDate upper;
  QVariantList rangeParams;

  QString agentWhere(const QString& column, QVariantList& p) const {
    if (!single) return {};
    p << r.agentCode;
    return " AND " + column + " = ?";
  }
};

QString bonusBuckets(const QString& dateCol, const QString& amountCol) {
  QString cols;
  const char* tests[] = {">= ? AND %1 <= ?", "> ? AND %1 <= ?", "> ? AND %1 <= ?", ">= ? AND %1 <= ?"};
  for (const char* t : tests) {
    const QString cond = dateCol + " " + QString(t).arg(dateCol);
    cols += ", SUM(CASE WHEN " + cond + " THEN 1 ELSE 0 END), SUM(CASE WHEN " + cond + " THEN " + amountCol +
            " ELSE 0 END)";
  }
  return cols;
}

// The previous period, the run's constants and the copy types that earn scheme commission.
QStringList readRunConstants(Db& db, const BillRequest& r, const BillRules& rules, Inputs& in) {
  const QString schema = r.schema;
  in.prevEnd = r.previousEnd();
  in.prevStart = rules.proformaOpening ? PreviousProformaStart(db, r) : previousPeriodStartFor(db, r);
  in.run.from = r.from;
  in.run.to = r.to;
  in.run.workingProduct = r.workingProduct;
  in.run.interestOnSecurity = r.interestOnSecurity;
  in.run.firstDayOfWeek = r.firstDayOfWeek;
  in.run.sundayRate = Money::fromVariant(
      db.scalar("SELECT set_val FROM " + qualified(schema, "settings") + " WHERE set_key = 'SUNDAYDAILY'"));
  {
    QSqlQuery q = db.query("SELECT bonus_first_date, bonus_second_date, bonus_third_date FROM " +
                               qualified(schema, "circ_dlybonusdate") + " WHERE bonus_month = ? AND bonus_year = ?",
                           {r.from.month(), r.from.year()});
    while (q.next())
      for (int i = 0; i < 3; ++i) in.run.bonusDates[i] = q.value(i).toDate();
  }
  QStringList schemeTypes;
  {
    QSqlQuery q = db.query("SELECT copy_code FROM " + qualified(schema, "copytypemaster") +
                           " WHERE copy_scheme_code IS NOT NULL AND copy_scheme_code <> '' ORDER BY copy_code");
    while (q.next()) schemeTypes << q.value(0).toString();
  }
  in.run.hasSchemeCopyTypes = !schemeTypes.isEmpty();
  if (rules.returnsByEntryDate) {
    QSqlQuery q = db.query("SELECT product_ret_amt, product_sal_ret_amt, product_old_ret_amt, product_old_sal_ret_amt,"
                           " product_rate_date, product_spl_disc FROM " + qualified(schema, "productmaster") +
                               " WHERE product_code = ?",
                           {rules.ratesProduct});
    if (q.next()) {
      in.run.currentReturnRates = {Money::fromVariant(q.value(0)), Money::fromVariant(q.value(1))};
      in.run.oldReturnRates = {Money::fromVariant(q.value(2)), Money::fromVariant(q.value(3))};
      in.run.rateDate = q.value(4).toDate();
      in.run.specialDiscountPerCopy = Money::fromVariant(q.value(5));
    }
  }
  return schemeTypes;
}

ReadScope readScopeOf(const BillRequest& r, const BillRules& rules, const Inputs& in, QStringList schemeTypes) {
  ReadScope s{r, rules};
  s.schema = r.schema;
  s.single = r.singleAgent();
  s.inProducts = listOf(r.products);
  s.inMarks = marks(r.products.size());
  s.days = int(r.from.daysTo(r.to)) + 1;
  s.schemeTypes = std::move(schemeTypes);
  if (s.single && rules.ownsRunJournals) {
    s.notOwnRunJournals = " AND NOT (je_sub_billno <> '' AND je_agent_code = ? AND je_product_code IN (" + s.inMarks +
                          ") AND je_date BETWEEN ? AND ?)";
    s.notOwnParams << r.agentCode << s.inProducts << r.from << r.to;
  }
  s.bonusWanted = rules.billBonus && std::any_of(r.products.begin(), r.products.end(),
                                                 [&](const QString& p) { return rules.isDaily(p); });
  s.upper = r.to;
  if (s.bonusWanted) {
    const auto& d = in.run.bonusDates;
    for (const QDate& b : d)
      if (b.isValid() && b > s.upper) s.upper = b;
    // Ranges: [from, d1], (d1, d2], (d2, d3], and the whole period.
    const QVariantList ranges{r.from, dateOrNull(d[0]), dateOrNull(d[0]), dateOrNull(d[1]),
                              dateOrNull(d[1]), dateOrNull(d[2]), r.from, r.to};
    for (int i = 0; i < 8; i += 2) s.rangeParams << ranges[i] << ranges[i + 1] << ranges[i] << ranges[i + 1];
  }
  return s;
}

// The agent rows.
void readAgentRows(Db& db, const ReadScope& s, Inputs& in) {
  const BillRequest& r = s.r;
  const BillRules& rules = s.rules;
  QVariantList p{r.unit};
  p << s.inProducts;
  QString where = "d.unit_code = ? AND d.agent_product_code IN (" + s.inMarks + ")";
  if (rules.stallAgentsOnly) where += " AND m.agent_stall = 1";
  if (rules.unfrozenAgentsOnly) where += " AND d.agent_freeze = ''";
  if (s.single) {
    where += " AND d.agent_code = ? AND d.agent_serialno = ?";
    p << r.agentCode << r.agentSerial;
  }
  p << s.inProducts;
  BulkReader q(db,
      "SELECT d.agent_code, d.agent_serialno, d.agent_product_code, d.agent_use_flag, d.agent_margin_copies,"
      " d.agent_p_disable, d.agent_disabled, d.agent_comm, d.agent_comm_per, d.agent_sal_agent, d.agent_bill_bonus,"
      " d.agent_sec_contr, d.agent_sec_contr_per, p.product_amend, p.product_rate, p.product_weekday,"
      " p.product_bill_bonus, p.product_security, p.product_sch_commission, p.product_ret_amt, p.product_sal_ret_amt"
      " FROM " + qualified(s.schema, "circ_agdetails") + " d JOIN " + qualified(s.schema, "circ_agmaster") +
          " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno JOIN " +
          qualified(s.schema, "productmaster") + " p ON p.product_code = d.agent_product_code WHERE " + where +
          " ORDER BY d.agent_code, FIELD(d.agent_product_code, " + s.inMarks + ")",
      p);
  while (q.next()) {
    AgentRow a;
    a.agentCode = q.value(0).toString();
    a.serial = q.value(1).toString();
    a.product = q.value(2).toString();
    a.useFlag = q.value(3).toInt();
    a.marginCopies = q.value(4).toInt();
    a.productDisabled = q.value(5).isNull() ? 1 : q.value(5).toInt();
    a.disabled = q.value(6).toInt();
    a.comm = Money::fromVariant(q.value(7));
    a.commPercent = q.value(8).toInt() == 1;
    a.salaried = q.value(9).toInt() == 1;
    a.billBonusOff = q.value(10).toInt();
    a.secContr = Money::fromVariant(q.value(11));
    a.secContrPercent = q.value(12).toInt() == 1;
    a.productAmend = q.value(13).isNull() ? 1 : q.value(13).toInt();
    a.rate = Money::fromVariant(q.value(14));
    a.weekday = q.value(15).toInt();
    a.productBillBonus = q.value(16).toInt() == 1;
    a.productSecurity = q.value(17).toInt() == 1;
    a.schemeCommission = Money::fromVariant(q.value(18));
    a.returnRates = {Money::fromVariant(q.value(19)), Money::fromVariant(q.value(20))};
    if (rules.commissionAlwaysPercent) a.commPercent = true;
    if (!rules.accountTerms) {
      a.productDisabled = a.productAmend = a.weekday = 0;
      a.salaried = false;
    }
    in.rows.push_back(a);
  }
}

// Their opening balances, journals and deliveries.
void readBalancesAndJournals(Db& db, const ReadScope& s, Inputs& in) {
  const BillRequest& r = s.r;
  const BillRules& rules = s.rules;
  const QString& schema = s.schema;
  const QString& inMarks = s.inMarks;
  // Opening balances: the trial balance of the previous period, else the opening journals. The
  // proforma chain reads its own trial balance, and at its start the circulation one whatever
  // that period's end.
  if (in.prevStart.isValid()) {
    const bool atChainStart = rules.proformaOpening && in.prevStart == kProformaChainStart;
    QVariantList p{r.unit};
    p << s.inProducts << in.prevStart;
    if (!atChainStart) p << in.prevEnd;
    const QString a = s.agentWhere("tb_agent_code", p);
    const QString table =
        rules.proformaOpening && !atChainStart ? "circ_proforma_trialbalance" : "circ_trialbalance";
    BulkReader q(db, "SELECT tb_product_code, tb_agent_code, tb_agent_serialno, tb_debit_amount, tb_credit_amount"
                  " FROM " + qualified(schema, table) + " WHERE unit_code = ? AND tb_product_code IN (" +
                      inMarks + ") AND tb_from_date = ?" + (atChainStart ? "" : " AND tb_to_date = ?") + a,
                  p);
    while (q.next())
      in.trialOpening.emplace_back(key(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()),
                                   Money::fromVariant(q.value(3)) - Money::fromVariant(q.value(4)));
  }
  if (!rules.openingJournalCodes.isEmpty()) {
    QVariantList p{r.unit};
    p << s.inProducts << r.from << r.to << listOf(rules.openingJournalCodes);
    const QString a = s.agentWhere("je_agent_code", p);
    BulkReader q(db, "SELECT je_product_code, je_agent_code, je_agent_serialno, SUM(je_debit_amt), SUM(je_credit_amt)"
                  " FROM " + qualified(schema, "circ_journalentry") + " WHERE unit_code = ? AND je_product_code IN (" +
                      inMarks + ") AND je_date BETWEEN ? AND ? AND je_journal_code IN (" +
                      marks(rules.openingJournalCodes.size()) + ") AND je_cancel_flag = 0" + a +
                      " GROUP BY je_product_code, je_agent_code, je_agent_serialno",
                  p);
    while (q.next())
      in.journalOpening[key(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())] +=
          Money::fromVariant(q.value(3)) - Money::fromVariant(q.value(4));
  }
  {
    QVariantList p{r.unit};
    p << s.inProducts << r.from << r.to << listOf(rules.excludedJournalCodes);
    const QString a = s.agentWhere("je_agent_code", p);
    p << s.notOwnParams;
    BulkReader q(db,
        "SELECT je_product_code, je_agent_code, je_agent_serialno, je_journal_code, je_voucher_no, je_date, je_debit_amt,"
        " je_credit_amt, je_aff_sec FROM " + qualified(schema, "circ_journalentry") +
            " WHERE unit_code = ? AND je_product_code IN (" + inMarks +
            ") AND je_date BETWEEN ? AND ? AND je_cancel_flag = 0 AND je_journal_code NOT IN (" +
            marks(rules.excludedJournalCodes.size()) + ")" + a + s.notOwnRunJournals + " ORDER BY je_date, je_code",
        p);
    while (q.next())
      in.journalsRead.emplace_back(
          key(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()),
          JournalRow{q.value(3).toString(), q.value(4).toString(), q.value(5).toDate(), Money::fromVariant(q.value(6)),
           Money::fromVariant(q.value(7)), q.value(8).toInt()});
  }
  if (rules.transferIncentive) {
    QVariantList p{r.unit};
    p << s.inProducts;
    const QString a = s.agentWhere("t.etrans_dist_agent_code", p);
    BulkReader q(db, "SELECT y.yq_pdt_code, t.etrans_dist_agent_code, t.etrans_copies FROM " +
                      qualified(schema, "circ_yqtrans") + " t JOIN " + qualified(schema, "circ_yq") +
                      " y ON y.yq_slno = t.etrans_yq_slno WHERE y.unit_code = ? AND y.yq_pdt_code IN (" +
                      inMarks + ")" + a,
                  p);
    while (q.next())
      in.deliveriesRead.emplace_back(key(q.value(0).toString(), q.value(1).toString()), q.value(2).toInt());
  }
}

// The print holidays and the listed bill dates.
void readBillDays(Db& db, const ReadScope& s, Inputs& in) {
  const BillRequest& r = s.r;
  const BillRules& rules = s.rules;
  for (const QString& product : r.products) {
    const QString holidaysOf = rules.workingProductHolidays ? r.workingProduct : product;
    if (rules.skipPrintHolidays)
      in.holidays[product] = HolidayCalendar::load(db, r.from, r.to, r.unit, holidaysOf, s.schema).holidays();
    if (rules.listedBillDates) {
      BulkReader q(db, "SELECT bill_date FROM " + qualified(s.schema, "circ_monthlybilldate") +
                        " WHERE product_code = ? AND bill_date BETWEEN ? AND ?",
                    {product, r.from, r.to});
      while (q.next()) in.billDates[product].insert(q.value(0).toDate());
    }
  }
}

// Copies of a product's agents on every day of the period, their billed copy types summed (the
// billable free copies also apart), keyed product|agent.
struct CopiesPart {
  QHash<QString, QVector<int>> billed, free;
};

// A product's copy spans in force over the period, with only the columns the bill needs: each
// span adds its copies over its days into its agent's days (a line's spans never overlap: that is
// the line's copies of each day, summed over the agent's lines). They are read in one statement,
// so under one view of the table: a posting from another workstation closes a line's span and
// opens the next in one transaction, and readings of the two at different moments would bill the
// line's later days twice, or not at all. Codes are compared as bytes, as the copy types' texts
// are, and a text is made once for each agent.
void readCopySpans(Db& db, const ReadScope& s, const QString& product, CopiesPart& out) {
  const BillRequest& r = s.r;
  const BillRules& rules = s.rules;
  const int days = s.days;
  const CopiesScope scope{s.schema, r.unit, product, true, s.single ? r.agentCode : QString()};
  const SqlPart spans = copySpansInForceSql(
      scope, "agent_code, copy_type, DATEDIFF(from_day, ?), DATEDIFF(to_day, ?), copies", {r.from, r.from}, r.from,
      r.to);
  std::vector<QByteArray> billedTypes;
  for (const QString& t : rules.billedCopyTypes(product)) billedTypes.push_back(t.toUtf8());
  const bool daily = rules.isDaily(product);
  const QByteArray freeType = rules.billableFreeType.toUtf8();
  struct Agent {
    QString code;
    QVector<int> billed, free;
  };
  std::vector<Agent> agents;
  QHash<QByteArray, size_t> slotOf;
  BulkReader q(db, spans.sql, spans.params);
  while (q.next()) {
    const QByteArrayView type = q.bytes(1);
    if (std::none_of(billedTypes.begin(), billedTypes.end(), [&](const QByteArray& t) { return type == t; })) continue;
    const QByteArray agent = q.bytes(0).toByteArray();
    auto slot = slotOf.constFind(agent);
    if (slot == slotOf.constEnd()) {
      slot = slotOf.insert(agent, agents.size());
      agents.push_back({QString::fromUtf8(agent), QVector<int>(days, 0), {}});
    }
    Agent& a = agents[*slot];
    const bool free = daily && type == freeType;
    if (free && a.free.isEmpty()) a.free = QVector<int>(days, 0);
    const qint64 first = std::max<qint64>(q.integer(2), 0), last = std::min<qint64>(q.integer(3) - 1, days - 1);
    const int copies = q.toInt(4);
    for (qint64 i = first; i <= last; ++i) {
      a.billed[i] += copies;
      if (free) a.free[i] += copies;
    }
  }
  for (Agent& a : agents) {
    const QString k = key(product, a.code);
    out.billed.insert(k, std::move(a.billed));
    if (!a.free.isEmpty()) out.free.insert(k, std::move(a.free));
  }
}

// The products' copies summed into the inputs.
void addCopies(const std::vector<CopiesPart>& parts, Inputs& in) {
  auto add = [](const QHash<QString, QVector<int>>& from, QHash<QString, QVector<int>>& into) {
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
      QVector<int>& sum = into[it.key()];
      if (sum.isEmpty()) {
        sum = it.value();
        continue;
      }
      for (qsizetype i = 0; i < sum.size() && i < it.value().size(); ++i) sum[i] += it.value()[i];
    }
  };
  for (const CopiesPart& p : parts) {
    add(p.billed, in.billed);
    add(p.free, in.free);
  }
}

// The key each reading's key is moved under: the agent row's own, whose parts the server takes
// for the same (without regard to case or trailing blanks). A key that is a row's own stays.
class RowKeys {
 public:
  void add(const QString& own) {
    own_.insert(own);
    byCode_.insert(folded(own), own);
  }
  QString of(const QString& k) const { return own_.contains(k) ? k : byCode_.value(folded(k), k); }
  bool owns(const QString& k) const { return own_.contains(k); }

 private:
  static QString folded(const QString& k) {
    QStringList parts = k.split(QChar(31));
    for (QString& p : parts) p = codeKey(p);
    return parts.join(QChar(31));
  }
  QSet<QString> own_;
  QHash<QString, QString> byCode_;
};

// Figures read under an agent's code or serial written otherwise (another case, a trailing
// blank) are that agent's, as the server matches codes: they are put under the agent rows' own
// keys, vectors in their reading's order and sums added. The previous trial balance's opening
// of an agent row still beats its opening journals, its first line the others.
void underAgentCodes(Inputs& in) {
  RowKeys productAgent, productAgentSerial, agentSerial;
  for (const AgentRow& a : in.rows) {
    productAgent.add(key(a.product, a.agentCode));
    productAgentSerial.add(key(a.product, a.agentCode, a.serial));
    agentSerial.add(key(a.agentCode, a.serial));
  }
  const auto move = [](const RowKeys& keys, auto& byKey, const auto& add) {
    QList<std::pair<QString, QString>> moves;  // from, to
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
      if (keys.owns(it.key())) continue;
      if (const QString to = keys.of(it.key()); to != it.key()) moves.append({it.key(), to});
    }
    for (const auto& [from, to] : moves) add(byKey[to], byKey.take(from));
  };
  const auto addDays = [](QVector<int>& sum, const QVector<int>& more) {
    if (sum.isEmpty()) sum = more;
    else
      for (qsizetype i = 0; i < sum.size() && i < more.size(); ++i) sum[i] += more[i];
  };
  const auto addMoney = [](Money& sum, Money more) { sum += more; };
  move(productAgent, in.billed, addDays);
  move(productAgent, in.free, addDays);
  move(productAgent, in.schemeCopies, [](int& sum, int more) { sum += more; });
  move(agentSerial, in.dues, addMoney);
  move(agentSerial, in.collected, [](std::array<Collected, 7>& sum, const std::array<Collected, 7>& more) {
    for (size_t i = 0; i < sum.size(); ++i) {
      sum[i].found = sum[i].found || more[i].found;
      sum[i].sum += more[i].sum;
    }
  });
  const auto spread = [](const RowKeys& keys, auto& read, auto& byKey) {
    for (auto& [k, row] : read) byKey[keys.of(k)].push_back(std::move(row));
    read = {};
  };
  spread(productAgentSerial, in.receiptsRead, in.receipts);
  spread(productAgentSerial, in.journalsRead, in.journals);
  spread(productAgent, in.returnsRead, in.returns);
  spread(productAgent, in.deliveriesRead, in.deliveries);
  for (const auto& [k, m] : in.trialOpening)
    if (const QString to = productAgentSerial.of(k); !in.opening.contains(to)) in.opening.insert(to, m);
  in.trialOpening = {};
  QHash<QString, Money> journalOpening;
  for (auto it = in.journalOpening.cbegin(); it != in.journalOpening.cend(); ++it)
    journalOpening[productAgentSerial.of(it.key())] += it.value();
  in.journalOpening = {};
  for (auto it = journalOpening.cbegin(); it != journalOpening.cend(); ++it)
    if (!in.opening.contains(it.key())) in.opening.insert(it.key(), it.value());
}

// The copies of the scheme's copy types on the period's last day, from the copy spans in force
// that day with the columns this needs.
void readSchemeCopies(Db& db, const ReadScope& s, Inputs& in) {
  const BillRequest& r = s.r;
  std::vector<QByteArray> types;
  for (const QString& t : s.schemeTypes) types.push_back(t.toUtf8());
  for (const QString& product : r.products) {
    const CopiesScope unflagged{s.schema, r.unit, product, false, s.single ? r.agentCode : QString()};
    const SqlPart spans = copySpansInForceSql(unflagged, "agent_code, copy_type, copies", {}, r.to, r.to);
    BulkReader q(db, spans.sql, spans.params);
    while (q.next()) {
      const QByteArrayView type = q.bytes(1);
      if (std::any_of(types.begin(), types.end(), [&](const QByteArray& t) { return type == t; }))
        in.schemeCopies[key(product, q.text(0))] += q.toInt(2);
    }
  }
}

// The security balances brought forward.
void readSecurityBalances(Db& db, const ReadScope& s, Inputs& in) {
  const BillRequest& r = s.r;
  const BillRules& rules = s.rules;
  for (const QString& product : r.products) {
    if (!rules.securityOpeningProducts.contains(product, Qt::CaseInsensitive)) continue;
    const QHash<QString, Money> b = securityBalances(db, qualified(s.schema, rules.tableOf(product)), r, rules, product,
                                                     s.single ? r.agentCode : QString(), in.prevStart, in.prevEnd);
    for (auto it = b.begin(); it != b.end(); ++it) in.security[key(product, it.key())] = it.value();
  }
}

// Receipts and returns of the period.
void readReceiptsAndReturns(Db& db, const ReadScope& s, Inputs& in) {
  const BillRequest& r = s.r;
  const QString& schema = s.schema;
  const QString& inMarks = s.inMarks;
  {
    QVariantList p{r.unit};
    p << s.inProducts << r.from << r.to;
    const QString a = s.agentWhere("rec_agent_code", p);
    BulkReader q(db, "SELECT rec_product_code, rec_agent_code, rec_agent_serialno, rec_no, x_rec_no, rec_date,"
                            " rec_total, rec_chq_no, rec_sales_security FROM " + qualified(schema, "circ_receipt") +
                                " WHERE unit_code = ? AND rec_product_code IN (" + inMarks +
                                ") AND rec_date BETWEEN ? AND ? AND rec_cancel_flag = 0" + a + " ORDER BY x_rec_no",
                            p);
    while (q.next())
      in.receiptsRead.emplace_back(
          key(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()),
          ReceiptRow{q.value(3).toString(), q.value(4).toString(), q.value(7).toString(), q.value(5).toDate(),
           Money::fromVariant(q.value(6)), q.value(8).toInt()});
  }
  {
    QVariantList p{r.unit};
    p << s.inProducts << r.from << r.to;
    const QString a = s.agentWhere("return_agent_code", p);
    BulkReader q(db, "SELECT return_product_code, return_agent_code, return_copies, return_sale_copy, return_margin,"
                  " return_entry_date"
                  " FROM " + qualified(schema, "circ_return") + " WHERE unit_code = ? AND return_product_code IN (" +
                      inMarks + ") AND return_date BETWEEN ? AND ? AND return_cancel_flag = 0" + a,
                  p);
    while (q.next())
      in.returnsRead.emplace_back(
          key(q.value(0).toString(), q.value(1).toString()),
          ReturnRow{q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(), q.value(5).toDate()});
  }
}

// The bill bonus's dues.
void readBonusDues(Db& db, const ReadScope& s, Inputs& in) {
  const BillRequest& r = s.r;
  const QString& schema = s.schema;
  if (in.prevStart.isValid()) {
    QVariantList p{r.unit, in.prevStart, in.prevEnd};
    const QString a = s.agentWhere("tb_agent_code", p);
    BulkReader q(db, "SELECT tb_agent_code, tb_agent_serialno, SUM(tb_debit_amount), SUM(tb_credit_amount) FROM " +
                      qualified(schema, "circ_trialbalance") +
                      " WHERE unit_code = ? AND tb_from_date = ? AND tb_to_date = ?" + a +
                      " GROUP BY tb_agent_code, tb_agent_serialno",
                  p);
    while (q.next())
      in.dues[key(q.value(0).toString(), q.value(1).toString())] =
          Money::fromVariant(q.value(2)) - Money::fromVariant(q.value(3));
  }
  {
    QVariantList p{r.unit, s.rules.dishonouredCode, r.from, r.to};
    const QString a = s.agentWhere("je_agent_code", p);
    BulkReader q(db, "SELECT je_agent_code, je_agent_serialno, SUM(je_debit_amt) FROM " +
                      qualified(schema, "circ_journalentry") +
                      " WHERE unit_code = ? AND je_journal_code = ? AND je_cancel_flag = 0"
                      " AND je_date BETWEEN ? AND ?" + a + " GROUP BY je_agent_code, je_agent_serialno",
                  p);
    while (q.next()) in.dues[key(q.value(0).toString(), q.value(1).toString())] += Money::fromVariant(q.value(2));
  }
}

// The receipts' collections by bonus date.
void readReceiptCollections(Db& db, const ReadScope& s, Inputs& in) {
  const BillRequest& r = s.r;
  QVariantList p = s.rangeParams;
  p << r.unit << r.from << s.upper;
  const QString a = s.agentWhere("rec_agent_code", p);
  BulkReader q(db, "SELECT rec_agent_code, rec_agent_serialno" + bonusBuckets("rec_date", "rec_total") + " FROM " +
                    qualified(s.schema, "circ_receipt") +
                    " WHERE unit_code = ? AND rec_sales_security = 0 AND rec_cancel_flag = 0"
                    " AND rec_date BETWEEN ? AND ?" + a + " GROUP BY rec_agent_code, rec_agent_serialno",
                p);
  while (q.next()) {
    auto& c = in.collected[key(q.value(0).toString(), q.value(1).toString())];
    const int slot[] = {0, 2, 4, 6};
    for (int i = 0; i < 4; ++i) c[slot[i]] = {q.value(2 + 2 * i).toInt() > 0, Money::fromVariant(q.value(3 + 2 * i))};
  }
}

// The journals' collections by bonus date, joined to the receipts' afterwards.
void readJournalCollections(Db& db, const ReadScope& s, QHash<QString, std::array<Collected, 7>>& journalCollected) {
  const BillRequest& r = s.r;
  QVariantList p = s.rangeParams;
  p << r.unit << r.from << s.upper;
  const QString a = s.agentWhere("je_agent_code", p);
  p << s.notOwnParams;
  BulkReader q(db, "SELECT je_agent_code, je_agent_serialno" + bonusBuckets("je_date", "je_credit_amt") + " FROM " +
                    qualified(s.schema, "circ_journalentry") +
                    " WHERE unit_code = ? AND je_cancel_flag = 0 AND je_date BETWEEN ? AND ?" + a +
                    s.notOwnRunJournals + " GROUP BY je_agent_code, je_agent_serialno",
                p);
  while (q.next()) {
    auto& c = journalCollected[key(q.value(0).toString(), q.value(1).toString())];
    const int slot[] = {1, 3, 5};
    for (int i = 0; i < 3; ++i) c[slot[i]] = {q.value(2 + 2 * i).toInt() > 0, Money::fromVariant(q.value(3 + 2 * i))};
  }
}

// ---- (a) inputs
Inputs readInputs(Db& db, const BillRequest& r, const BillRules& rules) {
  Inputs in;
  QStringList schemeTypes = readRunConstants(db, r, rules, in);
  const ReadScope s = readScopeOf(r, rules, in, std::move(schemeTypes));
  // The readings below do not depend on one another: a unit's run reads them at once, each over
  // a connection of its own, and waits for the longest of them. Each fills only its own members.
  QHash<QString, std::array<Collected, 7>> journalCollected;
  std::vector<DbRead> reads;
  // Longest first: the pool takes them in this order, and a run waits for the connection that
  // reads longest (at 20,000 agents the copies, the receipts' bonus collections, the scheme copies
  // and the agent rows take most).
  std::vector<CopiesPart> copies(size_t(r.products.size()));
  for (qsizetype p = 0; p < r.products.size(); ++p)
    reads.push_back([&, p](Db& d) { readCopySpans(d, s, r.products[p], copies[size_t(p)]); });
  if (s.bonusWanted) reads.push_back([&](Db& d) { readReceiptCollections(d, s, in); });
  if (rules.schemeCommission && !s.schemeTypes.isEmpty())
    reads.push_back([&](Db& d) { readSchemeCopies(d, s, in); });
  reads.push_back([&](Db& d) { readAgentRows(d, s, in); });
  reads.push_back([&](Db& d) { readBalancesAndJournals(d, s, in); });
  reads.push_back([&](Db& d) { readReceiptsAndReturns(d, s, in); });
  if (s.bonusWanted) {
    reads.push_back([&](Db& d) { readBonusDues(d, s, in); });
    reads.push_back([&](Db& d) { readJournalCollections(d, s, journalCollected); });
  }
  if (rules.securityLines) reads.push_back([&](Db& d) { readSecurityBalances(d, s, in); });
  reads.push_back([&](Db& d) { readBillDays(d, s, in); });
  // One agent's readings are small: they go one after another on the run's own connection.
  if (s.single)
    for (const DbRead& read : reads) read(db);
  else
    runReadsAtOnce(db, reads);
  addCopies(copies, in);
  for (auto it = journalCollected.cbegin(); it != journalCollected.cend(); ++it) {
    auto& c = in.collected[it.key()];
    for (int slot : {1, 3, 5}) c[slot] = it.value()[slot];
  }
  underAgentCodes(in);
  return in;
}

// Copies the run would bill at a rate its own reading found not set: cleared by another
// workstation after the check. The run stores nothing of the period then.
struct UnsetRate {
  MissingRate missing;
};

// A sale line of copies at a rate the run's reading found not set, taken as the check takes it:
// the Sunday rate for the daily product's Sunday lines, else the product's own, set only above
// nothing.
std::optional<MissingRate> unsetRateOf(const BillRules& rules, const RunConstants& run, const AgentRow& a, bool daily,
                                       const BillRunLine& l) {
  if (l.copies <= 0 || l.kind != BillKind::Sale) return std::nullopt;
  const bool atSundayRate = daily && l.pdtCode == rules.sundayMark;
  if ((atSundayRate ? run.sundayRate : a.rate) > Money()) return std::nullopt;
  return MissingRate{a.product, QString(), l.date, atSundayRate};
}

struct RowOut {
  int agentIndex;
  RowBill bill;
};

int agentCountOf(const std::vector<AgentRow>& rows) {
  QSet<QString> codes;
  for (const AgentRow& a : rows) codes.insert(a.agentCode);
  return int(codes.size());
}

// ---- (b) computation: each agent row's bill, in run order, a stretch of rows at a time. The
// stretches are computed one after another, so what runs through the whole run (the line serial,
// the agent's index and bill number, the credits an agent's run journals raised in an earlier
// product) carries on from one to the next. `predicted` is the first bill number the run expects
// to take, for the progress caption.
class BillComputer {
 public:
  BillComputer(const BillRules& rules, const Inputs& in, bool single, QString predicted, int agentCount,
               const BillProgress& progress, const Halt& halt)
      : rules_(rules), in_(in), single_(single), predicted_(std::move(predicted)), agentCount_(agentCount),
        progress_(progress), halt_(halt) {}

  // The bills of the agent rows from `from` up to `upTo`.
  std::vector<RowOut> bills(size_t from, size_t upTo) {
    std::vector<RowOut> computed;
    computed.reserve(upTo - from);
    for (size_t i = from; i < upTo; ++i) computed.push_back(bill(in_.rows[i]));
    return computed;
  }

 private:
  RowOut bill(const AgentRow& a) {
    if (agentIndex_ < 0 || a.agentCode != lastAgent_) {
      ++agentIndex_;
      lastAgent_ = a.agentCode;
      if (agentIndex_ > 0) predicted_ = nextCodeOf(predicted_);
      if (progress_ && (agentIndex_ % 50 == 0 || agentIndex_ + 1 == agentCount_)) {
        progress_(agentIndex_ + 1, agentCount_,
                  QStringLiteral(" Generating %1          [%2/%3] - %4 - [%5]")
                      .arg(rules_.captionWord)
                      .arg(agentIndex_ + 1)
                      .arg(agentCount_)
                      .arg(single_ ? QString() : predicted_, a.agentCode));
        halt_();
      }
    }
    RowInputs ri;
    const QString pa = key(a.product, a.agentCode);
    const QString pas = key(a.product, a.agentCode, a.serial);
    const QString as = key(a.agentCode, a.serial);
    ri.billedCopies = in_.billed.value(pa);
    ri.billableFreeCopies = in_.free.value(pa);
    ri.holidays = in_.holidays.value(a.product);
    ri.billDates = in_.billDates.value(a.product);
    ri.opening = in_.opening.value(pas);
    ri.receipts = in_.receipts.value(pas);
    ri.returns = in_.returns.value(pa);
    ri.journals = in_.journals.value(pas);
    ri.schemeCopies = a.useFlag == 0 ? in_.schemeCopies.value(pa) : 0;
    ri.deliveryLines = in_.deliveries.value(pa);
    ri.securityBalance = in_.security.value(pa);
    ri.bonusDues = in_.dues.value(as);
    const auto c = in_.collected.value(as);
    ri.r1 = c[0], ri.j1 = c[1], ri.r2 = c[2], ri.j2 = c[3], ri.r3 = c[4], ri.j3 = c[5], ri.wholePeriodReceipts = c[6];
    RowOut o{agentIndex_, billAgentRow(rules_, in_.run, a, ri, counter_, runCredits_.value(as))};
    for (const RunJournal& j : o.bill.journals)
      if (!j.bonus) runCredits_[as] += j.credit;
    return o;
  }

  const BillRules& rules_;
  const Inputs& in_;
  const bool single_;
  QString predicted_;
  const int agentCount_;
  const BillProgress& progress_;
  const Halt& halt_;
  int counter_ = 0;
  int agentIndex_ = -1;
  QString lastAgent_;
  QHash<QString, Money> runCredits_;  // agent|serial
};

// The numbers the bills are written under; the run journals' numbers are taken once their
// count is known, after the lines (numberJournals).
struct BillNumbers {
  QStringList billNos;
  QHash<QString, QString> earlierSub;  // product: a re-billed agent's sub number
  QHash<QString, QStringList> subs;    // product
};

// Inside the run's transaction: one agent's earlier bills of the period are deleted and their
// number kept; a unit's run is refused when the period is billed. Then the numbers are taken as
// blocks under their series' row locks.
BillNumbers takeNumbers(Db& db, const BillRequest& r, const BillRules& rules, const Inputs& in, int agentCount,
                        const QString& billSeries) {
  const QString& schema = r.schema;
  BillNumbers n;
  if (r.singleAgent()) {
    QString billNo;
    for (const QString& product : r.products) {
      QSqlQuery q = db.query("SELECT bill_no, bill_sub_no FROM " + qualified(schema, rules.tableOf(product)) +
                                 " WHERE unit_code = ? AND bill_agent_code = ? AND bill_date BETWEEN ? AND ?"
                                 " ORDER BY bill_slno LIMIT 1",
                             {r.unit, r.agentCode, r.from, r.to});
      if (q.next()) {
        if (billNo.isEmpty()) billNo = q.value(0).toString();
        n.earlierSub[product] = q.value(1).toString();
      }
      db.exec("DELETE FROM " + qualified(schema, rules.tableOf(product)) +
                  " WHERE unit_code = ? AND bill_agent_code = ? AND bill_date BETWEEN ? AND ?",
              {r.unit, r.agentCode, r.from, r.to});
      if (rules.ownsRunJournals) {
        // The journals of the bill itself, which no window showed.
        const UnshownWrites runJournals(db);
        db.exec("DELETE FROM " + qualified(schema, "circ_journalentry") +
                    " WHERE unit_code = ? AND je_product_code = ? AND je_agent_code = ? AND je_sub_billno <> ''"
                    " AND je_date BETWEEN ? AND ?",
                {r.unit, product, r.agentCode, r.from, r.to});
      }
    }
    n.billNos << (billNo.isEmpty() && rules.singleAgentNewNumber ? takeCodeBlock(db, r.seriesSchema, billSeries, 1)
                                                                 : QStringList{billNo});
  } else {
    // The bill series row is locked first: a second run of the unit waits here, then sees the closing.
    n.billNos = takeCodeBlock(db, r.seriesSchema, billSeries, agentCount);
    const QVariant billed = db.scalar(
        "SELECT 1 FROM " + qualified(schema, "circ_finalize") +
            " WHERE unit_code = ? AND entry_type = ? AND entry_date BETWEEN ? AND ? AND product_code IN (" +
            marks(r.products.size()) + ") LIMIT 1",
        QVariantList{r.unit, rules.closingType, r.from, r.to} + listOf(r.products));
    if (rules.billedByLines ? hasLinesInPeriod(db, r, rules) : billed.isValid())
      throw BillRunError(kBillAlreadyGeneratedMessage);
  }
  // Sub numbers, a block per product: one for each agent row of the product.
  QHash<QString, int> subsNeeded;
  if (rules.subNumbers)
    for (const AgentRow& a : in.rows)
      if (!n.earlierSub.contains(a.product)) ++subsNeeded[a.product];
  for (const QString& p : r.products)
    if (subsNeeded.value(p) > 0)
      n.subs[p] = takeCodeBlock(db, r.seriesSchema, rules.subSeries(p, r.unit), subsNeeded.value(p));
  return n;
}

// The run journals' rows hold their product third and their number second.
constexpr qsizetype kJournalNoColumn = 1, kJournalProductColumn = 2;

// Inside the run's transaction, once every line is written: the run journals' numbers, a block
// per product, given in run order.
void numberJournals(Db& db, const BillRequest& r, const BillRules& rules, QList<QVariantList>& journals) {
  QHash<QString, int> needed;
  for (const QVariantList& j : journals) ++needed[j[kJournalProductColumn].toString()];
  for (const QString& p : r.products) {
    if (needed.value(p) == 0) continue;
    const QStringList codes = takeCodeBlock(db, r.seriesSchema, rules.journalSeries(p, r.unit), needed.value(p));
    int used = 0;
    for (QVariantList& j : journals)
      if (j[kJournalProductColumn].toString() == p) j[kJournalNoColumn] = codes.value(used++);
  }
}

// Inside the run's transaction: the bills computed a stretch of agent rows at a time, their lines
// written stretch by stretch and the run journals last. `waitedMs` is the time the run waited
// for its stretches to be computed.
void writeBills(Db& db, const BillRequest& r, const BillRules& rules, const Inputs& in, BillComputer& computer,
                const BillNumbers& n, int rowsPerStatement, const Halt& halt, BillRunResult& result,
                qint64& waitedMs) {
  const bool single = r.singleAgent();
  // bill_comm_amt and bill_bf_copies are always 0, the columns' default: the server fills them,
  // and the rows travel lighter.
  static const QStringList lineColumns{
      "unit_code",       "product_code",       "bill_no",          "bill_sub_no",   "bill_date",
      "bill_agent_code", "bill_ac_code",       "bill_copies",      "bill_ratepercopy",
      "bill_debit_amount", "bill_credit_amount", "bill_slno",      "bill_type",     "bill_rec_no",
      "bill_chq_DD",     "bill_chq_date",      "bill_sales_security", "bill_use_flag", "bill_x_rec_no",
      "bill_pdt_code",   "bill_margin",        "bill_sale_copy",   "bill_sal_copy"};
  static const QStringList journalColumns{
      "unit_code",     "je_code",     "je_product_code", "je_date",      "je_agent_code", "je_agent_serialno",
      "je_journal_code", "je_voucher_no", "je_debit_amt", "je_credit_amt", "je_narration", "je_aff_sec",
      "je_type",       "je_bill_no",  "je_sub_billno",   "je_bonus_per", "je_use_flag",  "created_by",
      "created_date",  "created_time"};
  // The rows of the bills of the agent rows from `from` up to `upTo`, computed here and numbered
  // in run order.
  struct Rows {
    QHash<QString, QList<QVariantList>> lines;  // product
    std::vector<std::pair<QString, BulkRows>> ready;  // each product's lines, made ready to write
    QList<QVariantList> journals;
    int lineCount = 0;
  };
  QHash<QString, int> subUsed;
  const QVariant unit = textBytes(r.unit);
  const QString createdTime = nowText("HH:mm:ss");
  const QDate createdDate = circ::now().date();
  auto rowsOf = [&](size_t from, size_t upTo) {
    Rows out;
    const std::vector<RowOut> computed = computer.bills(from, upTo);
    for (size_t i = from; i < upTo; ++i) {
      const AgentRow& a = in.rows[i];
      const RowOut& o = computed[i - from];
      const QString billNo = n.billNos.value(single ? 0 : o.agentIndex);
      const QString sub = !rules.subNumbers                 ? QString()
                          : n.earlierSub.contains(a.product) ? n.earlierSub.value(a.product)
                                                             : n.subs[a.product].value(subUsed[a.product]++);
      QList<QVariantList>& lines = out.lines[a.product];
      // What every line of the agent row shares is made once and shared by its lines.
      const QVariant product = textBytes(a.product), billNoBytes = textBytes(storedText(billNo)),
                     subBytes = textBytes(storedText(sub)), agent = textBytes(a.agentCode);
      const bool daily = rules.isDaily(a.product);
      std::optional<MissingRate> unset;  // a line of the row billed at a rate not set
      for (const BillRunLine& l : o.bill.lines) {
        if (!unset) unset = unsetRateOf(rules, in.run, a, daily, l);
        lines.push_back({unit, product, billNoBytes, subBytes, l.date, agent, textBytes(l.kind), l.copies,
                         decimalBytes(l.rate), decimalBytes(l.debit), decimalBytes(l.credit), l.slno, l.type,
                         textBytes(storedText(l.recNo)), textBytes(storedText(l.chequeNo)), l.chequeDate,
                         l.salesSecurity, a.useFlag, textBytes(storedText(l.xRecNo)), textBytes(l.pdtCode),
                         l.withMargin ? a.marginCopies : 0, l.saleCopies, l.salaryCopies});
      }
      if (unset) throw UnsetRate{*unset};
      // The journal's number is given once the run's journals are counted.
      for (const RunJournal& j : o.bill.journals)
        out.journals.push_back({r.unit, QString(), a.product, r.to,
                                a.agentCode, a.serial, j.code, j.voucher, 0, j.credit.toVariant(), "NA", j.affSec, 8,
                                storedText(billNo), storedText(sub),
                                j.bonusPercent.toVariant(), j.bonus ? 0 : a.useFlag, r.userId, createdDate, createdTime});
      out.lineCount += int(o.bill.lines.size());
    }
    // Checked here too: the server would wait for it otherwise.
    for (const QString& p : r.products) {
      const auto lines = out.lines.constFind(p);
      if (lines == out.lines.cend() || lines->isEmpty()) continue;
      out.ready.emplace_back(p, BulkRows(qualified(r.schema, rules.tableOf(p)), lineColumns, *lines, rowsPerStatement));
    }
    return out;
  };
  auto write = [&](const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
    insertRows(db, qualified(r.schema, table), columns, rows, rowsPerStatement);
  };
  // A stretch of agent rows is computed and made into rows on a second thread while the server
  // stores the stretch before; every product's lines keep their run order. Only two stretches are
  // held at a time, whatever the size of the unit. The first stretch is small, so that the server
  // starts soon; every stretch costs a statement and a check of its rows, so the others are
  // large. The journals go last, all at once. `next` is declared after what it reads, so a
  // stretch still being made when a write fails ends before that is freed.
  // A written stretch's rows are freed by the thread that makes the next but one, before it makes
  // it: its hundreds of thousands of values freed here would keep the server waiting for the next
  // statement.
  constexpr size_t kFirstStretch = 250, kAgentRowsPerStretch = 1000;
  const size_t rowCount = in.rows.size();
  QList<QVariantList> journals;
  Rows written;
  std::future<Rows> next;
  auto startStretch = [&](size_t from) {
    const size_t upTo = std::min(rowCount, from + (from == 0 ? kFirstStretch : kAgentRowsPerStretch));
    auto make = [&rowsOf, from, upTo, done = std::move(written)]() mutable {
      done = Rows();
      return rowsOf(from, upTo);
    };
    written = Rows();
    try {
      next = std::async(rowCount > kFirstStretch ? std::launch::async : std::launch::deferred, std::move(make));
    } catch (const std::system_error&) {  // no thread to be had: made when it is wanted
      next = std::async(std::launch::deferred, std::move(make));
    }
    return upTo;
  };
  size_t made = startStretch(0);
  QElapsedTimer waited;
  for (;;) {
    waited.start();
    Rows stretch = next.get();
    waitedMs += waited.elapsed();
    const bool last = made >= rowCount;
    if (!last) made = startStretch(made);
    // In the order of the products, as made.
    for (const auto& ready : stretch.ready) {
      insertRows(db, ready.second);
      halt();
    }
    result.lines += stretch.lineCount;
    result.journals += int(stretch.journals.size());
    journals << stretch.journals;
    written = std::move(stretch);
    if (last) break;
  }
  numberJournals(db, r, rules, journals);
  halt();
  // The last stretch is freed while the journals go.
  std::future<void> freed;
  try {
    freed = std::async(std::launch::async, [done = std::move(written)]() mutable { done = Rows(); });
  } catch (const std::system_error&) {
  }
  write("circ_journalentry", journalColumns, journals);
}

// What the check names for the rates the run read: of the first ticked product billed at a rate
// not set, the earliest such day over all its agents. Only a refused run computes its bills
// again for this; `met` is the line that refused it.
MissingRate firstUnsetRate(const BillRules& rules, const BillRequest& r, const Inputs& in, const Halt& halt,
                           const MissingRate& met) {
  const BillProgress none;
  BillComputer again(rules, in, r.singleAgent(), QString(), agentCountOf(in.rows), none, halt);
  QHash<QString, MissingRate> first;  // product, as the request ticks it
  constexpr size_t kRowsAtOnce = 1000;
  for (size_t from = 0; from < in.rows.size(); from += kRowsAtOnce) {
    const size_t upTo = std::min(in.rows.size(), from + kRowsAtOnce);
    const std::vector<RowOut> bills = again.bills(from, upTo);
    for (size_t i = from; i < upTo; ++i) {
      const AgentRow& a = in.rows[i];
      const bool daily = rules.isDaily(a.product);
      const auto ticked = std::find_if(r.products.begin(), r.products.end(), [&](const QString& p) {
        return p.compare(a.product, Qt::CaseInsensitive) == 0;
      });
      if (ticked == r.products.end()) continue;
      for (const BillRunLine& l : bills[i - from].bill.lines)
        if (const std::optional<MissingRate> m = unsetRateOf(rules, in.run, a, daily, l)) {
          const auto known = first.constFind(*ticked);
          if (known == first.cend() || m->day < known->day) first.insert(*ticked, *m);
        }
    }
  }
  for (const QString& p : r.products)
    if (first.contains(p)) return first.value(p);
  return met;
}

}  // namespace

BillRunResult BillRun::run(const BillProgress& progress, const std::atomic_bool* stop) {
  const Halt halt{stop};
  BillRunResult result;
  QElapsedTimer timer;
  timer.start();
  const BillRequest& r = req_;

  const Inputs in = readInputs(db_, r, rules_);
  if (in.rows.empty()) throw BillRunError(kNoRecordsMessage);
  // Return amounts cleared after the check: the returns the run read would be credited nothing.
  {
    QSet<QString> unvalued;
    for (const AgentRow& a : in.rows)
      for (const ReturnRow& rt : in.returns.value(key(a.product, a.agentCode)))
        if (returnValuedAtNothing(rules_, in.run, a.returnRates, rt)) unvalued.insert(a.product.toUpper());
    QStringList names;
    for (const QString& p : r.products)
      if (unvalued.contains(p.toUpper())) {
        const QString name = db_.scalar("SELECT product_name FROM " + qualified(r.schema, "productmaster") +
                                            " WHERE product_code = ?", {p}).toString();
        names << (name.isEmpty() ? p : name);
      }
    if (!names.isEmpty()) throw BillRunError(unvaluedReturnsText(names));
  }
  halt();
  // The bill numbers the run expects to take, for the progress caption.
  const QString billSeries = rules_.billSeries(r.unit);
  const QString predicted = db_.scalar("SELECT no_value FROM " + qualified(r.schema, "numbersetup") +
                                       " WHERE no_id = ?", {billSeries}).toString().trimmed();
  result.readMs = timer.restart();
  halt();

  const int agentCount = agentCountOf(in.rows);
  BillComputer computer(rules_, in, r.singleAgent(), predicted, agentCount, progress, halt);

  // ---- (c) one transaction, the bills computed while it writes
  std::optional<MissingRate> unsetRate;
  {
    Transaction t(db_);
    try {
      // First: a posting of the period under way is waited for, and the postings after it see
      // that the bill changed.
      countBillWrite(db_, r);
      const BillNumbers numbers = takeNumbers(db_, r, rules_, in, agentCount, billSeries);
      halt();
      writeBills(db_, r, rules_, in, computer, numbers, rowsPerStatement_, halt, result, result.computeMs);
      FinalizeBill(db_, r, rules_);
      halt();
      t.commit();
      result.agents = agentCount;
      result.rows = int(in.rows.size());
      result.firstBillNo = numbers.billNos.value(0);
      result.lastBillNo = numbers.billNos.value(numbers.billNos.size() - 1);
    } catch (const NumberSeriesMissing&) {
      throw BillRunError(kNumberSetupMessage);
    } catch (const UnsetRate& unset) {
      unsetRate = unset.missing;
    }
  }
  if (unsetRate) {
    // Rolled back, its locks let go, before the refusal is worded.
    MissingRate m = firstUnsetRate(rules_, r, in, halt, *unsetRate);
    m.productName = db_.scalar("SELECT product_name FROM " + qualified(r.schema, "productmaster") +
                                   " WHERE product_code = ?", {m.product}).toString();
    if (m.productName.isEmpty()) m.productName = m.product;
    throw BillRunError(missingRateText(m));
  }
  result.writeMs = timer.elapsed() - result.computeMs;
  if (progress) progress(agentCount, agentCount, QString());
  return result;
}

// ---------------------------------------------------------------------------------------------
// Bill deletion

BillDeletion::BillDeletion(Db& db, BillRequest request, BillRules rules)
    : db_(db), req_(std::move(request)), rules_(std::move(rules)) {
  req_.agentCode = req_.agentCode.trimmed();
  req_.agentSerial = req_.agentSerial.trimmed();
}

bool BillDeletion::permitted(const QString& userId) { return Config::permits("bill_deletion", {"1"}, userId); }

BillRefusal BillDeletion::check() const {
  if (req_.products.isEmpty()) return {kSelectProductsMessage};
  if (!req_.defaultYear) return {kYearClosedMessage};
  for (const QString& p : req_.products)
    if (!isSafeIdentifier(rules_.tableOf(p)) || !tableExists(db_, req_.schema, rules_.tableOf(p)))
      return {billTableMissingText(p, rules_.tableOf(p))};
  return {};
}

BillDeletionResult BillDeletion::run(const BillProgress& progress) {
  // Refused here too: the deletion writes, whatever checked it before.
  if (!req_.defaultYear) throw BillRunError(kYearClosedMessage);
  BillDeletionResult result;
  const BillRequest& r = req_;
  // Only the ticked products' tables are touched: a product left out keeps its bills.
  QString agents = "SELECT DISTINCT d.agent_code FROM " + qualified(r.schema, "circ_agdetails") + " d JOIN " +
                   qualified(r.schema, "circ_agmaster") +
                   " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
                   " WHERE d.unit_code = ? AND d.agent_product_code IN (" + marks(r.products.size()) + ")";
  QVariantList agentParams{r.unit};
  agentParams << listOf(r.products);
  if (rules_.stallAgentsOnly) agents += " AND m.agent_stall = 1";
  // A code typed without the lookup still limits the deletion to that agent.
  if (!r.agentCode.isEmpty()) {
    agents += " AND d.agent_code = ?";
    agentParams << r.agentCode;
  }
  if (!r.agentSerial.isEmpty()) {
    agents += " AND d.agent_serialno = ?";
    agentParams << r.agentSerial;
  }
  Transaction t(db_);
  countBillWrite(db_, r);
  // Read as the journals' statements read it, locking: the current list, held until the
  // deletion is stored. An agent added meanwhile would otherwise lose its journals and keep its lines.
  QStringList codes;
  for (const QVariantList& row : db_.rows(agents + " ORDER BY d.agent_code LOCK IN SHARE MODE", agentParams))
    codes << row.value(0).toString();
  constexpr qsizetype kCodesPerStatement = 400;
  const int agentCount = int(codes.size());
  for (const QString& product : r.products) {
    // The lines go by the agents' codes and the period's days: joined to the agent list, the
    // server read every line of each agent, of every month the table holds, locked it, and
    // deleted in a second pass. Through the index of agent and day the lines are still locked by
    // agent, so another workstation billing an agent outside the list is not kept waiting; up to
    // 999 codes a statement the server keeps the list as ranges of that index (more it joins again).
    for (qsizetype from = 0; from < codes.size(); from += kCodesPerStatement) {
      const QStringList part = codes.mid(from, kCodesPerStatement);
      QVariantList p{r.unit};
      p << listOf(part) << r.from << r.to;
      result.lines += db_.exec("DELETE b FROM " + qualified(r.schema, rules_.tableOf(product)) +
                                   " b FORCE INDEX (ix_agent_date) WHERE b.unit_code = ? AND b.bill_agent_code IN (" +
                                   marks(part.size()) + ") AND b.bill_date BETWEEN ? AND ?",
                               p);
      // One statement deletes a list of agents at once: the caption follows each list, naming its
      // last agent (and the product, where several are deleted in turn).
      if (progress) {
        const int done = int(from + part.size());
        QString caption =
            QStringLiteral(" Deleting Bill          [%1/%2] - [%3]").arg(done).arg(agentCount).arg(part.last());
        if (rules_.deletionCaptionNamesProduct) caption += QStringLiteral(" - [%1]").arg(product);
        progress(done, agentCount, caption);
      }
    }
    QVariantList j = agentParams;
    j << r.unit << product << r.from << r.to;
    // The journals of the bills themselves, which no window showed.
    const UnshownWrites runJournals(db_);
    result.journals += db_.exec("DELETE j FROM " + qualified(r.schema, "circ_journalentry") + " j JOIN (" + agents +
                                    ") a ON a.agent_code = j.je_agent_code WHERE j.unit_code = ? AND j.je_product_code = ?"
                                    " AND j.je_sub_billno <> '' AND j.je_date BETWEEN ? AND ?",
                                j);
  }
  t.commit();
  if (progress) progress(agentCount, agentCount, QString());
  return result;
}

}  // namespace circ
