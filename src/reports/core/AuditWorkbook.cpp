#include "reports/core/AuditWorkbook.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <future>
#include <span>
#include <string_view>

#include "common/core/BuildStop.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NamedColumns.h"
#include "common/core/PackedList.h"
#include "common/core/ParallelReads.h"
#include "common/core/SqlPart.h"
#include "common/core/TextIndex.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

namespace {

QDate monthStart(const QDate& end, int k) {
  const QDate d = end.addMonths(-(k - 1));
  return QDate(d.year(), d.month(), 1);
}
QDate monthEnd(const QDate& end, int k) {
  const QDate d = monthStart(end, k);
  return QDate(d.year(), d.month(), d.daysInMonth());
}

// A month of a large unit's daily lines is read in this many stretches of days: read whole, a
// month's hundreds of thousands of lines wait in the driver until the last has come, and pieces a
// quarter of a month long keep the pooled connections busy to the end.
constexpr int kPartsPerMonth = 4;
// The days from `from` to `to` in `parts` stretches of about equal length, in day order.
std::vector<std::pair<QDate, QDate>> dayParts(const QDate& from, const QDate& to, int parts) {
  std::vector<std::pair<QDate, QDate>> out;
  const qint64 days = from.daysTo(to) + 1;
  for (int i = 0; i < parts; ++i) {
    const QDate a = from.addDays(days * i / parts), b = from.addDays(days * (i + 1) / parts - 1);
    if (a <= b) out.push_back({a, b});
  }
  return out;
}

QString typeText(std::optional<int> t) {
  if (!t) return {};
  switch (*t) {
    case 0: return QStringLiteral("CITY");
    case 1: return QStringLiteral("RURAL");
    case 2: return QStringLiteral("OS");
    default: return {};
  }
}

// A bill line of an agent: its day, its product (a number of the piece's products) and amount.
struct DayBill {
  qint32 day;  // Julian day
  quint32 product;
  Money amount;
};
// A piece of a stage (a stretch of days) with its bill lines per agent, the agents' codes and the
// products' codes each kept once: the millions of lines of a large unit keep no text of their own.
// The lines lie in one array, agent after agent, each agent's by day then product code.
struct StageBills {
  TextIndex agents, products;
  std::vector<DayBill> bills;
  std::vector<quint32> firstBill;  // per agent number and one more: where its lines start
  std::vector<Money> credit;       // per agent number: the month's debits of the credit window
  // An agent's lines; none for an agent without lines.
  std::span<const DayBill> of(std::string_view agent) const {
    const qint64 id = agents.find(agent);
    if (id < 0 || size_t(id) + 1 >= firstBill.size()) return {};
    return {bills.data() + firstBill[size_t(id)], bills.data() + firstBill[size_t(id) + 1]};
  }
  // An agent's debits of the credit window read here; none for an agent without them.
  Money creditOf(std::string_view agent) const {
    const qint64 id = agents.find(agent);
    return id < 0 || size_t(id) >= credit.size() ? Money() : credit[size_t(id)];
  }
  // The number of a product code, or -1 when no line has it.
  qint64 product(std::string_view code) const { return products.find(code); }
};

// The agents' codes of a reading by day, numbered in a text index: each day's lines come in the
// same order of agents, so the agent after the last one is tried first, by its bytes, before the
// index is searched.
class CodesInTurn {
 public:
  explicit CodesInTurn(TextIndex& index) : index_(index) {}
  quint32 id(std::string_view code) {
    if (last_ != kNone && after_[last_] != kNone && index_.text(after_[last_]) == code) return last_ = after_[last_];
    const quint32 id = index_.id(code);
    if (id >= after_.size()) after_.resize(size_t(id) + 1, kNone);
    if (last_ != kNone) after_[last_] = id;
    return last_ = id;
  }

 private:
  static constexpr quint32 kNone = ~quint32(0);
  TextIndex& index_;
  std::vector<quint32> after_;  // per agent number: the one that came after it last
  quint32 last_ = kNone;
};

// A piece's lines come as one row a day (and line type), each with its count and its lines as
// one packed list in the index's order (PackedList): the driver's work on a row at a time and the
// server's sending of millions of rows were most of the reading. An entry holds the agent, then,
// where lines are kept, the product, then the amount, followed, for a reading that sums the credit
// window, by an "x" when the line does not count towards it. A missing code is read as an empty
// one, a missing amount as nought, as the lines read one by one gave them.

// What a packed reading's entries hold.
enum class Packing {
  Debits,           // agent and amount, every line counting towards the credit window
  Lines,            // agent, product and amount of billed lines
  LinesWithCredit,  // agent, product and amount, and whether the line counts towards the window
};

// The statement of a packed reading of `table`: the day's offset from the first bound value,
// whether the row's lines are billed, their count and their list. The lines of a day (and type)
// are read along the index and listed in its order, grouped without a temporary table.
QString packedReading(const QString& table, Packing packing, const QString& where, const QString& groupBy) {
  // One text a line: the server makes it at about the cost of sending the line's columns; the
  // same parts given to GROUP_CONCAT one by one cost it a fifth more.
  std::vector<PackedList::Field> entry{{QStringLiteral("bill_agent_code"), PackedList::Kind::Text}};
  if (packing != Packing::Debits) entry.push_back({QStringLiteral("bill_pdt_code"), PackedList::Kind::Text});
  // A line that does not count towards the credit window has an "x" after its amount: a field of
  // its own would make every entry of the list a byte longer.
  entry.push_back({packing == Packing::LinesWithCredit
                       ? QStringLiteral("CONCAT_WS('', bill_debit_amount, IF(bill_rec_no = 'JE00011', 'x', NULL))")
                       : QStringLiteral("bill_debit_amount"),
                   PackedList::Kind::Number});
  return QStringLiteral("SELECT DATEDIFF(bill_date, ?), %1, COUNT(*), %2 FROM %3 WHERE %4 GROUP BY %5")
      .arg(packing == Packing::LinesWithCredit ? QStringLiteral("bill_type = 1") : QStringLiteral("1"),
           PackedList::listSql(PackedList::entrySql(entry)), table, where, groupBy);
}

// The kinds of a packed reading's fields, as packedReading lists them.
const std::vector<PackedList::Kind>& packedKinds(Packing packing) {
  using K = PackedList::Kind;
  static const std::vector<K> debits{K::Text, K::Number}, lines{K::Text, K::Text, K::Number};
  return packing == Packing::Debits ? debits : lines;
}

// Reads a packed reading whose day offsets count from `from` (bound before `params`); a list whose
// count of lines disagrees with its row's is refused. Each agent's lines are kept in one array,
// agent after agent, and sorted here, on the reading's own thread and not on the server: by day,
// then product code as a text, then amount, so the placing is the same every run; the debits
// that count towards the credit window are summed per agent, into what `out` holds already (the
// credit readings of several tables), as the only thing kept of a reading of debits.
void readStage(Db& db, const QString& sql, const QDate& from, const QVariantList& params, Packing packing,
               qint64 listBytes, StageBills& out) {
  enum Field { Day, Billed, Count, List };
  // The lines as they come, into one array: a growing array per agent costs an allocation every
  // few lines of its own.
  struct Read {
    quint32 agent;
    DayBill bill;
  };
  std::vector<Read> read;
  read.reserve(1 << 16);
  CodesInTurn agents(out.agents);
  qint64 product = -1;  // the last line's product
  const qint64 firstDay = from.toJulianDay();
  // Room for a day's lines of any unit (the session's default holds a few dozen).
  db.exec(QStringLiteral("SET SESSION group_concat_max_len = %1").arg(listBytes));
  QSqlQuery q = db.query(sql, QVariantList{sqlDate(from)} + params);
  while (q.next()) {
    const qint32 day = qint32(firstDay + q.value(Day).toLongLong());
    const bool billed = q.value(Billed).toLongLong() != 0;
    const qint64 entries = q.value(Count).toLongLong();
    if (BuildControl* control = db.control()) {
      control->addRows(entries);
      control->stopIfAsked();
    }
    const QByteArray list = q.value(List).toByteArray();
    const QString what = "bill lines of " + QDate::fromJulianDay(day).toString("dd/MM/yyyy");
    PackedList lines(list, packedKinds(packing), entries, what);
    const int amountAt = packing == Packing::Debits ? 1 : 2;
    while (lines.next()) {
      const QByteArrayView agentBytes = lines.bytes(0), codeBytes = lines.bytes(1);
      const std::string_view agentCode(agentBytes.data(), size_t(agentBytes.size()));
      const std::string_view code = packing == Packing::Debits ? std::string_view()
                                                               : std::string_view(codeBytes.data(), size_t(codeBytes.size()));
      QByteArrayView amountBytes = lines.bytes(amountAt);
      const bool counts = packing != Packing::LinesWithCredit || !amountBytes.endsWith('x');
      if (!counts) amountBytes.chop(1);
      bool ok = true;
      const Money amount = amountBytes.isEmpty() ? Money() : Money::parseBytes(amountBytes, &ok);
      if (!ok) PackedList::refuse(what);
      const quint32 agent = agents.id(agentCode);
      if (packing != Packing::Lines) {
        if (agent >= out.credit.size()) out.credit.resize(size_t(agent) + 1);
        if (counts && amount > Money()) out.credit[agent] += amount;
      }
      if (packing == Packing::Debits || !billed) continue;
      if (product < 0 || out.products.text(quint32(product)) != code) product = out.products.id(code);
      read.push_back({agent, {day, quint32(product), amount}});
    }
  }
  if (packing == Packing::Debits) return;
  // Agent after agent, each agent's lines in the order they came.
  const size_t agentCount = out.agents.size();
  out.firstBill.assign(agentCount + 1, 0);
  for (const Read& r : read) ++out.firstBill[r.agent + 1];
  for (size_t a = 0; a < agentCount; ++a) out.firstBill[a + 1] += out.firstBill[a];
  out.bills.resize(read.size());
  {
    std::vector<quint32> next(out.firstBill.begin(), out.firstBill.end() - 1);
    for (const Read& r : read) out.bills[next[r.agent]++] = r.bill;
  }
  std::vector<Read>().swap(read);
  // Products in the order of their codes as texts.
  std::vector<QString> codes;
  for (quint32 p = 0; p < out.products.size(); ++p) {
    const std::string_view c = out.products.text(p);
    codes.push_back(QString::fromUtf8(c.data(), qsizetype(c.size())));
  }
  std::vector<quint32> rank(codes.size());
  for (size_t p = 0; p < codes.size(); ++p)
    rank[p] = quint32(std::count_if(codes.begin(), codes.end(), [&](const QString& o) { return o < codes[p]; }));
  // A day's lines of one product lowest amount first: the dues they leave depend on their order
  // (a negative line raises them again), and the order the server sends them in depends on its path.
  const auto before = [&](const DayBill& a, const DayBill& b) {
    if (a.day != b.day) return a.day < b.day;
    if (a.product != b.product) return rank[a.product] < rank[b.product];
    return a.amount < b.amount;
  };
  // Read along the index by day, an agent's lines mostly come in this order already; only the
  // others are sorted.
  for (size_t a = 0; a < agentCount; ++a) {
    const auto from = out.bills.begin() + out.firstBill[a], to = out.bills.begin() + out.firstBill[a + 1];
    if (!std::is_sorted(from, to, before)) std::stable_sort(from, to, before);
  }
}

// The bill-line tables of the products the year knows, those that exist. Product codes become
// table names only when they are plain codes.
QStringList billLineTables(Db& db, const QString& schema) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
  QStringList wanted;
  BulkReader p(db, QStringLiteral("SELECT product_code FROM %1").arg(qualified(schema, "productmaster")));
  while (p.next())
    if (plain.match(p.text(0)).hasMatch()) wanted << p.text(0).toLower() + QStringLiteral("_billdetails");
  QStringList present;
  QVariantList params{schema};
  const QString sql = QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ? AND ") +
                      boundInList(QStringLiteral("table_name"), wanted, params);
  BulkReader t(db, sql, params);
  while (t.next()) present << t.text(0).toLower();
  QStringList out;
  for (const QString& w : wanted)
    if (present.contains(w) && !out.contains(w)) out << w;
  return out;
}

}  // namespace

QDate auditEndDate(const QDate& today) { return QDate(today.year(), today.month(), 1).addDays(-1); }

int creditMonths(std::optional<int> t) {
  if (t && *t == 0) return 1;
  if (t && *t == 2) return 4;
  return 2;
}

int firstAgeingMonth(std::optional<int> t) { return creditMonths(t) + 1; }

QStringList auditAgentCodes(const QString& typed) {
  QStringList out;
  for (QString c : typed.split(QLatin1Char(','))) {
    c = c.trimmed();
    while (c.startsWith(QLatin1Char('\'')) || c.endsWith(QLatin1Char('\''))) {
      if (c.startsWith(QLatin1Char('\''))) c.remove(0, 1);
      if (c.endsWith(QLatin1Char('\''))) c.chop(1);
      c = c.trimmed();
    }
    if (!c.isEmpty()) out << c;
  }
  return out;
}

AuditWorkbook buildAuditWorkbook(Db& db, const AuditWorkbookRequest& r) {
  AuditWorkbook book;
  const QDate end = r.endDate;
  const QString fin = r.schema;

  // Agents with their master row's type; the balance of every product at the end date is read
  // apart and summed here per agent, as the server's join of the agent's code finds its rows
  // (joined to the grouped balances, the server groups a year's rows through a temporary table).
  QVariantList p{r.unit};
  QString sql = QStringLiteral(
                    "SELECT d.agent_serialno, d.agent_code, m.agent_slno, m.agent_type"
                    " FROM %1 d LEFT JOIN %2 m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
                    " WHERE d.unit_code = ? AND d.agent_product_code = 'ZAV'")
                    .arg(qualified(fin, "circ_agdetails"), qualified(fin, "circ_agmaster"));
  if (!r.agentCodes.isEmpty()) sql += QStringLiteral(" AND ") + boundInList(QStringLiteral("d.agent_code"), r.agentCodes, p);
  sql += QStringLiteral(" ORDER BY d.agent_code");
  struct Agent {
    std::optional<int> type;
  };
  std::vector<Agent> agents;
  // The agents, their balances, the credit windows' debits and the two ageing stages, each window
  // and stage a month at a time (the daily lines' months in stretches of days, kPartsPerMonth;
  // disjoint stretches of the lines' index), are read at once, each reading on a connection of
  // its own.
  // The longest readings start first, so the connections stay busy to the end: the agents and
  // their balances, the first credit month of every table, then the ageing stages' pieces. The
  // balances walk the unit's balance rows of every period; on a busy server, or once other work
  // has pushed those rows out of its memory, that takes longer than a piece of lines, and listed
  // after the pieces it ran on alone at the end.
  std::vector<DbRead> first, reads;
  first.push_back([&](Db& on) {
    enum Field { Serial, Code, MasterSerial, Type };  // the select list, in its order
    BulkReader q(on, sql, p, 2048);
    while (q.next()) {
      AuditAgentRow row;
      row.serial = q.text(Serial);
      row.code = q.text(Code);
      row.hasMaster = !q.isNull(MasterSerial);
      Agent a;
      // A master row without a type counts as "others"; an agent without one as well.
      if (row.hasMaster) a.type = q.isNull(Type) ? 3 : q.toInt(Type);
      row.typeText = typeText(a.type);
      row.zav.resize(size_t(r.months));
      row.sun.resize(size_t(r.months));
      if (!row.hasMaster) book.withoutMaster << row.code;
      book.rows.push_back(row);
      agents.push_back(a);
    }
  });
  QHash<QString, Money> balances;  // by codeKey of the agent's code
  first.push_back([&](Db& on) {
    BulkReader q(on,
                 QStringLiteral("SELECT os_agent_code, COALESCE(os_total_os, 0) FROM %1 WHERE os_to_date = ? AND unit_code = ?")
                     .arg(qualified(fin, "circ_outstanding")),
                 {sqlDate(end), r.unit}, 4096);
    while (q.next()) balances[codeKey(q.text(0))] += Money::parseBytes(q.bytes(1));
  });

  // The credit windows' debits of every bill-line table, per agent and month, over the longest
  // window (four months up to the end date).
  const QStringList tables = billLineTables(db, fin);
  constexpr int kCreditMonths = 4;
  const QString dailyTable = QStringLiteral("zav_billdetails");
  const int lastStageOne = std::min(6, r.months);
  // The daily lines of the window's months that the first ageing stage reads anyway are summed
  // from that reading: grouped on the server, each of those months costs it more than the
  // reading of its lines.
  const auto creditInStage = [&](int k) { return k >= 2 && k <= lastStageOne && tables.contains(dailyTable); };
  // The end date's month, which no ageing stage reads, in stretches of days like the stages'
  // months: on one connection, a large unit's month outlasts every other reading.
  struct CreditPiece {
    int k;
    QDate from, to;
  };
  std::vector<CreditPiece> creditPieces;
  for (int k = 1; k <= (tables.isEmpty() ? 0 : kCreditMonths); ++k) {
    const QDate from = monthStart(end, k), to = std::min(monthEnd(end, k), end);
    for (const auto& [a, b] : dayParts(from, to, k == 1 ? kPartsPerMonth : 1)) creditPieces.push_back({k, a, b});
  }
  std::vector<StageBills> creditMonthsRead(creditPieces.size());
  for (size_t i = 0; i < creditPieces.size(); ++i)
    (creditPieces[i].k == 1 ? first : reads).push_back([&, i](Db& on) {
      // The debits of each table's lines summed here per agent: grouped by agent on the server,
      // each stretch costs it a temporary table and more time than reading its lines.
      const CreditPiece& piece = creditPieces[i];
      for (const QString& t : tables) {
        if (t == dailyTable && creditInStage(piece.k)) continue;
        readStage(on,
                  packedReading(qualified(fin, t), Packing::Debits,
                                QStringLiteral("unit_code = ? AND bill_type IN (1, 3, 5, 8) AND bill_date BETWEEN ? AND ?"
                                               " AND bill_debit_amount > 0 AND COALESCE(bill_rec_no, '') <> 'JE00011'"),
                                QStringLiteral("bill_type, bill_date")),
                  piece.from, {r.unit, sqlDate(piece.from), sqlDate(piece.to)}, Packing::Debits, r.packedListBytes,
                  creditMonthsRead[i]);
      }
    });

  // The bills of the two ageing stages: months 2 to 6 from the daily bill lines, months 7 to M
  // from the earlier bill model's lines.
  // Stage one's months in stretches of days (kPartsPerMonth), each month's in day order.
  std::vector<std::vector<StageBills>> stageOneMonths(size_t(std::max(0, lastStageOne - 1)));
  std::vector<StageBills> stageTwoMonths(size_t(std::max(0, r.months - 6)));
  for (int k = 2; k <= lastStageOne; ++k) {
    const auto parts = dayParts(monthStart(end, k), monthEnd(end, k), kPartsPerMonth);
    stageOneMonths[size_t(k - 2)].resize(parts.size());
    for (size_t part = 0; part < parts.size(); ++part) first.push_back([&, k, part, from = parts[part].first,
                                                                        to = parts[part].second](Db& on) {
      // The credit window's months also give their debits of other types: those that count.
      const bool withCredit = creditInStage(k) && k <= kCreditMonths;
      readStage(on,
                withCredit ? packedReading(qualified(fin, dailyTable), Packing::LinesWithCredit,
                                           QStringLiteral("unit_code = ? AND bill_type IN (1, 3, 5, 8) AND bill_date BETWEEN ? AND ?"
                                                          " AND (bill_type = 1 OR bill_debit_amount > 0"
                                                          " AND COALESCE(bill_rec_no, '') <> 'JE00011')"),
                                           QStringLiteral("bill_type, bill_date"))
                           : packedReading(qualified(fin, dailyTable), Packing::Lines,
                                           QStringLiteral("unit_code = ? AND bill_type = 1 AND bill_date BETWEEN ? AND ?"),
                                           QStringLiteral("bill_date")),
                from, {r.unit, sqlDate(from), sqlDate(to)}, withCredit ? Packing::LinesWithCredit : Packing::Lines, r.packedListBytes,
                stageOneMonths[size_t(k - 2)][part]);
    });
  }
  for (int k = 7; k <= r.months; ++k)
    first.push_back([&, k](Db& on) {
      readStage(on,
                packedReading(qualified(fin, "circ_dlybilldetails"), Packing::Lines,
                              QStringLiteral("unit_code = ? AND bill_ac_code = 'BILL' AND bill_pdt_code IN ('ZAV', 'SUN')"
                                             " AND bill_date BETWEEN ? AND ?"),
                              QStringLiteral("bill_date")),
                monthStart(end, k), {r.unit, sqlDate(monthStart(end, k)), sqlDate(monthEnd(end, k))}, Packing::Lines, r.packedListBytes,
                stageTwoMonths[size_t(k - 7)]);
    });
  first.insert(first.end(), reads.begin(), reads.end());
  runReadsAtOnce(db, first);
  if (book.rows.empty()) return book;
  for (AuditAgentRow& row : book.rows) {
    const auto balance = balances.constFind(codeKey(row.code));
    if (balance != balances.constEnd()) row.ledger = *balance;
  }

  // The credit windows' debits per agent and month: from the credit readings and from stage
  // one's months of the window, the readings of each month k.
  std::vector<std::vector<const StageBills*>> creditOf(size_t(kCreditMonths) + 1);
  for (size_t i = 0; i < creditPieces.size(); ++i) creditOf[size_t(creditPieces[i].k)].push_back(&creditMonthsRead[i]);
  for (int k = 2; k <= std::min(kCreditMonths, lastStageOne); ++k)
    for (const StageBills& part : stageOneMonths[size_t(k - 2)]) creditOf[size_t(k)].push_back(&part);
  // A month's pieces in day order: stage one's stretches of days, stage two's whole month.
  const auto piecesOf = [&](int k) -> std::vector<const StageBills*> {
    std::vector<const StageBills*> out;
    if (k <= 6)
      for (const StageBills& part : stageOneMonths[size_t(k - 2)]) out.push_back(&part);
    else
      out.push_back(&stageTwoMonths[size_t(k - 7)]);
    return out;
  };
  struct Piece {
    const StageBills* bills;
    qint64 zav, sun;
  };
  std::vector<std::vector<Piece>> pieces(size_t(r.months) + 1);  // per month k
  for (int k = 2; k <= r.months; ++k)
    for (const StageBills* b : piecesOf(k)) pieces[size_t(k)].push_back({b, b->product("ZAV"), b->product("SUN")});

  // Each agent's row is placed on its own, from what was read: the agents in a few stretches at
  // once, each stretch on a thread of its own.
  const auto place = [&](size_t i) {
    AuditAgentRow& row = book.rows[i];
    if (!row.ledger || *row.ledger <= Money()) return;
    const std::optional<int> type = agents[i].type;
    const QByteArray code = row.code.toUtf8();
    const std::string_view agent(code.constData(), size_t(code.size()));
    Money allowed;
    for (int k = 1; k <= std::min(creditMonths(type), kCreditMonths); ++k)
      for (const StageBills* piece : creditOf[size_t(k)]) allowed += piece->creditOf(agent);
    if (allowed >= *row.ledger) {
      row.credit = *row.ledger;
      return;
    }
    row.credit = allowed;
    Money dues = *row.ledger - allowed;
    row.balance = dues;
    for (int k = firstAgeingMonth(type); k <= r.months && dues > Money(); ++k) {
      for (const Piece& piece : pieces[size_t(k)]) {
        for (const DayBill& bill : piece.bills->of(agent)) {
          std::optional<Money>* cell = qint64(bill.product) == piece.zav   ? &row.zav[size_t(k - 1)]
                                       : qint64(bill.product) == piece.sun ? &row.sun[size_t(k - 1)]
                                                                           : nullptr;
          if (cell) *cell = cell->value_or(Money()) + std::min(bill.amount, dues);
          // Every line lowers the dues, whatever its product.
          dues -= bill.amount;
          if (dues < Money()) dues = Money();
        }
      }
    }
    row.oldDues = dues;
  };
  constexpr size_t kPlacingThreads = 4, kAgentsPerThread = 2000;
  const size_t stretches = std::clamp<size_t>(book.rows.size() / kAgentsPerThread, 1, kPlacingThreads);
  const auto placeStretch = [&](size_t s) {
    for (size_t i = book.rows.size() * s / stretches; i < book.rows.size() * (s + 1) / stretches; ++i) place(i);
  };
  std::vector<std::future<void>> placing;
  for (size_t s = 1; s < stretches; ++s) placing.push_back(std::async(std::launch::async, placeStretch, s));
  placeStretch(0);
  for (std::future<void>& f : placing) f.get();
  return book;
}

namespace {

// The heads stand in rows 2 and 3.
constexpr int kUpperHeadRow = 2;

// The sheet's columns: the agent's, a daily and a Sunday column for each of the `months` months
// before `end` (the latest first), the old dues.
QList<ReportColumn> auditColumns(const QDate& end, int months) {
  const QLocale c = QLocale::c();
  QList<NamedColumn> cols{
      {AuditCol::Serial, {.caption = "AgSerial", .width = 0}},
      {AuditCol::Code, {.caption = "Agent", .width = 2000, .caption2 = "Code"}},
      {AuditCol::Type, {.caption = "Agent", .width = 2000, .caption2 = "Type"}},
      {AuditCol::Ledger, {.caption = "Led.Bal", .width = 2000, .caption2 = c.toString(end, QStringLiteral("d-M-yy"))}},
      {AuditCol::CreditAllowed, {.caption = "Credit", .width = 2000, .caption2 = "Allowed"}},
      {AuditCol::Balance, {.caption = "Balance", .width = 2000}}};
  for (int k = 1; k <= months; ++k) {
    cols.append({auditZavColumn(k),
                 {.caption = c.toString(monthStart(end, k), QStringLiteral("MMM-yy")), .width = 1500, .caption2 = "ZAV"}});
    cols.append({auditSunColumn(k), {.width = 1500, .caption2 = "SUN"}});
  }
  cols.append({auditOldDuesColumn(months), {.caption = "Old", .width = 2000, .caption2 = "Dues"}});
  return namedColumns(cols);
}

}  // namespace

void setAuditSheet(ReportSheet& s, const QString& unit, const QDate& end, int months) {
  s.clearAll();
  s.setShowRowHeadings(false);
  s.setShowColumnHeadings(false);
  const int last = auditOldDuesColumn(months);
  s.setColumnCount(last);
  s.setRowCount(3);
  s.setText(1, AuditCol::Code, QStringLiteral("ABC Audit Report as on ") + shortDate(end) + QStringLiteral(" | ") + unit);
  const QList<ReportColumn> columns = auditColumns(end, months);
  writeColumnHeads(s, kUpperHeadRow, columns);
  for (int col = 1; col <= columns.size(); ++col)
    if (!columns[col - 1].caption2.isNull()) s.setText(kUpperHeadRow + 1, col, columns[col - 1].caption2);
  s.setFont({1, AuditCol::Serial, 3, last}, arial8(true));
  s.setActiveCell(2, 1);
}

void writeAuditSheet(ReportSheet& s, const AuditWorkbook& book, int months) {
  const int last = auditOldDuesColumn(months);
  int r = 3;
  auto put = [&s](int row, int col, const std::optional<Money>& m) {
    if (m) s.setNumber(row, col, m->toDouble());
  };
  for (const AuditAgentRow& a : book.rows) {
    ++r;
    s.setText(r, AuditCol::Serial, a.serial);
    s.setText(r, AuditCol::Code, a.code);
    if (!a.typeText.isEmpty()) s.setText(r, AuditCol::Type, a.typeText);
    put(r, AuditCol::Ledger, a.ledger);
    put(r, AuditCol::CreditAllowed, a.credit);
    put(r, AuditCol::Balance, a.balance);
    for (int k = 1; k <= months; ++k) {
      put(r, auditZavColumn(k), a.zav[size_t(k - 1)]);
      put(r, auditSunColumn(k), a.sun[size_t(k - 1)]);
    }
    put(r, last, a.oldDues);
  }
  if (r > 3) s.setFont({4, AuditCol::Serial, r, last}, arial8(false));
  s.setActiveCell(2, 1);
}

}  // namespace circ
