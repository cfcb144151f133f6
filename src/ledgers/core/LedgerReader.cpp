#include "ledgers/core/LedgerReader.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <optional>
#include <QSqlQuery>
#include <condition_variable>
#include <mutex>

#include "common/core/BuildStop.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/PackedList.h"
#include "common/core/ParallelReads.h"
#include "common/core/TextIndex.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

namespace {
constexpr int kProgressEvery = 250;
// Agents whose lines one reading of a unit's ledger takes: a few readings at once keep the pooled
// connections busy, and a build that stops at the row guard reads little beyond it.
constexpr std::size_t kLedgerAgentsPerBlock = 125;
// The first page of a unit's ledger's agents: room for the row guard's bills of agents of a few
// rows each; a ledger that stops at the guard mostly ends within it.
constexpr std::size_t kFirstAgentsPage = 16 * kLedgerAgentsPerBlock;
// The whole bills read a few blocks at once and hold each block's lines until built: smaller
// blocks keep that to a few megabytes.
constexpr std::size_t kBillAgentsPerQuery = 250;

// A stretch of a bill-line table's running row numbers (`row_id`), both ends included.
struct RowStretch {
  qint64 first = 0, last = 0;
};

// What a block of agents reads of one product's table: those agents, and where the table's own
// order has them (no stretches: through the agent index). A product the block has no line of
// is left out.
struct ProductBlock {
  QStringList agents;
  std::vector<RowStretch> stretches;
};

// Which of a block's lines a statement reads: all of them, all but the sale lines, or the sale
// lines alone in their narrow row (saleLine).
enum class LineForm { All, NotSales, Sales };

// A packed reading's columns: the whole row but the product's name and rate, or the narrow row of
// a sale line, what the bills take of one (their sale block sums copies and amounts by product
// and rate; the statement sorts by kind, product, day, account and number; a bill's head takes
// its numbers from its first line). Sale lines are most of a month's lines, and the server's and
// the driver's work grows with the columns of every line.
struct PackedColumn {
  QString column;  // "%1": the bill's number column of the reading
  bool text;
};
const std::vector<PackedColumn>& packedColumns(LineForm form) {
  static const std::vector<PackedColumn> sales{
      {"b.bill_agent_code", true}, {"b.bill_ac_code", true},      {"%1", true},          {"b.bill_date", false},
      {"b.bill_debit_amount", false}, {"b.bill_ratepercopy", false}, {"b.bill_copies", false}, {"b.bill_slno", false},
      {"b.bill_pdt_code", true},   {"b.bill_no", true}};
  static const std::vector<PackedColumn> whole{
      {"b.bill_agent_code", true},    {"b.bill_type", false},         {"b.bill_ac_code", true},
      {"%1", true},                   {"b.bill_rec_no", true},        {"b.bill_x_rec_no", true},
      {"b.bill_chq_DD", true},        {"b.bill_date", false},         {"b.bill_debit_amount", false},
      {"b.bill_credit_amount", false}, {"b.bill_ratepercopy", false}, {"b.bill_copies", false},
      {"b.bill_bf_copies", false},    {"b.bill_sal_copy", false},     {"b.bill_slno", false},
      {"b.bill_pdt_code", true},      {"b.bill_no", true}};
  return form == LineForm::Sales ? sales : whole;
}
std::vector<PackedList::Kind> packedKinds(LineForm form) {
  std::vector<PackedList::Kind> out;
  for (const PackedColumn& c : packedColumns(form)) out.push_back(c.text ? PackedList::Kind::Text : PackedList::Kind::Number);
  return out;
}
// The select list of a packed reading: the ticked product, its lines' count (which tells a value
// cut short) and the lines in one value (PackedList), put together in the order the server reads
// them. No grouping, so no temporary table: the server hands over a few values where it sent a row
// a line, and the driver's work on a row at a time was most of the reading. Each line is one
// entry (many arguments of GROUP_CONCAT itself cost the server half as much again).
QString packedSelect(LineForm form, const QString& subNo, qsizetype ticked) {
  std::vector<PackedList::Field> fields;
  for (const PackedColumn& c : packedColumns(form))
    fields.push_back({c.column == QLatin1String("%1") ? subNo : c.column,
                      c.text ? PackedList::Kind::Text : PackedList::Kind::Number});
  return QStringLiteral("SELECT %1, COUNT(*), ").arg(ticked) + PackedList::listSql(PackedList::entrySql(fields));
}

// The lines of all ticked products in one stream. UNION ALL: two equal lines are two amounts of
// the statement, never one.
// `blockAgents`: the lines of those agents, in no order (the reader sorts each agent's lines);
// `byProduct` (one per ticked product, when given) names each product's agents and stretches
// instead.
// The ordered stream joins each line's product for its name and rate (a line whose product the
// master lacks comes with none, to be named); the whole bills' blocks leave the product out and
// take its name and rate from ProductNames (a join per line was half the server's work of a
// block).
// `byAgentIndex` (one per ticked product, when given): the lines of the agents from `firstAgent` to
// `lastAgent`, in no order and without their product, each product's read through its agent
// index where the flag is set.
QString linesSql(const LedgerRequest& r, QVariantList& params, const QString& firstAgent = {},
                 const QString& lastAgent = {}, const QStringList& blockAgents = {},
                 const std::vector<ProductBlock>* byProduct = nullptr, LineForm form = LineForm::All,
                 bool packed = false, const std::vector<bool>* byAgentIndex = nullptr) {
  const bool joined = blockAgents.isEmpty() && !byProduct && !byAgentIndex;
  const QString subNo = r.proforma ? QStringLiteral("b.bill_no") : QStringLiteral("b.bill_sub_no");
  QStringList selects;
  for (qsizetype i = 0; i < r.products.size(); ++i) {
    const QString& p = r.products[i];
    const ProductBlock* block = byProduct ? &(*byProduct)[size_t(i)] : nullptr;
    if (block && block->agents.isEmpty()) continue;
    QString s = (packed ? packedSelect(form, subNo, i)
                        : "SELECT b.bill_agent_code, b.bill_type, b.bill_ac_code, " + subNo +
                           QStringLiteral(", b.bill_rec_no, b.bill_x_rec_no, b.bill_chq_DD, b.bill_date,"
                                          " b.bill_debit_amount, b.bill_credit_amount, b.bill_ratepercopy, b.bill_copies,"
                                          " b.bill_bf_copies, b.bill_sal_copy, b.bill_slno, b.bill_pdt_code, b.bill_no")) +
                (joined ? QStringLiteral(", pm.product_name AS pname, pm.product_rate, pm.product_code") : QString()) +
                QStringLiteral(" FROM ") +
                qualified(r.schema, p.toLower() + (r.proforma ? "_proforma" : "_billdetails")) + " b" +
                (block && !block->stretches.empty() ? QStringLiteral(" FORCE INDEX (PRIMARY)") : QString()) +
                (byAgentIndex && (*byAgentIndex)[size_t(i)] ? QStringLiteral(" FORCE INDEX (ix_agent_date)") : QString()) +
                (joined ? " LEFT JOIN " + qualified(r.schema, "productmaster") + " pm ON pm.product_code = b.bill_pdt_code"
                        : QString()) +
                " WHERE ";
    if (block && !block->stretches.empty()) {
      QStringList between;
      for (const RowStretch& st : block->stretches) {
        between << QStringLiteral("b.row_id BETWEEN ? AND ?");
        params << st.first << st.last;
      }
      s += "(" + between.join(" OR ") + ") AND ";
    }
    s += QStringLiteral("b.unit_code = ? AND b.bill_date BETWEEN ? AND ?");
    params << r.unit << r.from << r.to;
    if (form == LineForm::Sales) s += QStringLiteral(" AND b.bill_type = 1");
    else if (form == LineForm::NotSales) s += QStringLiteral(" AND b.bill_type <> 1");
    if (!r.agent.isEmpty()) {
      s += " AND b.bill_agent_code = ?";
      params << r.agent;
    }
    const QStringList& agents = block ? block->agents : blockAgents;
    // Read by stretches, the lines of other agents between them are left out by the reader: an
    // agent list here costs the server a comparison of every line with each of its codes.
    if (!agents.isEmpty() && !(block && !block->stretches.empty())) {
      s += " AND b.bill_agent_code IN (" + QStringList(agents.size(), QStringLiteral("?")).join(',') + ")";
      for (const QString& a : agents) params << a;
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
  if (!joined) return lines;
  return lines + " ORDER BY bill_agent_code, bill_type, pname, bill_date, bill_ac_code, bill_slno";
}

// Statement order within one agent's lines: sort class, product name, date, kind, serial number,
// the texts compared as the server's text columns compare them.
void sortStatement(std::vector<BillLine>& lines) {
  // The lines' texts are mostly one shared string per value (LineTexts): the same string is
  // equal without comparing its characters.
  const auto compare = [](const QString& a, const QString& b) {
    return a.constData() == b.constData() && a.size() == b.size() ? 0 : compareCodeText(a, b);
  };
  const auto before = [&](const BillLine& a, const BillLine& b) {
    if (a.type != b.type) return a.type < b.type;
    if (const int c = compare(a.pname, b.pname)) return c < 0;
    if (a.date != b.date) return a.date < b.date;
    if (const int c = compare(a.acCode, b.acCode)) return c < 0;
    return a.slno < b.slno;
  };
  if (std::is_sorted(lines.begin(), lines.end(), before)) return;
  // The order found on the lines' numbers, then each line moved once into its place.
  std::vector<quint32> order(lines.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return before(lines[a], lines[b]); });
  std::vector<BillLine> sorted;
  sorted.reserve(lines.size());
  for (const quint32 i : order) sorted.push_back(std::move(lines[i]));
  lines.swap(sorted);
}

Money money(const QVariant& v) { return v.isNull() ? Money() : Money::fromVariant(v); }

// Amounts are decimal columns, which arrive as text.
template <typename Row>
Money amount(const Row& q, int column) {
  return q.isNull(column) ? Money() : Money::parseBytes(q.bytes(column));
}

// A reading's texts made once each: a month's lines repeat their agent, account, product and
// bill numbers, and each line's texts then share those strings rather than allocating their own.
class LineTexts {
 public:
  template <typename Row>
  const QString& operator()(const Row& q, int column) {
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

// The products' names and current rates by code, for the lines read without their product: a
// line of a code the products lack is named, as the joined reading names it.
class ProductNames {
 public:
  struct Product {
    QString name;
    Money rate;
  };
  void read(Db& db, const QString& schema) {
    QSqlQuery q = db.query("SELECT product_code, product_name, product_rate FROM " + qualified(schema, "productmaster"));
    while (q.next()) byKey_.insert(codeKey(q.value(0).toString()), {q.value(1).toString(), money(q.value(2))});
  }
  // The product of a line's code; null when there is none. A reading keeps one Finder: the
  // lines of a table mostly share one code, which it looks up once per change of code.
  class Finder {
   public:
    explicit Finder(const ProductNames& names) : names_(names) {}
    const Product* operator()(const QString& code) {
      if (code.constData() != last_.constData() || code.size() != last_.size()) {
        last_ = code;
        const auto it = names_.byKey_.constFind(codeKey(code));
        found_ = it == names_.byKey_.cend() ? nullptr : &*it;
      }
      return found_;
    }

   private:
    const ProductNames& names_;
    QString last_;
    const Product* found_ = nullptr;
  };

 private:
  QHash<QString, Product> byKey_;
};

// The product codes of lines left out because the product master lacks them, gathered from the
// readings of several connections at once.
class MissingProducts {
 public:
  void add(const QString& code) {
    std::lock_guard<std::mutex> l(m_);
    codes_.insert(code);
  }
  QStringList sorted() const {
    std::lock_guard<std::mutex> l(m_);
    QStringList out(codes_.begin(), codes_.end());
    out.sort();
    return out;
  }

 private:
  mutable std::mutex m_;
  QSet<QString> codes_;
};

// A line as read: with its product's name and rate from the join, or, given `product`, from the
// products. False, with only its product code read, when no product has its code.
template <typename Row>
bool billLine(const Row& q, LineTexts& t, BillLine& l, ProductNames::Finder* product = nullptr) {
  l.pdtCode = t(q, 15);
  const ProductNames::Product* p = product ? (*product)(l.pdtCode) : nullptr;
  if (product ? !p : q.isNull(19)) return false;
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
  l.billNo = t(q, 16);
  l.pname = p ? p->name : t(q, 17);
  l.productRate = p ? p->rate : amount(q, 18);
  return true;
}

// A sale line as read in its narrow row (packedColumns) with its product's name and rate; false,
// with only its product code read, when no product has its code.
template <typename Row>
bool saleLine(const Row& q, LineTexts& t, BillLine& l, ProductNames::Finder& product) {
  l.pdtCode = t(q, 8);
  const ProductNames::Product* p = product(l.pdtCode);
  if (!p) return false;
  l.agentCode = t(q, 0);
  l.type = 1;
  l.acCode = t(q, 1);
  l.subNo = t(q, 2);
  l.date = q.date(3);
  l.debit = amount(q, 4);
  l.ratePerCopy = amount(q, 5);
  l.copies = q.toInt(6);
  l.slno = q.toInt(7);
  l.billNo = t(q, 9);
  l.pname = p->name;
  l.productRate = p->rate;
  return true;
}

// The agents of the periodicals bills, in the order of their bills.
QString periodicalsAgentsSql(const LedgerRequest& r, QVariantList& params) {
  const bool byCode = !r.fromAgent.isEmpty() || r.agentBoxFilled;
  QString sql = "SELECT d.agent_code, d.agent_serialno, m.agent_name, m.agent_location, d.agent_comm,"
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
    // No route chosen is the empty code (agents without a route), never NULL, which none has.
    sql += " AND d.agent_vehicle_code = ?";
    params << storedText(r.route);
  }
  return sql + " ORDER BY dp.drop_priority, d.agent_code";
}

// The daily group's agents (whether each has a sale line of a ticked product in the period shows
// in the lines read for its bill). An agent code in the box: that agent (billable, with a
// dropping point of the unit, for an ordinary user); a user with the flag: every agent of the
// unit and product by code; otherwise the billable agents with a dropping point of the unit, of
// the route when given, in delivery order.
QString dailyGroupAgentsSql(const LedgerRequest& r, QVariantList& params) {
  const bool oneAgent = !r.agentText.isEmpty();
  const bool dropOrder = !r.allAgents && !oneAgent;
  const bool dropJoin = !(r.allAgents && !oneAgent);
  QString sql = "SELECT d.agent_code, d.agent_serialno, m.agent_name, m.agent_location, d.agent_comm,"
                " d.agent_sec_contr" +
                QString(dropOrder ? ", dp.drop_priority" : "") + " FROM " + qualified(r.schema, "circ_agdetails") +
                " d JOIN " + qualified(r.schema, "circ_agmaster") +
                " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code";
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
    params << storedText(r.route);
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

// Each agent's stretch of a bill-line table's row numbers over the period: the bill run writes
// a month agent by agent, so an agent's lines lie together in the table's own order, and a block
// of agents read along its primary key costs the server a small part of the same lines read
// through the agent index (a look-up in the table for every line). Keyed as the server tells the
// codes apart.
using AgentStretches = QHash<QString, RowStretch>;

// Of each product (in the grid's order) whether its table has the running row number that every
// bill-line table made like the daily's has (the others are read through the agent index).
struct TableShape {
  bool numbered = false;
};
std::vector<TableShape> tableShapes(Db& db, const LedgerRequest& r) {
  QStringList tables;
  QVariantList params{r.schema};
  for (const QString& p : r.products) {
    tables << QStringLiteral("?");
    params << p.toLower() + "_billdetails";
  }
  QHash<QString, TableShape> byTable;
  QSqlQuery q = db.query("SELECT LOWER(table_name) FROM information_schema.columns"
                         " WHERE table_schema = IFNULL(NULLIF(?, ''), DATABASE()) AND column_name = 'row_id'"
                         " AND table_name IN (" +
                             tables.join(',') + ")",
                         params);
  while (q.next()) byTable[q.value(0).toString()].numbered = true;
  std::vector<TableShape> out;
  for (const QString& p : r.products) out.push_back(byTable.value(p.toLower() + "_billdetails"));
  return out;
}

// Of each product (in the grid's order) whether its table has the index of an agent's lines by day
// that every bill-line table made like the daily's has: a block of agents' period is read along it
// (left to itself the server read the unit's whole period, or year, through the index of days).
std::vector<bool> agentIndexes(Db& db, const LedgerRequest& r) {
  QStringList tables;
  QVariantList params{r.schema};
  const QString suffix = r.proforma ? QStringLiteral("_proforma") : QStringLiteral("_billdetails");
  for (const QString& p : r.products) {
    tables << QStringLiteral("?");
    params << p.toLower() + suffix;
  }
  QSet<QString> with;
  QSqlQuery q = db.query("SELECT DISTINCT LOWER(table_name) FROM information_schema.statistics"
                         " WHERE table_schema = IFNULL(NULLIF(?, ''), DATABASE()) AND index_name = 'ix_agent_date'"
                         " AND table_name IN (" +
                             tables.join(',') + ")",
                         params);
  while (q.next()) with.insert(q.value(0).toString());
  std::vector<bool> out;
  for (const QString& p : r.products) out.push_back(with.contains(p.toLower() + suffix));
  return out;
}

// The stretches of one product's agents over some days of the period, read from an index alone
// (unit, day, ..., agent and the row number it keeps) and put together here.
AgentStretches readAgentStretches(Db& db, const LedgerRequest& r, const QString& product, const QDate& from,
                                  const QDate& to) {
  QVariantList params{r.unit, from, to};
  // The rows come as one packed value (PackedList), as a block's lines do.
  QString sql = "SET STATEMENT group_concat_max_len = 1073741824 FOR SELECT COUNT(*), " +
                PackedList::listSql(PackedList::entrySql(
                    {{"bill_agent_code", PackedList::Kind::Text}, {"row_id", PackedList::Kind::Number}})) +
                " FROM " + qualified(r.schema, product.toLower() + "_billdetails") +
                " WHERE unit_code = ? AND bill_date BETWEEN ? AND ?";
  if (!r.fromAgent.isEmpty()) {
    sql += r.linesAfterAgent ? " AND bill_agent_code > ?" : " AND bill_agent_code >= ?";
    params << r.fromAgent;
  }
  // By the code's bytes while reading (most rows of a day are of another agent than the row
  // before), keyed as the server compares codes only once per code.
  TextIndex index;
  std::vector<QString> codes;
  std::vector<RowStretch> byCode;
  const QList<QVariantList> packs = db.rows(sql, params);
  // A build's window counts these lines among the rows read, as when each came as a row.
  if (BuildControl* control = db.control(); control && !packs.isEmpty()) {
    control->addRows(packs.front()[0].toLongLong());
    control->stopIfAsked();
  }
  const QByteArray packed = packs.isEmpty() ? QByteArray() : packs.front()[1].toByteArray();
  static const std::vector<PackedList::Kind> kinds{PackedList::Kind::Text, PackedList::Kind::Number};
  PackedList q(packed, kinds, packs.isEmpty() ? 0 : packs.front()[0].toLongLong(), QStringLiteral("bill lines"));
  while (q.next()) {
    const QByteArrayView code = q.bytes(0);
    const qint64 id = q.integer(1);
    const quint32 n = index.id(std::string_view(code.data(), size_t(code.size())));
    if (n == byCode.size()) {
      codes.push_back(QString::fromUtf8(code));
      byCode.push_back({id, id});
    }
    RowStretch& at = byCode[n];
    at.first = std::min(at.first, id);
    at.last = std::max(at.last, id);
  }
  AgentStretches out;
  for (size_t n = 0; n < byCode.size(); ++n) {
    const QString key = codeKey(codes[n]);
    auto it = out.find(key);
    if (it == out.end()) {
      out.insert(key, byCode[n]);
    } else {
      it->first = std::min(it->first, byCode[n].first);
      it->last = std::max(it->last, byCode[n].last);
    }
  }
  return out;
}

// A block's stretches in order, those that meet or lie a few rows apart made one (the rows
// between belong to other agents or days, which the server passes over).
std::vector<RowStretch> joinedStretches(std::vector<RowStretch> st) {
  constexpr qint64 kGapRead = 64;
  std::sort(st.begin(), st.end(), [](const RowStretch& a, const RowStretch& b) { return a.first < b.first; });
  std::vector<RowStretch> out;
  for (const RowStretch& x : st) {
    if (!out.empty() && x.first <= out.back().last + kGapRead) out.back().last = std::max(out.back().last, x.last);
    else out.push_back(x);
  }
  return out;
}

bool billed(const std::vector<BillLine>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const BillLine& l) { return l.type >= 1 && l.type <= 3; });
}

// The days of the period in at most `pieces` stretches of whole days, in order.
std::vector<std::pair<QDate, QDate>> dayStretches(const QDate& from, const QDate& to, int pieces) {
  std::vector<std::pair<QDate, QDate>> out;
  const qint64 days = from.isValid() && to.isValid() ? from.daysTo(to) + 1 : 0;
  if (days <= 0) return out;
  const qint64 each = (days + pieces - 1) / pieces;
  for (QDate first = from; first <= to; first = first.addDays(each)) out.push_back({first, std::min(to, first.addDays(each - 1))});
  return out;
}

// The blocks of agents of a unit's bills, read on the pooled connections as each is free and
// built here in the list's order as each comes in: no connection waits for the slowest of a round,
// and the building overlaps the reading. Readers keep at most a few blocks ahead of the building,
// so the lines held stay a few blocks' worth; the builder reads a block itself when nobody has
// taken it (no pooled connection is free, or none could be opened).
template <typename Lines>
class BlockPipeline {
 public:
  BlockPipeline(std::size_t blocks, std::size_t ahead) : blocks_(blocks), ahead_(ahead), lines_(blocks), state_(blocks) {}

  // A reading connection's part: the next blocks nobody has taken, while there is room.
  template <typename ReadFn>
  void read(ReadFn readBlock, Db& on) {
    for (;;) {
      std::size_t b = 0;
      Lines spent;
      {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [&] { return halted_ || next_ >= blocks_ || (next_ < built_ + ahead_ && next_ < wanted_); });
        if (halted_ || next_ >= blocks_) return;
        b = next_++;
        if (!spent_.empty()) {
          spent = std::move(spent_.back());
          spent_.pop_back();
        }
      }
      spent = Lines();  // a built block's lines are freed here, off the building thread
      readOne(readBlock, b, on);
    }
  }

  // The builder's part, after building a block: the blocks it expects to need in all, from what
  // the built ones gave. The readers take no block past them; the builder reads one itself when
  // it turns out to need it.
  void expectBlocks(std::size_t wanted) {
    {
      std::lock_guard<std::mutex> l(m_);
      wanted_ = wanted;
    }
    cv_.notify_all();
  }

  // The builder's part: `buildBlock(b, lines)` for every block in order, false to stop. Reads a
  // block nobody has taken on `on`. Ends every reading's wait when it returns or throws.
  template <typename ReadFn, typename BuildFn>
  void build(ReadFn readBlock, BuildFn buildBlock, Db& on) {
    struct Halt {
      BlockPipeline& p;
      ~Halt() { p.halt(); }
    } halt{*this};
    for (std::size_t k = 0; k < blocks_; ++k) {
      Lines lines;
      for (;;) {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [&] { return halted_ || state_[k] != kWaiting || next_ <= k; });
        if (state_[k] == kRead) {
          lines = std::move(lines_[k]);
          break;
        }
        if (halted_ || state_[k] == kFailed) return;  // the failing reading throws its error
        const std::size_t b = next_++;  // == k: every block before it is built
        l.unlock();
        readOne(readBlock, b, on);
      }
      const bool go = buildBlock(k, lines);
      {
        std::lock_guard<std::mutex> l(m_);
        ++built_;
        spent_.push_back(std::move(lines));
        // Stopped: no reading waiting for room takes another block.
        if (!go) halted_ = true;
      }
      cv_.notify_all();
      if (!go) return;
    }
  }

 private:
  enum State : char { kWaiting, kRead, kFailed };
  template <typename ReadFn>
  void readOne(ReadFn& readBlock, std::size_t b, Db& on) {
    Lines lines;
    try {
      readBlock(b, lines, on);
    } catch (...) {
      {
        std::lock_guard<std::mutex> l(m_);
        state_[b] = kFailed;
        halted_ = true;
      }
      cv_.notify_all();
      throw;
    }
    {
      std::lock_guard<std::mutex> l(m_);
      lines_[b] = std::move(lines);
      state_[b] = kRead;
    }
    cv_.notify_all();
  }
  void halt() {
    {
      std::lock_guard<std::mutex> l(m_);
      halted_ = true;
    }
    cv_.notify_all();
  }

  const std::size_t blocks_, ahead_;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Lines> lines_;
  std::vector<State> state_;
  std::vector<Lines> spent_;
  std::size_t next_ = 0, built_ = 0, wanted_ = SIZE_MAX;
  bool halted_ = false;
};

// Whole bills, agent by agent in the list's order: the lines of a block of agents in one read.
LedgerOutcome readPeriodicals(Db& db, const LedgerRequest& r, LedgerBuilder& builder) {
  LedgerOutcome out;
  std::vector<LedgerAgent> agents;
  bool listed = false;
  const std::vector<TableShape> shapes = r.products.isEmpty() ? std::vector<TableShape>() : tableShapes(db, r);
  std::vector<bool> numbered;
  for (const TableShape& t : shapes) numbered.push_back(t.numbered);
  // While the agents are listed, the daily group's contributions and each numbered product's
  // stretches of agents (a few stretches of days each) are read on the other connections.
  QHash<QString, Money> sc;
  std::vector<std::vector<AgentStretches>> stretchParts(size_t(r.products.size()));
  std::vector<DbRead> lists{[&](Db& on) {
    QVariantList agentParams;
    // No DISTINCT: it made the server gather the unit's agents in a temporary table, where the
    // first row of each code is kept here.
    BulkReader aq(on, r.dailyGroup ? dailyGroupAgentsSql(r, agentParams) : periodicalsAgentsSql(r, agentParams),
                  agentParams);
    QSet<QString> seen;
    while (aq.next()) {
      listed = true;
      const QString code = aq.text(0);
      if (seen.contains(code)) continue;
      seen.insert(code);
      agents.push_back({code, aq.text(2), aq.text(3), amount(aq, 4), amount(aq, 5)});
    }
  }};
  if (r.dailyGroup && !r.products.isEmpty()) lists.push_back([&](Db& on) { sc = securityBilled(on, r); });
  ProductNames products;
  if (!r.products.isEmpty()) lists.push_back([&](Db& on) { products.read(on, r.schema); });
  // Pieces of a few days, each product's in turn: whoever is free takes the next, and no
  // connection is left with the pieces of the largest table at the end.
  const auto days = dayStretches(r.from, r.to, 2 * kPooledReadConnections);
  for (size_t p = 0; p < numbered.size(); ++p)
    if (numbered[p]) stretchParts[p].resize(days.size());
  for (size_t d = 0; d < days.size(); ++d)
    for (size_t p = 0; p < numbered.size(); ++p)
      if (numbered[p])
        lists.push_back([&, p, d](Db& on) {
          stretchParts[p][d] =
              readAgentStretches(on, r, r.products[qsizetype(p)], days[d].first, days[d].second);
        });
  runReadsAtOnce(db, lists);
  if (!listed) {
    out.noAgents = true;
    return out;
  }
  if (r.products.isEmpty()) {
    out.noProducts = true;
    // The daily group lists only agents with a sale, and no product has one.
    if (!agents.empty() && !r.dailyGroup) out.lastAgent = agents.front().code;
    return out;
  }
  if (agents.empty()) return out;
  if (!r.dailyGroup) {
    out.lastAgent = agents.back().code;
    out.lastAgentName = agents.back().name;
  }
  if (r.dailyGroup)
    for (LedgerAgent& a : agents) a.securityBilled = sc.value(a.code);
  // A bill takes a score of rows or so (its head, sale block, statement and security rows).
  constexpr std::size_t kRowsPerBill = 32;
  if (!r.billsBuilt) builder.reserveRows(agents.size() * kRowsPerBill);
  using Lines = QHash<QString, std::vector<BillLine>>;
  MissingProducts missing;
  const std::size_t blocks = (agents.size() + kBillAgentsPerQuery - 1) / kBillAgentsPerQuery;
  const auto readBlock = [&](std::size_t b, Lines& lines, Db& on) {
    const std::size_t first = b * kBillAgentsPerQuery, upTo = std::min((b + 1) * kBillAgentsPerQuery, agents.size());
    std::vector<ProductBlock> byProduct(size_t(r.products.size()));
    // Per ticked product, its agents of the block whose lines were found in its table's stretches.
    std::vector<std::vector<bool>> stretched(byProduct.size(), std::vector<bool>(upTo - first));
    bool any = false;
    for (size_t p = 0; p < byProduct.size(); ++p) {
      ProductBlock& pb = byProduct[p];
      std::vector<RowStretch> st;
      for (std::size_t i = first; i < upTo; ++i) {
        if (!numbered[p]) {
          pb.agents << agents[i].code;
          continue;
        }
        // The stretches of its pieces of days put together: an agent's lines of the period lie
        // between the first and the last of them.
        const QString key = codeKey(agents[i].code);
        std::optional<RowStretch> whole;
        for (const AgentStretches& part : stretchParts[p]) {
          const auto it = part.constFind(key);
          if (it == part.cend()) continue;
          if (!whole) whole = *it;
          whole->first = std::min(whole->first, it->first);
          whole->last = std::max(whole->last, it->last);
        }
        if (!whole) continue;  // no line of this product
        pb.agents << agents[i].code;
        st.push_back(*whole);
        stretched[p][i - first] = true;
      }
      pb.stretches = joinedStretches(std::move(st));
      any = any || !pb.agents.isEmpty();
    }
    if (!any) return;
    LineTexts texts;
    ProductNames::Finder product(products);
    QSet<QString> readIn;  // agent code and ticked product of the lines read
    QSet<QString> blockCodes;  // the lines read by stretches may be of other agents too
    for (std::size_t i = first; i < upTo; ++i) blockCodes.insert(agents[i].code);
    // The lines but the sales whole, then the sale lines in their narrow row, each product's
    // packed in one value. An agent's lines mostly come one after another, and its lines of one
    // product together: the pair is noted once per run of them.
    std::vector<BillLine>* agentLines = nullptr;
    QString runAgent, otherAgent;  // otherAgent: the last code read that is not of the block
    qint64 runTicked = -1;
    const auto take = [&](BillLine& l, qint64 ticked) {
      if (!agentLines || agentLines->front().agentCode != l.agentCode) {
        if (l.agentCode == otherAgent) return;
        if (!blockCodes.contains(l.agentCode)) {
          otherAgent = l.agentCode;
          return;
        }
      }
      if (ticked != runTicked || l.agentCode != runAgent) {
        readIn.insert(l.agentCode + QChar(31) + QString::number(ticked));
        runAgent = l.agentCode;
        runTicked = ticked;
      }
      if (!agentLines || agentLines->front().agentCode != l.agentCode) agentLines = &lines[l.agentCode];
      agentLines->push_back(std::move(l));
    };
    for (const LineForm form : {LineForm::NotSales, LineForm::Sales}) {
      QVariantList params;
      // Room for the lines of a block of any unit (the session's default holds a few hundred).
      QList<QVariantList> packs =
          on.rows("SET STATEMENT group_concat_max_len = 1073741824 FOR " +
                      linesSql(r, params, {}, {}, {}, &byProduct, form, true),
                  params);
      // In the products' order, as one stream of them would come.
      std::stable_sort(packs.begin(), packs.end(),
                       [](const QVariantList& a, const QVariantList& b) { return a[0].toLongLong() < b[0].toLongLong(); });
      const std::vector<PackedList::Kind> kinds = packedKinds(form);
      for (const QVariantList& pack : packs) {
        const qint64 ticked = pack[0].toLongLong(), count = pack[1].toLongLong();
        // A build's window counts the lines among the rows read, as when each came as a row.
        if (BuildControl* control = on.control()) {
          control->addRows(count);
          control->stopIfAsked();
        }
        const QByteArray packed = pack[2].toByteArray();
        PackedList lq(packed, kinds, count, QStringLiteral("bill lines"));
        while (lq.next()) {
          BillLine l;
          if (!(form == LineForm::Sales ? saleLine(lq, texts, l, product) : billLine(lq, texts, l, &product))) {
            missing.add(l.pdtCode);
            continue;
          }
          take(l, ticked);
        }
      }
    }
    // An agent billed again by another workstation since its stretches were found has the lines of
    // a product elsewhere in that table now, none left in its stretch: the agent is read again
    // whole through the agent index, as a table without the running row number is.
    QStringList moved;
    for (std::size_t i = first; i < upTo; ++i)
      for (size_t p = 0; p < byProduct.size(); ++p)
        if (stretched[p][i - first] && !readIn.contains(agents[i].code + QChar(31) + QString::number(p))) {
          moved << agents[i].code;
          lines.remove(agents[i].code);
          break;
        }
    if (moved.isEmpty()) return;
    QVariantList again;
    BulkReader mq(on, linesSql(r, again, {}, {}, moved), again);
    while (mq.next()) {
      BillLine l;
      if (!billLine(mq, texts, l, &product)) {
        missing.add(l.pdtCode);
        continue;
      }
      lines[l.agentCode].push_back(std::move(l));
    }
  };
  const LedgerAgent* lastSale = nullptr;  // the daily group's last agent with a bill
  // False when the row guard stopped the bills.
  const auto buildBlock = [&](std::size_t b, Lines& lines) {
    for (std::size_t i = b * kBillAgentsPerQuery; i < std::min((b + 1) * kBillAgentsPerQuery, agents.size()); ++i) {
      const LedgerAgent& agent = agents[i];
      auto it = lines.find(agent.code);
      if (it != lines.end()) sortStatement(*it);
      // The daily group bills only an agent with a sale line of a ticked product.
      const bool sale = !r.dailyGroup || (it != lines.end() && std::any_of(it->begin(), it->end(), [](const BillLine& l) {
                                            return l.type == 1;
                                          }));
      if (r.dailyGroup && sale) lastSale = &agent;
      const bool hasBill = sale && it != lines.end() && billed(*it);
      if (hasBill && !builder.addBill(agent, *it)) {
        out.stopped = true;
        out.stopAgent = agent;
        out.lastAgent = agent.code;
        out.lastAgentName = agent.name;
        return false;
      }
      if (r.progress && (hasBill || (i + 1) % kProgressEvery == 0)) r.progress(agent.code);
    }
    if (r.billsBuilt && b + 1 < blocks) r.billsBuilt(builder);
    return true;
  };
  // Two blocks a connection ahead of the building at most.
  BlockPipeline<Lines> pipeline(blocks, 2 * std::size_t(kPooledReadConnections));
  // The first reading runs on this thread: the building, which alone touches the builder.
  std::vector<DbRead> reads{[&](Db& on) { pipeline.build(readBlock, buildBlock, on); }};
  for (int k = 0; k < kPooledReadConnections && std::size_t(k) + 1 < blocks; ++k)
    reads.push_back([&](Db& on) { pipeline.read(readBlock, on); });
  runReadsAtOnce(db, reads);
  out.missingProducts = missing.sorted();
  if (out.stopped) return out;
  if (r.dailyGroup && lastSale) {
    out.lastAgent = lastSale->code;
    out.lastAgentName = lastSale->name;
  }
  return out;
}
}  // namespace

QString missingProductsText(const QStringList& codes) {
  return (codes.size() == 1 ? QStringLiteral("The product %1 of this period's bill lines is not in the product master:"
                                             " no bill is shown.   ")
                            : QStringLiteral("The products %1 of this period's bill lines are not in the product"
                                             " master: no bill is shown.   "))
      .arg(codes.join(", "));
}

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
  // No DISTINCT: an agent's code is unique in its unit and product and its master row is one by
  // key, so the rows are distinct already, and the server hands them over along the code index as
  // it reads them, where DISTINCT gathered and sorted the whole unit first.
  QString agentSql = QStringLiteral(
                         "SELECT d.agent_code, d.agent_serialno, m.agent_name, m.agent_location,"
                         " d.agent_comm, d.agent_sec_contr FROM ") +
                     qualified(r.schema, "circ_agdetails") + " d JOIN " + qualified(r.schema, "circ_agmaster") +
                     " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code"
                     " WHERE d.unit_code = ? AND d.agent_product_code = ?";
  if (r.proforma) agentSql += " AND d.agent_show_target = 1";
  else if (!r.allAgents) agentSql += " AND d.agent_bill = 1";
  if (!r.allAgents) agentSql += " AND d.agent_use_flag = 0 AND d.agent_disabled = 0";
  // The agents a page at a time in code order: the first page alone, each later page (four
  // times the one before) read while the lines of the page before are read and built, so a
  // ledger stopped by the row guard never waits for the unit's whole list. Pages of whole blocks.
  std::vector<LedgerAgent> agents;
  QString last;
  QSet<QString> seen;
  // The page after `after` (all agents when `after` is null) of at most `limit` rows (0: no
  // limit) into `into`; true when the page was full, so more may follow.
  const auto listAgents = [&](Db& on, const QString& after, std::size_t limit, std::vector<LedgerAgent>& into,
                              QString& lastCode) {
    QVariantList params{r.unit, r.product};
    QString sql = agentSql;
    if (!after.isNull()) {
      sql += " AND d.agent_code > ?";
      params << after;
    }
    sql += " ORDER BY d.agent_code";
    if (limit > 0) sql += " LIMIT " + QString::number(limit);
    BulkReader aq(on, sql, params);
    std::size_t rows = 0;
    while (aq.next()) {
      ++rows;
      const QString code = aq.text(0);
      lastCode = code;
      if (seen.contains(code)) continue;
      seen.insert(code);
      into.push_back({code, aq.text(2), aq.text(3), amount(aq, 4), amount(aq, 5)});
    }
    return limit > 0 && rows == limit;
  };
  // Without products no line is read, but the last agent of the whole list is told.
  std::size_t page = r.products.isEmpty() ? 0 : kFirstAgentsPage;
  bool more = false;
  // The first page, which tables have the agent index, and the products' names, at once.
  std::vector<bool> indexed;
  ProductNames products;
  std::vector<DbRead> first{[&](Db& on) { more = listAgents(on, QString(), page, agents, last); }};
  if (!r.products.isEmpty()) {
    first.push_back([&](Db& on) { indexed = agentIndexes(on, r); });
    first.push_back([&](Db& on) { products.read(on, r.schema); });
  }
  runReadsAtOnce(db, first);
  if (agents.empty()) {
    out.noAgents = true;
    return out;
  }
  out.lastAgent = last;
  if (r.products.isEmpty()) {
    out.noProducts = true;
    return out;
  }

  // The listed agents a block at a time, each block's lines of the period read at once on the
  // pooled connections, unsorted, a few blocks ahead of the building, which takes them in the
  // list's order and puts each agent's lines in statement order here; a statement that stops at
  // the row guard reads little past it. Each line goes to its listed agent as the server tells
  // codes apart; lines of agents the statement does not list (inside a block's range of codes)
  // are left out. `start`: the first agent of the page whose blocks are read.
  std::size_t start = 0, builtAgents = 0;
  using Lines = std::vector<std::vector<BillLine>>;  // per agent of the block
  BlockPipeline<Lines>* pipeline = nullptr;  // the page's
  MissingProducts missing;
  const auto readBlock = [&](std::size_t b, Lines& lines, Db& on) {
    const std::size_t from = start + b * kLedgerAgentsPerBlock,
                      upTo = std::min(from + kLedgerAgentsPerBlock, agents.size());
    QHash<QString, std::size_t> at;
    for (std::size_t i = from; i < upTo; ++i) at.insert(codeKey(agents[i].code), i - from);
    lines.assign(upTo - from, {});
    QVariantList params;
    BulkReader q(on, linesSql(r, params, agents[from].code, agents[upTo - 1].code, {}, nullptr, LineForm::All, false, &indexed),
                 params, 2048);
    LineTexts texts;
    ProductNames::Finder product(products);
    QString code;  // the last line's agent code, and where its lines go
    std::vector<BillLine>* to = nullptr;
    while (q.next()) {
      BillLine l;
      if (!billLine(q, texts, l, &product)) {
        missing.add(l.pdtCode);
        continue;
      }
      if (l.agentCode.constData() != code.constData() || l.agentCode.size() != code.size()) {
        code = l.agentCode;
        const auto it = at.constFind(codeKey(code));
        to = it == at.cend() ? nullptr : &lines[*it];
      }
      if (to) to->push_back(std::move(l));
    }
    for (std::vector<BillLine>& agentLines : lines) sortStatement(agentLines);
  };
  const auto buildBlock = [&](std::size_t b, Lines& lines) {
    const std::size_t from = start + b * kLedgerAgentsPerBlock;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const LedgerAgent& agent = agents[from + k];
      if (lines[k].empty()) {
        if (r.progress && (from + k + 1) % kProgressEvery == 0) r.progress(agent.code);
        continue;
      }
      builder.beginAgent(agent);
      for (const BillLine& l : lines[k])
        if (!builder.addLine(l)) {
          out.stopped = true;
          out.stopAgent = agent;
          out.lastAgent = l.agentCode;
          return false;
        }
      builder.endAgent();
      if (r.progress) r.progress(agent.code);
    }
    builtAgents += lines.size();
    // The blocks that may still hold bills before the row guard, at the rows an agent took so
    // far (and one more): a ledger stopped by the guard reads few blocks past it.
    if (pipeline && builder.rowCounter() > LedgerBuilder::kFirstRow) {
      const double perAgent = double(builder.rowCounter() - LedgerBuilder::kFirstRow + 1) / double(builtAgents);
      const double agentsLeft = double(std::max(builder.rowGuard() - builder.rowCounter(), 0)) / perAgent;
      pipeline->expectBlocks(b + 2 + std::size_t(agentsLeft / double(kLedgerAgentsPerBlock)));
    }
    return true;
  };
  for (;;) {
    const std::size_t blocks = (agents.size() - start + kLedgerAgentsPerBlock - 1) / kLedgerAgentsPerBlock;
    BlockPipeline<Lines> pagePipeline(blocks, std::size_t(kPooledReadConnections) + 1);
    pipeline = &pagePipeline;
    std::vector<DbRead> reads{[&](Db& on) { pagePipeline.build(readBlock, buildBlock, on); }};
    std::vector<LedgerAgent> next;
    QString nextLast;
    const bool listing = more;
    if (listing) {
      page *= 4;
      reads.push_back([&, after = last](Db& on) { more = listAgents(on, after, page, next, nextLast); });
    }
    for (int k = 0; k < kPooledReadConnections && std::size_t(k) + 1 < blocks; ++k)
      reads.push_back([&](Db& on) { pagePipeline.read(readBlock, on); });
    runReadsAtOnce(db, reads);
    pipeline = nullptr;
    if (out.stopped || !listing) break;
    if (!nextLast.isNull()) last = nextLast;
    out.lastAgent = last;
    start = agents.size();
    agents.insert(agents.end(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
    if (start == agents.size()) break;
  }
  out.missingProducts = missing.sorted();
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
    MissingProducts missing;
    builder.beginAgent(agent);
    do {
      BillLine l;
      if (!billLine(lq, texts, l)) {
        missing.add(l.pdtCode);
        continue;
      }
      if (!builder.addLine(l)) {
        out.stopped = true;
        out.stopAgent = agent;
        out.missingProducts = missing.sorted();
        return out;
      }
    } while (lq.next());
    builder.endAgent();
    out.missingProducts = missing.sorted();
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
