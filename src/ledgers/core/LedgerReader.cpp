#include "ledgers/core/LedgerReader.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "common/core/TextIndex.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

namespace {
constexpr int kProgressEvery = 250;
// Agents whose lines one query reads: few queries for a unit, and a build that stops at the row
// guard does not read the whole unit's month.
constexpr int kAgentsPerQuery = 1000;
// The whole bills read a few blocks at once and hold each block's lines until built: smaller
// blocks keep that to a few megabytes.
constexpr std::size_t kBillAgentsPerQuery = 250;

// The lines of all ticked products in one stream. UNION ALL: two equal lines are two amounts of
// the statement, never one.
// `blockAgents`: the lines of those agents, in no order (the reader sorts each agent's lines).
QString linesSql(const LedgerRequest& r, QVariantList& params, const QString& firstAgent = {},
                 const QString& lastAgent = {}, const QStringList& blockAgents = {}) {
  QStringList selects;
  for (const QString& p : r.products) {
    QString s = QStringLiteral(
                    "SELECT b.bill_agent_code, b.bill_type, b.bill_ac_code, ") +
                (r.proforma ? "b.bill_no" : "b.bill_sub_no") +
                QStringLiteral(", b.bill_rec_no,"
                    " b.bill_x_rec_no, b.bill_chq_DD, b.bill_date, b.bill_debit_amount, b.bill_credit_amount,"
                    " b.bill_ratepercopy, b.bill_copies, b.bill_bf_copies, b.bill_sal_copy, b.bill_slno,"
                    " pm.product_name AS pname, pm.product_rate, b.bill_pdt_code, b.bill_no FROM ") +
                qualified(r.schema, p.toLower() + (r.proforma ? "_proforma" : "_billdetails")) + " b JOIN " +
                qualified(r.schema, "productmaster") +
                " pm ON pm.product_code = b.bill_pdt_code WHERE b.unit_code = ? AND b.bill_date BETWEEN ? AND ?";
    params << r.unit << r.from << r.to;
    if (!r.agent.isEmpty()) {
      s += " AND b.bill_agent_code = ?";
      params << r.agent;
    }
    if (!blockAgents.isEmpty()) {
      s += " AND b.bill_agent_code IN (" + QStringList(blockAgents.size(), QStringLiteral("?")).join(',') + ")";
      for (const QString& a : blockAgents) params << a;
    } else if (!firstAgent.isEmpty()) {
      s += " AND b.bill_agent_code BETWEEN ? AND ?";
      params << firstAgent << lastAgent;
    }
    if (!r.fromAgent.isEmpty()) {
      s += r.linesAfterAgent ? " AND b.bill_agent_code > ?" : " AND b.bill_agent_code >= ?";
      params << r.fromAgent;
    }
    selects << s;
  }
  const QString lines = selects.join(" UNION ALL ");
  if (!blockAgents.isEmpty()) return lines;
  return lines + " ORDER BY bill_agent_code, bill_type, pname, bill_date, bill_ac_code, bill_slno";
}

// Statement order within one agent's lines: sort class, product name, date, kind, serial number,
// the texts compared as the server's text columns compare them.
void sortStatement(std::vector<BillLine>& lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const BillLine& a, const BillLine& b) {
    if (a.type != b.type) return a.type < b.type;
    if (const int c = compareCodeText(a.pname, b.pname)) return c < 0;
    if (a.date != b.date) return a.date < b.date;
    if (const int c = compareCodeText(a.acCode, b.acCode)) return c < 0;
    return a.slno < b.slno;
  });
}

Money money(const QVariant& v) { return v.isNull() ? Money() : Money::fromVariant(v); }

// Amounts are decimal columns, which arrive as text.
Money amount(const BulkReader& q, int column) { return q.isNull(column) ? Money() : Money::parseBytes(q.bytes(column)); }

// A reading's texts made once each: a month's lines repeat their agent, account, product and
// bill numbers, and each line's texts then share those strings rather than allocating their own.
class LineTexts {
 public:
  const QString& operator()(const BulkReader& q, int column) {
    const QByteArrayView v = q.bytes(column);
    if (v.isEmpty()) return empty_;
    const quint32 id = index_.id(std::string_view(v.data(), size_t(v.size())));
    if (id == texts_.size()) texts_.push_back(QString::fromUtf8(v));
    return texts_[id];
  }

 private:
  TextIndex index_;
  std::vector<QString> texts_;
  const QString empty_ = QStringLiteral("");
};

BillLine billLine(const BulkReader& q, LineTexts& t) {
  BillLine l;
  l.agentCode = t(q, 0);
  l.type = q.toInt(1);
  l.acCode = t(q, 2);
  l.subNo = t(q, 3);
  l.recNo = t(q, 4);
  l.xRecNo = t(q, 5);
  l.chqDD = t(q, 6);
  l.date = q.date(7);
  l.debit = amount(q, 8);
  l.credit = amount(q, 9);
  l.ratePerCopy = amount(q, 10);
  l.copies = q.toInt(11);
  l.bfCopies = q.toInt(12);
  l.salCopy = q.toInt(13);
  l.slno = q.toInt(14);
  l.pname = t(q, 15);
  l.productRate = amount(q, 16);
  l.pdtCode = t(q, 17);
  l.billNo = t(q, 18);
  return l;
}

// The agents of the periodicals bills, in the order of their bills.
QString periodicalsAgentsSql(const LedgerRequest& r, QVariantList& params) {
  const bool byCode = !r.fromAgent.isEmpty() || r.agentBoxFilled;
  QString sql = "SELECT DISTINCT d.agent_code, d.agent_serialno, m.agent_name, m.agent_location, d.agent_comm,"
                " d.agent_sec_contr" +
                QString(!byCode && !r.allAgents ? ", dp.drop_priority" : "") + " FROM " +
                qualified(r.schema, "circ_agdetails") + " d JOIN " + qualified(r.schema, "circ_agmaster") +
                " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code";
  params << r.unit << r.product;
  const QString billable = QStringLiteral(" AND d.agent_bill = 1 AND d.agent_use_flag = 0 AND d.agent_disabled = 0");
  if (byCode || r.allAgents) {
    sql += " WHERE d.unit_code = ? AND d.agent_product_code = ?";
    if (byCode) {
      sql += " AND d.agent_code >= ?";
      params << r.fromAgent;
    }
    if (!r.allAgents) sql += billable;
    return sql + " ORDER BY d.agent_code";
  }
  sql += " JOIN " + qualified(r.schema, "circ_droppingpoint") +
         " dp ON dp.drop_code = d.agent_drop_code AND dp.unit_code = d.unit_code"
         " WHERE d.unit_code = ? AND d.agent_product_code = ?" + billable;
  if (!r.route.isEmpty() || r.routeBoxFilled) {
    sql += " AND d.agent_vehicle_code = ?";
    params << r.route;
  }
  return sql + " ORDER BY dp.drop_priority, d.agent_code";
}

// The daily group's agents with, per agent, whether it has a sale line of a ticked product in
// the period (each product's agents with a sale read once as a set, not searched agent by agent). An agent code in the box: that agent (billable, with a dropping point of the unit,
// for an ordinary user); a user with the flag: every agent of the unit and product by code;
// otherwise the billable agents with a dropping point of the unit, of the route when given, in
// delivery order.
QString dailyGroupAgentsSql(const LedgerRequest& r, QVariantList& params) {
  QStringList sales;
  QVariantList saleParams;
  for (const QString& p : r.products) {
    sales << "d.agent_code IN (SELECT s.bill_agent_code FROM " + qualified(r.schema, p.toLower() + "_billdetails") +
                 " s WHERE s.unit_code = ? AND s.bill_type = 1 AND s.bill_date BETWEEN ? AND ?)";
    saleParams << r.unit << r.from << r.to;
  }
  const bool oneAgent = !r.agentText.isEmpty();
  const bool dropOrder = !r.allAgents && !oneAgent;
  const bool dropJoin = !(r.allAgents && !oneAgent);
  QString sql = "SELECT DISTINCT d.agent_code, d.agent_serialno, m.agent_name, m.agent_location, d.agent_comm,"
                " d.agent_sec_contr, " +
                (sales.isEmpty() ? QStringLiteral("0") : sales.join(" OR ")) + " AS has_sale" +
                QString(dropOrder ? ", dp.drop_priority" : "") + " FROM " + qualified(r.schema, "circ_agdetails") +
                " d JOIN " + qualified(r.schema, "circ_agmaster") +
                " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code";
  params << saleParams;
  if (dropJoin)
    sql += " JOIN " + qualified(r.schema, "circ_droppingpoint") +
           " dp ON dp.drop_code = d.agent_drop_code AND dp.unit_code = d.unit_code";
  sql += " WHERE d.unit_code = ? AND d.agent_product_code = ?";
  params << r.unit << r.product;
  if (!r.allAgents) sql += " AND d.agent_bill = 1 AND d.agent_use_flag = 0 AND d.agent_disabled = 0";
  if (oneAgent) {
    sql += " AND d.agent_code = ?";
    params << r.agentText.trimmed();
  } else if (!r.allAgents && (!r.route.isEmpty() || r.routeBoxFilled)) {
    sql += " AND d.agent_vehicle_code = ?";
    params << r.route;
  }
  return sql + (dropOrder ? " ORDER BY dp.drop_priority, d.agent_code" : " ORDER BY d.agent_code");
}

// Periods of at most this many days are bound day by day (below the server's limit of values it
// looks up in the index one by one).
constexpr qint64 kDaysBoundOneByOne = 150;

// The contribution billed in the period per agent: the first "SC" line of the daily's table. The
// days of a billing period are bound one by one: the index of unit, day and kind then yields the
// contribution lines alone, where the server reads a range of days as every line of the unit.
QHash<QString, Money> securityBilled(Db& db, const LedgerRequest& r) {
  QHash<QString, Money> out;
  QVariantList params{r.unit};
  QString days = QStringLiteral("bill_date BETWEEN ? AND ?");
  const qint64 count = r.from.isValid() && r.to.isValid() ? r.from.daysTo(r.to) + 1 : 0;
  if (count > 0 && count <= kDaysBoundOneByOne) {
    for (QDate day = r.from; day <= r.to; day = day.addDays(1)) params << day;
    days = "bill_date IN (" + QStringList(int(count), QStringLiteral("?")).join(',') + ")";
  } else {
    params << r.from << r.to;
  }
  BulkReader q(db,
               "SELECT bill_agent_code, bill_debit_amount FROM (SELECT bill_agent_code, bill_debit_amount,"
               " ROW_NUMBER() OVER (PARTITION BY bill_agent_code ORDER BY bill_date, bill_slno) AS n FROM " +
                   qualified(r.schema, "zav_billdetails") + " WHERE unit_code = ? AND " + days +
                   " AND bill_ac_code = 'SC') sc WHERE n = 1",
               params);
  while (q.next()) out.insert(q.text(0), q.isNull(1) ? Money() : Money::parse(q.text(1)));
  return out;
}

bool billed(const std::vector<BillLine>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const BillLine& l) { return l.type >= 1 && l.type <= 3; });
}

// Whole bills, agent by agent in the list's order: the lines of a block of agents in one read.
LedgerOutcome readPeriodicals(Db& db, const LedgerRequest& r, LedgerBuilder& builder) {
  LedgerOutcome out;
  std::vector<LedgerAgent> agents;
  bool listed = false;
  // The daily group's contributions are read on a second connection while the agents are listed.
  QHash<QString, Money> sc;
  std::vector<DbRead> lists{[&](Db& on) {
    QVariantList agentParams;
    QSqlQuery aq = on.query(r.dailyGroup ? dailyGroupAgentsSql(r, agentParams) : periodicalsAgentsSql(r, agentParams),
                            agentParams);
    QSet<QString> seen;
    while (aq.next()) {
      listed = true;
      const QString code = aq.value(0).toString();
      if (seen.contains(code)) continue;
      seen.insert(code);
      // An agent without a sale line of the period gets no bill.
      if (r.dailyGroup && !aq.value(6).toBool()) continue;
      agents.push_back({code, aq.value(2).toString(), aq.value(3).toString(), money(aq.value(4)), money(aq.value(5))});
    }
  }};
  if (r.dailyGroup && !r.products.isEmpty()) lists.push_back([&](Db& on) { sc = securityBilled(on, r); });
  runReadsAtOnce(db, lists);
  if (!listed) {
    out.noAgents = true;
    return out;
  }
  if (r.products.isEmpty()) {
    out.noProducts = true;
    if (!agents.empty()) out.lastAgent = agents.front().code;
    return out;
  }
  if (agents.empty()) return out;
  out.lastAgent = agents.back().code;
  out.lastAgentName = agents.back().name;
  if (r.dailyGroup)
    for (LedgerAgent& a : agents) a.securityBilled = sc.value(a.code);
  // The blocks of agents are read a few at once on the pooled connections while the blocks read
  // before are built here: the server's reading and the building overlap.
  using Lines = QHash<QString, std::vector<BillLine>>;
  const std::size_t blocks = (agents.size() + kBillAgentsPerQuery - 1) / kBillAgentsPerQuery;
  const auto readBlock = [&](std::size_t b, Lines& lines, Db& on) {
    QStringList codes;
    for (std::size_t i = b * kBillAgentsPerQuery; i < std::min((b + 1) * kBillAgentsPerQuery, agents.size()); ++i)
      codes << agents[i].code;
    QVariantList params;
    BulkReader lq(on, linesSql(r, params, {}, {}, codes), params);
    LineTexts texts;
    // An agent's lines mostly come one after another.
    std::vector<BillLine>* agentLines = nullptr;
    while (lq.next()) {
      BillLine l = billLine(lq, texts);
      if (!agentLines || agentLines->front().agentCode != l.agentCode) agentLines = &lines[l.agentCode];
      agentLines->push_back(std::move(l));
    }
  };
  // False when the row guard stopped the bills.
  const auto buildBlock = [&](std::size_t b, Lines& lines) {
    for (std::size_t i = b * kBillAgentsPerQuery; i < std::min((b + 1) * kBillAgentsPerQuery, agents.size()); ++i) {
      const LedgerAgent& agent = agents[i];
      auto it = lines.find(agent.code);
      if (it != lines.end()) sortStatement(*it);
      const bool hasBill = it != lines.end() && billed(*it);
      if (hasBill && !builder.addBill(agent, *it)) {
        out.stopped = true;
        out.stopAgent = agent;
        out.lastAgent = agent.code;
        out.lastAgentName = agent.name;
        return false;
      }
      if (r.progress && (hasBill || (i + 1) % kProgressEvery == 0)) r.progress(agent.code);
    }
    lines = Lines();
    return true;
  };
  constexpr std::size_t kBlocksAtOnce = kPooledReadConnections;
  std::vector<Lines> built(kBlocksAtOnce), read(kBlocksAtOnce);
  std::size_t builtFirst = 0, builtCount = 0;
  for (std::size_t first = 0; first < blocks || builtCount > 0; first += kBlocksAtOnce) {
    const std::size_t count = first < blocks ? std::min(kBlocksAtOnce, blocks - first) : 0;
    bool stopped = false;
    // The first reading runs on this thread: the building, which alone touches the builder.
    std::vector<DbRead> reads{[&](Db&) {
      for (std::size_t k = 0; k < builtCount && !stopped; ++k) stopped = !buildBlock(builtFirst + k, built[k]);
    }};
    for (std::size_t k = 0; k < count; ++k)
      reads.push_back([&, k, b = first + k](Db& on) { readBlock(b, read[k], on); });
    runReadsAtOnce(db, reads);
    if (stopped) return out;
    std::swap(built, read);
    builtFirst = first;
    builtCount = count;
  }
  return out;
}
}  // namespace

QString missingBillTable(Db& db, const QString& schema, const QStringList& products, const QString& suffix) {
  for (const QString& p : products) {
    const QString table = p.toLower() + suffix;
    if (!isSafeIdentifier(table) || !tableExists(db, schema, table)) return billTableMissingText(p, table);
  }
  return {};
}

LedgerOutcome readLedger(Db& db, const LedgerRequest& r, LedgerBuilder& builder) {
  if (r.periodicals || r.dailyGroup) return readPeriodicals(db, r, builder);
  LedgerOutcome out;
  QString agentSql = QStringLiteral(
                         "SELECT DISTINCT d.agent_code, d.agent_serialno, m.agent_name, m.agent_location,"
                         " d.agent_comm, d.agent_sec_contr FROM ") +
                     qualified(r.schema, "circ_agdetails") + " d JOIN " + qualified(r.schema, "circ_agmaster") +
                     " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code"
                     " WHERE d.unit_code = ? AND d.agent_product_code = ?";
  if (r.proforma) agentSql += " AND d.agent_show_target = 1";
  else if (!r.allAgents) agentSql += " AND d.agent_bill = 1";
  if (!r.allAgents) agentSql += " AND d.agent_use_flag = 0 AND d.agent_disabled = 0";
  agentSql += " ORDER BY d.agent_code";
  QSqlQuery aq = db.query(agentSql, {r.unit, r.product});
  QHash<QString, LedgerAgent> agents;
  QStringList order;
  QString last;
  while (aq.next()) {
    const QString code = aq.value(0).toString();
    last = code;
    if (agents.contains(code)) continue;
    order << code;
    agents.insert(code, {code, aq.value(2).toString(), aq.value(3).toString(), money(aq.value(4)), money(aq.value(5))});
  }
  if (agents.isEmpty()) {
    out.noAgents = true;
    return out;
  }
  out.lastAgent = last;
  if (r.products.isEmpty()) {
    out.noProducts = true;
    return out;
  }

  QString current;
  bool inBlock = false;
  const LedgerAgent* agent = nullptr;
  int seen = 0;
  auto closeBlock = [&] {
    if (inBlock) {
      builder.endAgent();
      if (r.progress) r.progress(current);
    }
    inBlock = false;
  };
  for (qsizetype first = 0; first < order.size(); first += kAgentsPerQuery) {
  const qsizetype lastIndex = std::min<qsizetype>(first + kAgentsPerQuery, order.size()) - 1;
  QVariantList params;
  BulkReader lq(db, linesSql(r, params, order[first], order[lastIndex]), params);
  LineTexts texts;
  while (lq.next()) {
    const QString code = lq.text(0);
    if (code != current) {
      closeBlock();
      current = code;
      auto it = agents.constFind(code);
      agent = it == agents.constEnd() ? nullptr : &*it;
      if (agent) {
        builder.beginAgent(*agent);
        inBlock = true;
      } else if (r.progress && ++seen % kProgressEvery == 0) {
        r.progress(code);
      }
    }
    if (!agent) continue;  // an agent the statement does not list
    if (!builder.addLine(billLine(lq, texts))) {
      out.stopped = true;
      out.stopAgent = *agent;
      out.lastAgent = code;
      return out;
    }
  }
  }
  closeBlock();
  return out;
}

LedgerOutcome readIndividualLedger(Db& db, const LedgerRequest& r, LedgerBuilder& builder,
                                   const std::function<Money(const QString&, const QDate&, const QDate&)>& openingAmount) {
  LedgerOutcome out;
  QVariantList agentParams{r.unit, r.agent};
  if (!r.proforma) agentParams.insert(1, r.product);
  QSqlQuery aq = db.query("SELECT d.agent_code, m.agent_name, m.agent_location, d.agent_comm, d.agent_sec_contr FROM " +
                              qualified(r.schema, "circ_agdetails") + " d JOIN " +
                              qualified(r.schema, "circ_agmaster") +
                              " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code"
                              " WHERE d.unit_code = ?" +
                              (r.proforma ? QString() : QStringLiteral(" AND d.agent_product_code = ?")) +
                              " AND d.agent_code = ? ORDER BY d.agent_product_code LIMIT 1",
                          agentParams);
  if (!aq.next()) {
    out.noAgents = true;
    return out;
  }
  const LedgerAgent agent{aq.value(0).toString(), aq.value(1).toString(), aq.value(2).toString(), money(aq.value(3)),
                          money(aq.value(4))};
  out.lastAgent = agent.code;
  if (r.products.isEmpty()) {
    out.noProducts = true;
    return out;
  }
  LedgerRequest lines = r;
  lines.agent = agent.code;  // as stored
  QVariantList params;
  BulkReader lq(db, linesSql(lines, params), params);
  LineTexts texts;
  if (lq.next()) {
    builder.beginAgent(agent);
    do {
      if (!builder.addLine(billLine(lq, texts))) {
        out.stopped = true;
        out.stopAgent = agent;
        return out;
      }
    } while (lq.next());
    builder.endAgent();
    return out;
  }

  // Not billed yet: the period before is the previous month when the period starts on the first.
  out.unbilled = true;
  const QDate dayBefore = r.from.addDays(-1);
  const QDate monthStart(dayBefore.year(), dayBefore.month(), 1);
  const QDate monthEnd(dayBefore.year(), dayBefore.month(), dayBefore.daysInMonth());
  std::vector<LedgerBuilder::Receipt> receipts;
  QSqlQuery rq = db.query("SELECT rec_date, rec_no, rec_total FROM " + qualified(r.schema, "circ_receipt") +
                              " WHERE rec_date BETWEEN ? AND ? AND rec_cancel_flag = 0 AND rec_agent_code = ?"
                              " AND rec_product_code = ? AND unit_code = ?",
                          {r.from, r.to, agent.code, r.product, r.unit});
  while (rq.next()) receipts.push_back({rq.value(0).toDate(), rq.value(1).toString(), money(rq.value(2))});
  std::vector<LedgerBuilder::Journal> journals;
  QSqlQuery jq = db.query("SELECT je_date, je_journal_code, je_voucher_no, je_debit_amt, je_credit_amt FROM " +
                              qualified(r.schema, "circ_journalentry") +
                              " WHERE je_date BETWEEN ? AND ? AND je_agent_code = ? AND je_cancel_flag = 0"
                              " AND je_product_code = ? AND unit_code = ?",
                          {r.from, r.to, agent.code, r.product, r.unit});
  while (jq.next())
    journals.push_back({jq.value(0).toDate(), jq.value(1).toString(), jq.value(2).toString(), money(jq.value(3)),
                        money(jq.value(4))});
  // The security opening line of that month.
  Money security;
  if (!r.securityTable.isEmpty()) {
    QSqlQuery sq = db.query("SELECT bill_debit_amount FROM " + r.securityTable +
                                " WHERE bill_agent_code = ? AND bill_date > ? AND bill_date <= ? AND unit_code = ?"
                                " AND bill_ac_code = 'SOPBAL' LIMIT 1",
                            {agent.code, monthStart, monthEnd, r.unit});
    if (sq.next()) security = money(sq.value(0));
  }
  builder.unbilled(agent, r.from, openingAmount(agent.code, monthStart, dayBefore), receipts, journals, security);
  return out;
}

}  // namespace circ
