#include "ledgers/core/ProformaOutstandingRows.h"

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/CodeWeights.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/SqlPart.h"
#include "common/core/ParallelReads.h"
#include "copies/core/AgentStretches.h"
#include "copies/core/CopiesOnDate.h"

#include <QSet>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace circ {

namespace {

// The summed figures' columns, one for each bit of ProformaFigure in its order, and where each
// is summed.
struct FigureColumn {
  const char* column;
  Money ProformaOutstandingRow::*money;
  qint64 ProformaOutstandingRow::*count;
};
using Row = ProformaOutstandingRow;
const FigureColumn kFigureColumns[] = {
    {"os_op_bal", &Row::opening, nullptr},          {"os_prev_sale_copies", nullptr, &Row::prevSaleCopies},
    {"os_prev_bill", &Row::prevBill, nullptr},      {"os_prev_short_amt", &Row::prevShort, nullptr},
    {"os_sale_copy", nullptr, &Row::saleCopies},    {"os_sale_amt", &Row::saleAmount, nullptr},
    {"os_ret_copy", nullptr, &Row::returnCopies},   {"os_ret_amt", &Row::returnAmount, nullptr},
    {"os_receipt", &Row::receipt, nullptr},         {"os_short_amt", &Row::shortAmount, nullptr},
    {"os_collectable", &Row::collectable, nullptr}, {"os_closing_bal", &Row::closing, nullptr},
};

// A details row that the request counts, with what the rows show of it.
struct Agent {
  ProformaOutstandingRow shown;  // its code, names, promoter and area, no figures
  double priority = 0;
  int agentId = 0;  // the agent code as the server tells codes apart
};

// A number for each key, given in the order the keys are first met.
int idOf(QHash<QString, int>& ids, const QString& key) {
  auto it = ids.constFind(key);
  if (it == ids.constEnd()) it = ids.insert(key, int(ids.size()));
  return it.value();
}

// One row of the result while it is summed, with the keys it is ordered by.
struct Group {
  ProformaOutstandingRow row;
  const Agent* last = nullptr;  // the details row the last outstanding row met
  double priority = 0;
  qint64 key = 0;  // the agent, the agent and period start, or the period start and promoter
};

// The larger of the two under the server's text order (MAX() of a text column).
void keepMax(QString& kept, const QString& seen) {
  if (compareCodeText(seen, kept) > 0 && codeKey(seen) != codeKey(kept)) kept = seen;
}

// Each shown value of `into` the largest of its own and those of `seen`, as MAX() gives it: the
// same agent met through another details row (another product's), or in another piece.
void keepLargest(Group& into, const ProformaOutstandingRow& seen, double priority) {
  ProformaOutstandingRow& row = into.row;
  for (auto field : {&ProformaOutstandingRow::name, &ProformaOutstandingRow::location,
                     &ProformaOutstandingRow::areaCode, &ProformaOutstandingRow::areaName,
                     &ProformaOutstandingRow::areaGroupCode, &ProformaOutstandingRow::areaGroupName,
                     &ProformaOutstandingRow::promoterCode, &ProformaOutstandingRow::promoterName})
    keepMax(row.*field, seen.*field);
  into.priority = std::max(into.priority, priority);
}

void addFigures(ProformaOutstandingRow& to, const ProformaOutstandingRow& from) {
  to.opening += from.opening;
  to.prevSaleCopies += from.prevSaleCopies;
  to.prevBill += from.prevBill;
  to.prevShort += from.prevShort;
  to.saleCopies += from.saleCopies;
  to.saleAmount += from.saleAmount;
  to.returnCopies += from.returnCopies;
  to.returnAmount += from.returnAmount;
  to.receipt += from.receipt;
  to.shortAmount += from.shortAmount;
  to.collectable += from.collectable;
  to.closing += from.closing;
}

// Where a piece keeps each row it sums: per period start (one for the readings per agent), the
// row of each agent number, so that a row of the piece costs no look-up by key.
class Slots {
 public:
  explicit Slots(size_t width) : width_(width) {}
  // The group number + 1 of `id` on `day` (0: none yet), to be set by the caller.
  int& at(qint64 day, int id) {
    if (!current_ || day != day_) {
      std::vector<int>& v = byDay_[day];
      if (v.empty()) v.assign(width_, 0);
      current_ = &v;
      day_ = day;
    }
    return (*current_)[size_t(id)];
  }

 private:
  size_t width_;
  std::unordered_map<qint64, std::vector<int>> byDay_;
  std::vector<int>* current_ = nullptr;
  qint64 day_ = 0;
};

// The codes of one period's rows of a product in the order they came, with the details row each
// met. The index of the periods gives every period's rows in the same order of agents, so a row's
// code is nearly always the one after the last found in the period before: one comparison of
// bytes in place of a look-up among every agent's codes.
class PeriodCodes {
 public:
  using Seed = std::vector<std::pair<QByteArray, const Agent*>>;
  // The codes the first period is expected in: the details rows' in order.
  explicit PeriodCodes(const Seed& seed) {
    for (const auto& [exact, agent] : seed) add(exact, agent);
  }
  // The details row met by the code at the place the period before had next (or a few places
  // on, past agents without a row in this period), or false.
  bool find(QByteArrayView exact, const Agent*& agent) {
    for (size_t at = next_; at < before_.size() && at < next_ + 4; ++at) {
      const Entry& e = before_[at];
      if (QByteArrayView(beforeBytes_.constData() + e.offset, e.size) == exact) {
        agent = e.agent;
        next_ = at + 1;
        return true;
      }
    }
    return false;
  }
  void add(QByteArrayView exact, const Agent* agent) {
    now_.push_back({nowBytes_.size(), exact.size(), agent});
    nowBytes_.append(exact);
  }
  void startPeriod() {
    std::swap(before_, now_);
    std::swap(beforeBytes_, nowBytes_);
    now_.clear();
    nowBytes_.clear();
    next_ = 0;
  }

 private:
  struct Entry {
    qsizetype offset, size;
    const Agent* agent;
  };
  std::vector<Entry> before_, now_;
  QByteArray beforeBytes_, nowBytes_;
  size_t next_ = 0;
};

// Ranks of the codes of `texts` in the server's order of them, the same for codes it tells apart
// no more (case, trailing blanks): sorting by rank costs no comparison of text per pair of rows.
QHash<QString, int> serverRanks(const QSet<QString>& texts) {
  std::vector<QString> sorted(texts.cbegin(), texts.cend());
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return compareCodeText(a, b) < 0; });
  QHash<QString, int> rankOfKey, out;
  for (const QString& t : sorted) {
    const QString key = codeKey(t);
    auto k = rankOfKey.constFind(key);
    if (k == rankOfKey.constEnd()) k = rankOfKey.insert(key, int(rankOfKey.size()));
    out.insert(t, k.value());
  }
  return out;
}

// `sql` limited to stretch `s` of `bounds` on the outstanding rows' agent code, with its values.
std::pair<QString, QVariantList> inStretch(const QString& sql, const QVariantList& p, const QStringList& bounds,
                                           qsizetype s) {
  std::pair<QString, QVariantList> out{sql, p};
  const SqlPart stretch = inAgentStretch("o.os_agent_code", bounds, s);
  if (!stretch.isEmpty()) {
    out.first += " AND " + stretch.sql;
    out.second << stretch.params;
  }
  return out;
}

// From..To cut into at most `pieces` stretches of about as many days, in order, together every
// day; a range of no days stays one stretch (it reads nothing).
std::vector<std::pair<QDate, QDate>> dayStretches(const QDate& from, const QDate& to, qsizetype pieces) {
  std::vector<std::pair<QDate, QDate>> out;
  if (!from.isValid() || !to.isValid() || to < from) return {{from, to}};
  const qint64 days = from.daysTo(to) + 1;
  const qint64 n = std::clamp<qint64>(pieces, 1, days);
  for (qint64 i = 0; i < n; ++i) out.emplace_back(from.addDays(days * i / n), from.addDays(days * (i + 1) / n - 1));
  return out;
}

// Adds the wanted figures read from column `c` on (in the order of `wanted`) to `row`.
void addFiguresRead(const BulkReader& q, int c, const std::vector<const FigureColumn*>& wanted,
                    ProformaOutstandingRow& row) {
  for (const FigureColumn* f : wanted) {
    if (f->money) row.*(f->money) += Money::parseBytes(q.bytes(c));
    else row.*(f->count) += q.integer(c);
    ++c;
  }
}

// Whether product and agent codes `a` (apart by a NUL) come before `b` in the server's order.
bool codesBefore(QByteArrayView a, QByteArrayView b) {
  const qsizetype ca = a.indexOf('\0'), cb = b.indexOf('\0');
  const int product = compareCodeText(QString::fromUtf8(a.first(ca)), QString::fromUtf8(b.first(cb)));
  if (product != 0) return product < 0;
  return compareCodeText(QString::fromUtf8(a.sliced(ca + 1)), QString::fromUtf8(b.sliced(cb + 1))) < 0;
}


// The periods' rows by promoter. The outstanding rows are read as they lie in the index of the
// periods with their figures, a stretch of period starts a piece, and summed here per period and
// promoter, exact thousandths as the server's DECIMAL sums; each row's agent is found here among
// the details rows read once beside them. Grouped on the server, every row cost an update of each
// sum in its grouping table, and joined to its details row there, the reading went through the
// table's own pages (larger than the server's buffer pool at a large unit) rather than the
// index's.
//
// A row whose codes are written otherwise than its details row's is found by the codes' weights
// under the tables' collation, as the join found it (an accent or a sharp s the collation ignores
// included): plain ASCII codes are weighed here, any other by the server once the pieces are read.
// Each period's promoter shows its code as its agents' details rows write it, as the grouped
// join showed it: that of the first of them in the order of product and agent code.
std::vector<ProformaOutstandingRow> readPeriodsByPromoter(Db& db, const ProformaOutstandingRequest& r) {
  std::vector<ProformaOutstandingRow> out;
  if (!r.from.isValid() || !r.to.isValid() || r.to < r.from) return out;
  std::vector<const FigureColumn*> wanted;
  QString figures;
  for (unsigned i = 0; i < std::size(kFigureColumns); ++i)
    if (r.figures & (1u << i)) {
      wanted.push_back(&kFigureColumns[i]);
      figures += QStringLiteral(", o.") + QLatin1String(kFigureColumns[i].column);
    }

  // The details rows that count: the unit's agents of the ticked products whose promoter is a
  // promoter of the unit, each with the number of its promoter (a promoter row a number) and the
  // promoter's code as it writes it.
  struct Promoter {
    QString code, name;
  };
  struct Details {
    int promoter = 0;
    int shownCode = 0;  // among shownCodes
    QByteArray codes;   // product and agent as read, apart by a NUL
  };
  std::vector<Promoter> promoters;
  std::vector<Details> details;
  std::vector<QString> shownCodes;
  QHash<QByteArray, int> exactly;  // their product and agent codes exactly as the rows hold them
  // The codes' weights under the collation of the details rows whose codes are not plain ASCII
  // (the others are weighed here, as the server weighs them where `weighedHere`).
  QHash<int, QByteArray> weighedByServer;
  bool weighedHere = true;
  {
    QVariantList p{r.unit};
    QStringList where{"d.unit_code = ?"};
    where << boundInList("d.agent_product_code", r.products, p);
    if (r.code) {
      where << "d.agent_promoter_code = ?";
      p << *r.code;
    }
    BulkReader q(db,
                 "SELECT d.agent_product_code, d.agent_code, f.promoter_code, f.promoter_name, d.agent_promoter_code, " +
                     weighedUnlessAscii("d.agent_product_code") + ", " + weighedUnlessAscii("d.agent_code") + " FROM " +
                     qualified(r.schema, "circ_agdetails") + " d JOIN " + qualified(r.schema, "fieldpromoter") +
                     " f ON f.unit_code = d.unit_code AND f.promoter_code = d.agent_promoter_code WHERE " +
                     where.join(" AND "),
                 p);
    QHash<QString, int> numbers;
    QHash<QByteArray, int> numberOfCode;  // the promoter codes as read
    QHash<QByteArray, int> shownOf;       // the details rows' promoter codes as read
    QByteArray exact;
    while (q.next()) {
      auto c = numberOfCode.constFind(q.bytes(2).toByteArray());
      if (c == numberOfCode.constEnd()) {
        const QString code = q.text(2);
        const int n = idOf(numbers, codeKey(code));
        if (size_t(n) == promoters.size()) promoters.push_back({code, q.text(3)});
        c = numberOfCode.insert(q.bytes(2).toByteArray(), n);
      }
      auto shown = shownOf.constFind(QByteArray::fromRawData(q.bytes(4).data(), q.bytes(4).size()));
      if (shown == shownOf.constEnd()) {
        shown = shownOf.insert(q.bytes(4).toByteArray(), int(shownCodes.size()));
        shownCodes.push_back(q.text(4));
      }
      exact.clear();
      exact.append(q.bytes(0)).append('\0').append(q.bytes(1));
      const int at = int(details.size());
      const QByteArray codes = exact;
      exactly.insert(codes, at);
      // A code other than plain ASCII comes weighed by the server; one of plain ASCII is weighed here.
      if (!q.isNull(5) || !q.isNull(6))
        weighedByServer.insert(at, (q.isNull(5) ? serverCodeKey(q.bytes(0)) : q.bytes(5).toByteArray()) + '\0' +
                                       (q.isNull(6) ? serverCodeKey(q.bytes(1)) : q.bytes(6).toByteArray()));
      details.push_back({c.value(), shown.value(), codes});
    }
  }
  if (promoters.empty()) return out;
  {
    // Whether the collation weighs plain ASCII codes as serverCodeKey does: a few of the unit's.
    QVariantList p{r.unit};
    BulkReader q(db,
                 "SELECT agent_product_code, HEX(WEIGHT_STRING(RTRIM(agent_product_code))), agent_code,"
                 " HEX(WEIGHT_STRING(RTRIM(agent_code))) FROM " + qualified(r.schema, "circ_agdetails") +
                     " WHERE unit_code = ? AND LENGTH(agent_code) = CHAR_LENGTH(agent_code)"
                     " AND LENGTH(agent_product_code) = CHAR_LENGTH(agent_product_code) LIMIT 64",
                 p);
    while (q.next())
      for (const int k : {0, 2})
        if (serverCodeKey(q.bytes(k)) != q.bytes(k + 1)) weighedHere = false;
  }

  // A large unit's periods in stretches of period starts at once, each product's apart, several
  // a connection: the driver holds a piece's whole result until it is read, and whichever
  // connection is done first takes the next. A piece of one product reads no product code a row.
  const qsizetype connections = kPooledReadConnections + 1;
  const qsizetype pieceCount =
      exactly.size() < kAgentsPerStretch ? 1 : std::min(4 * connections, std::max(connections, qsizetype(r.from.daysTo(r.to) / 7)));
  const std::vector<std::pair<QDate, QDate>> stretches = dayStretches(r.from, r.to, pieceCount);
  // The ticked products, each once as the server tells them apart.
  QStringList products;
  {
    QSet<QString> seen;
    for (const QString& x : r.products)
      if (!seen.contains(codeKey(x))) {
        seen.insert(codeKey(x));
        products << x;
      }
  }
  struct Piece {
    QByteArray product;  // the product's code as ticked, then the NUL before the agent's
    QDate from, to;
  };
  std::vector<Piece> parts;
  for (const auto& [from, to] : stretches)
    for (const QString& x : products) parts.push_back({x.toUtf8() + '\0', from, to});
  const QVariantList p{r.unit, r.from, r.to};
  const QString sql = "SELECT o.os_agent_code, o.os_from_date, o.os_to_date" + figures + " FROM " +
                      qualified(r.schema, "circ_proforma_outstanding") +
                      " o WHERE o.unit_code = ? AND o.os_to_date BETWEEN ? AND ? AND o.product_code = ?"
                      // A period lies inside From..To: it starts within the piece's days and ends
                      // on or before To.
                      " AND o.os_from_date BETWEEN ? AND ?";
  const qint64 firstDay = r.from.toJulianDay();
  const size_t days = size_t(r.from.daysTo(r.to) + 1);
  // A row left for the server to weigh its codes, with its figures.
  struct Unweighed {
    QByteArray exact;
    ProformaOutstandingRow row;
  };
  struct Sums {
    std::vector<Group> groups;
    std::vector<int> shownBy;  // per group: the details row whose promoter code it shows
    // The group number + 1 of each promoter by the period's first day (0: none yet).
    std::vector<std::vector<int>> groupAt;
    std::vector<Unweighed> unweighed;
  };
  // Whether details row `at` shows its promoter's code rather than row `shown`: the first in the
  // order of product and agent code, where they write the code otherwise.
  const auto showsBefore = [&](int at, int shown) {
    return at != shown && details[size_t(at)].shownCode != details[size_t(shown)].shownCode &&
           codesBefore(details[size_t(at)].codes, details[size_t(shown)].codes);
  };
  // The group of the period starting `from` of details row `at`'s promoter, made when first met.
  const auto groupOf = [&](Sums& sums, int at, const QDate& from, const QDate& to) -> ProformaOutstandingRow& {
    const Details& row = details[size_t(at)];
    std::vector<int>& byPromoter = sums.groupAt[size_t(from.toJulianDay() - firstDay)];
    if (byPromoter.empty()) byPromoter.assign(promoters.size(), 0);
    int& slot = byPromoter[size_t(row.promoter)];
    if (slot == 0) {
      sums.groups.emplace_back();
      sums.shownBy.push_back(at);
      slot = int(sums.groups.size());
      Group& g = sums.groups.back();
      g.key = (from.toJulianDay() << 32) | row.promoter;
      g.row.from = from;
      g.row.to = to;
    }
    int& shown = sums.shownBy[size_t(slot - 1)];
    if (showsBefore(at, shown)) shown = at;
    ProformaOutstandingRow& g = sums.groups[size_t(slot - 1)].row;
    if (to > g.to) g.to = to;
    return g;
  };
  const QHash<QByteArray, int>& byExactCodes = exactly;
  // The details rows by their codes' weights, made when a piece first meets codes held otherwise
  // than in any details row.
  QHash<QByteArray, int> byWeights;
  std::once_flag weighed;
  const auto keyOfWeights = [&] {
    std::call_once(weighed, [&] {
      for (auto x = exactly.constBegin(); x != exactly.constEnd(); ++x) {
        const auto server = weighedByServer.constFind(x.value());
        if (server != weighedByServer.constEnd()) {
          byWeights.insert(*server, x.value());
          continue;
        }
        const qsizetype cut = x.key().indexOf('\0');
        byWeights.insert(serverCodeKey(QByteArrayView(x.key()).first(cut)) + '\0' +
                             serverCodeKey(QByteArrayView(x.key()).sliced(cut + 1)),
                         x.value());
      }
    });
    return &byWeights;
  };
  std::vector<Sums> pieces(parts.size());
  std::vector<DbRead> reads;
  for (size_t s = 0; s < parts.size(); ++s)
    reads.push_back([&, s](Db& on) {
      const Piece& part = parts[s];
      const QByteArrayView product = QByteArrayView(part.product).chopped(1);
      const bool asciiProduct = plainAscii(product);
      Sums& piece = pieces[s];
      piece.groupAt.resize(days);
      // Codes held otherwise than in any details row, with the details row they meet (-1: none,
      // -2: the server weighs them).
      QHash<QByteArray, int> met;
      QByteArray exact;
      BulkReader q(on, sql, p + QVariantList{QString::fromUtf8(product), part.from, part.to});
      while (q.next()) {
        exact.clear();
        exact.append(part.product).append(q.bytes(0));
        int at;
        if (const auto k = byExactCodes.constFind(exact); k != byExactCodes.constEnd()) {
          at = k.value();
        } else {
          auto m = met.find(exact);
          if (m == met.end()) {
            int found = -2;
            if (weighedHere && asciiProduct && plainAscii(q.bytes(0)))
              found = keyOfWeights()->value(serverCodeKey(product) + '\0' + serverCodeKey(q.bytes(0)), -1);
            m = met.insert(exact, found);
          }
          at = m.value();
        }
        if (at == -1) continue;
        const QDate from = q.date(1), to = q.date(2);
        if (at == -2) {
          Unweighed u{exact, {}};
          u.row.from = from;
          u.row.to = to;
          addFiguresRead(q, 3, wanted, u.row);
          piece.unweighed.push_back(std::move(u));
          continue;
        }
        addFiguresRead(q, 3, wanted, groupOf(piece, at, from, to));
      }
    });
  runReadsAtOnce(db, reads);

  // The codes the server weighs, under the collation of the outstanding rows' columns.
  QSet<QByteArray> toWeigh;
  for (const Sums& piece : pieces)
    for (const Unweighed& u : piece.unweighed) toWeigh.insert(u.exact);
  if (!toWeigh.isEmpty()) {
    QHash<QString, QString> collation;
    BulkReader c(db,
                 "SELECT column_name, collation_name FROM information_schema.columns WHERE table_schema ="
                 " IFNULL(NULLIF(?, ''), DATABASE()) AND table_name = 'circ_proforma_outstanding'"
                 " AND column_name IN ('product_code', 'os_agent_code')",
                 {r.schema});
    while (c.next()) collation.insert(c.text(0).toLower(), c.text(1));
    const auto weighedSql = [&](const QString& column) {
      const QString name = collation.value(column);
      return "HEX(WEIGHT_STRING(RTRIM(CONVERT(? USING utf8mb4)" +
             (isSafeIdentifier(name) ? " COLLATE " + name : QString()) + ")))";
    };
    // Under a collation that weighs plain ASCII otherwise than serverCodeKey, every details row
    // by the server's weights of its codes.
    QHash<QByteArray, int> detailsByServer;
    if (!weighedHere) {
      QVariantList dp{r.unit};
      BulkReader d(db,
                   "SELECT agent_product_code, agent_code, HEX(WEIGHT_STRING(RTRIM(agent_product_code))),"
                   " HEX(WEIGHT_STRING(RTRIM(agent_code))) FROM " + qualified(r.schema, "circ_agdetails") +
                       " WHERE unit_code = ? AND " + boundInList("agent_product_code", r.products, dp),
                   dp);
      QByteArray exact;
      while (d.next()) {
        exact.clear();
        exact.append(d.bytes(0)).append('\0').append(d.bytes(1));
        if (const auto x = exactly.constFind(exact); x != exactly.constEnd())
          detailsByServer.insert(d.bytes(2).toByteArray() + '\0' + d.bytes(3).toByteArray(), x.value());
      }
    }
    const QHash<QByteArray, int>& keys = weighedHere ? *keyOfWeights() : detailsByServer;
    const QList<QByteArray> codes(toWeigh.cbegin(), toWeigh.cend());
    QHash<QByteArray, int> weighedTo;
    constexpr qsizetype kCodesAStatement = 200;
    for (qsizetype from = 0; from < codes.size(); from += kCodesAStatement) {
      QStringList selects;
      QVariantList v;
      for (qsizetype i = from; i < std::min(codes.size(), from + kCodesAStatement); ++i) {
        selects << QStringLiteral("SELECT %1, ").arg(i) + weighedSql("product_code") + ", " + weighedSql("os_agent_code");
        const qsizetype cut = codes[i].indexOf('\0');
        v << QString::fromUtf8(codes[i].first(cut)) << QString::fromUtf8(codes[i].sliced(cut + 1));
      }
      BulkReader w(db, selects.join(" UNION ALL "), v);
      while (w.next())
        weighedTo.insert(codes[qsizetype(w.integer(0))], keys.value(w.bytes(1).toByteArray() + '\0' + w.bytes(2).toByteArray(), -1));
    }
    for (Sums& piece : pieces)
      for (Unweighed& u : piece.unweighed)
        if (const int at = weighedTo.value(u.exact, -1); at >= 0) addFigures(groupOf(piece, at, u.row.from, u.row.to), u.row);
  }

  // The pieces' rows together (a period and promoter has rows of each product), each shown with
  // its promoter's code as its details rows write it, and its name.
  std::vector<Group> groups;
  std::vector<int> shownBy;
  QHash<qint64, size_t> at;
  for (Sums& piece : pieces) {
    for (size_t k = 0; k < piece.groups.size(); ++k) {
      Group& n = piece.groups[k];
      const auto g = at.constFind(n.key);
      if (g != at.constEnd()) {
        Group& into = groups[g.value()];
        if (n.row.to > into.row.to) into.row.to = n.row.to;
        addFigures(into.row, n.row);
        if (showsBefore(piece.shownBy[k], shownBy[g.value()])) shownBy[g.value()] = piece.shownBy[k];
        continue;
      }
      at.insert(n.key, groups.size());
      n.row.promoterName = promoters[size_t(n.key & 0xffffffff)].name;
      groups.push_back(std::move(n));
      shownBy.push_back(piece.shownBy[k]);
    }
    Sums().groups.swap(piece.groups);
  }
  for (size_t g = 0; g < groups.size(); ++g)
    groups[g].row.promoterCode = shownCodes[size_t(details[size_t(shownBy[g])].shownCode)];
  // By period start, then promoter in the server's order of codes.
  QSet<QString> codes;
  for (const Group& n : groups) codes.insert(n.row.promoterCode);
  const QHash<QString, int> ranks = serverRanks(codes);
  for (Group& n : groups) n.key = (n.row.from.toJulianDay() << 32) | qint64(ranks.value(n.row.promoterCode));
  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.key < b.key; });
  out.reserve(groups.size());
  for (Group& n : groups) out.push_back(std::move(n.row));
  return out;
}

}  // namespace

// The outstanding rows per agent are read as they lie in the index and summed here, and the
// agents' names and promoters looked up here: grouping them on the server by agent with the names
// beside them goes through a temporary table of a row per agent that costs many times the reading
// at a large unit.
std::vector<ProformaOutstandingRow> readProformaOutstanding(Db& db, const ProformaOutstandingRequest& r) {
  std::vector<ProformaOutstandingRow> out;
  if (r.products.isEmpty()) return out;
  if (r.rows == ProformaRows::PerPeriodAndPromoter) return readPeriodsByPromoter(db, r);
  const bool perAgent = r.rows == ProformaRows::PerAgent;
  const bool monthly = r.rows == ProformaRows::PerAgentAndPeriod;
  const bool area = r.category == ProformaCategory::Area;
  const bool promoters = !perAgent || r.category != ProformaCategory::None;

  // The details rows the outstanding rows may meet, with their names: those of the working
  // product by month, else those of the ticked products.
  QVariantList p;
  QString sql = QStringLiteral("SELECT d.agent_product_code, d.agent_code, m.agent_name, m.agent_location") +
                (promoters ? ", d.agent_promoter_code, f.promoter_name, f.promoter_priority" : ", '', '', 0") +
                (area ? ", d.agent_area_code, ar.area_name, am.master_code, am.master_area" : ", '', '', '', ''") +
                " FROM " + qualified(r.schema, "circ_agdetails") + " d JOIN " + qualified(r.schema, "circ_agmaster") +
                " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code";
  if (area) {
    // The area row of the agent's own unit and product, so that an area code used by several
    // products does not count the agent once per product.
    sql += " JOIN " + qualified(r.schema, "circ_area") +
           " ar ON ar.area_code = d.agent_area_code AND ar.area_master_unit = d.unit_code"
           " AND ar.area_product_code = d.agent_product_code"
           " JOIN " + qualified(r.schema, "circ_area_master") + " am ON am.master_code = ar.area_master_area";
  }
  if (promoters) {
    // The promoter row of the working unit: a code that another unit uses too would otherwise
    // count the agent once per unit.
    sql += " JOIN " + qualified(r.schema, "fieldpromoter") +
           " f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = d.unit_code";
  }
  QStringList where{"d.unit_code = ?"};
  p << r.unit;
  if (monthly) {
    where << "d.agent_product_code = ?";
    p << r.product;
  } else {
    where << boundInList("d.agent_product_code", r.products, p);
  }
  if (r.code) {
    where << (area ? QStringLiteral("am.master_code = ?") : QStringLiteral("d.agent_promoter_code = ?"));
    p << *r.code;
  }
  if (r.active != r.inactive) {
    where << "d.agent_disabled = ?";
    p << (r.active ? 0 : 1);
  }
  if (!r.userTypeFlag) where << "d.agent_use_flag = 0";
  sql += " WHERE " + where.join(" AND ");

  // A large unit's stretches of agent codes: its details rows are read in them at once, and a
  // week's outstanding rows too.
  const QStringList bounds = agentStretchBounds(db, r.schema, r.unit, monthly ? r.product : QString(),
                                                kPooledReadConnections + 1, kAgentsPerStretch);
  // A details row as read, with its keys.
  struct ReadAgent {
    Agent agent;
    QString agentKey, key;
    QByteArray exact;  // the codes exactly as the row holds them
  };
  std::vector<std::vector<ReadAgent>> readAgents(size_t(bounds.size() + 1));
  {
    std::vector<DbRead> reads;
    for (qsizetype s = 0; s <= bounds.size(); ++s)
      reads.push_back([&, s](Db& on) {
        const SqlPart stretch = inAgentStretch("d.agent_code", bounds, s);
        BulkReader q(on, stretch.isEmpty() ? sql : sql + " AND " + stretch.sql, p + stretch.params);
        std::vector<ReadAgent>& into = readAgents[size_t(s)];
        while (q.next()) {
          ReadAgent x;
          ProformaOutstandingRow& shown = x.agent.shown;
          QString* texts[] = {&shown.agent, &shown.name, &shown.location, &shown.promoterCode, &shown.promoterName};
          for (int c = 0; c < 5; ++c) *texts[c] = q.text(1 + c);
          x.agent.priority = q.text(6).toDouble();
          QString* areas[] = {&shown.areaCode, &shown.areaName, &shown.areaGroupCode, &shown.areaGroupName};
          for (int c = 0; c < 4; ++c) *areas[c] = q.text(7 + c);
          x.agentKey = codeKey(shown.agent);
          x.key = monthly ? x.agentKey : codeKey(q.text(0)) + QChar(0) + x.agentKey;
          if (!monthly) x.exact.append(q.bytes(0)).append('\0');
          x.exact.append(q.bytes(1));
          into.push_back(std::move(x));
        }
      });
    runReadsAtOnce(db, reads);
  }
  std::deque<Agent> agents;
  QHash<QString, const Agent*> byKey;  // product key and agent key (agent key alone by month)
  QHash<QString, int> agentIds;
  // The codes exactly as the details rows hold them, with the key each meets: an outstanding row
  // holding them so (nearly every one) needs no key of its own.
  std::vector<std::pair<QByteArray, QString>> exactCodes;
  for (std::vector<ReadAgent>& stretch : readAgents) {
    for (ReadAgent& x : stretch) {
      x.agent.agentId = idOf(agentIds, x.agentKey);
      agents.push_back(std::move(x.agent));
      byKey.insert(x.key, &agents.back());
      exactCodes.emplace_back(std::move(x.exact), std::move(x.key));
    }
    std::vector<ReadAgent>().swap(stretch);
  }
  if (agents.empty()) return out;
  // Looked up by every piece at once: read only from here on.
  QHash<QByteArray, const Agent*> exactKnown;
  exactKnown.reserve(qsizetype(exactCodes.size()));
  // By period, each product's codes in the order its periods' rows are expected in (the bytes'
  // order: a guess, which a code of another order only costs its look-up).
  std::map<QByteArray, PeriodCodes::Seed> seeds;
  for (auto& [exact, key] : exactCodes) {
    const Agent* agent = byKey.value(key);
    exactKnown.insert(exact, agent);
    if (perAgent) continue;
    const qsizetype end = monthly ? 0 : exact.indexOf('\0');
    seeds[exact.left(end)].emplace_back(exact, agent);
  }
  for (auto& [product, seed] : seeds)
    std::sort(seed.begin(), seed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  exactCodes.clear();

  // The outstanding rows of the periods, each meeting its details row by the codes as the
  // server compares them; the codes exactly as read are kept, so each is compared once.
  p.clear();
  QStringList owhere{"o.unit_code = ?"};
  p << r.unit;
  owhere << boundInList("o.product_code", r.products, p);
  owhere << "o.os_from_date BETWEEN ? AND ?";
  p << r.from << r.to;
  if (!monthly) {
    // A period lies inside From..To: it starts on or after From and ends on or before To. Both
    // of its days bounded on both sides, the indexes on either day read only those periods.
    owhere << "o.os_to_date BETWEEN ? AND ?";
    p << r.from << r.to;
  }
  // A large unit's rows are read in pieces at once, each summed on its own: a week's in stretches
  // of agent codes, a month's in stretches of period starts, each a stretch of the
  // index of the periods with their figures of its own (a stretch of agents would read every
  // period of the range in that index, or the table's pages of those agents).
  // Pieces of a few weeks each, more of them than connections where the range is long: the driver
  // holds a piece's whole result until it is read, so a year in as many pieces as connections
  // would hold a fifth of the year's rows per connection at once.
  const bool byPeriods = !perAgent;
  const qsizetype connections = bounds.size() + 1;
  const std::vector<std::pair<QDate, QDate>> periodStretches = dayStretches(
      r.from, r.to, std::max(connections, std::min(4 * connections, qsizetype(r.from.daysTo(r.to) / 7))));
  // Only the figures the report shows: the others cost the server their conversion on every row.
  std::vector<const FigureColumn*> wanted;
  QString figures;
  for (unsigned i = 0; i < std::size(kFigureColumns); ++i)
    if (r.figures & (1u << i)) {
      wanted.push_back(&kFigureColumns[i]);
      figures += QStringLiteral(", o.") + QLatin1String(kFigureColumns[i].column);
    }
  const QString osql = "SELECT o.product_code, o.os_agent_code, o.os_from_date, o.os_to_date" + figures +
                       " FROM " + qualified(r.schema, "circ_proforma_outstanding") + " o WHERE " + owhere.join(" AND ");
  const QHash<QString, const Agent*>& known = byKey;
  const QHash<QByteArray, const Agent*>& knownExactly = exactKnown;
  const size_t slotWidth = size_t(agentIds.size());
  const qsizetype pieceCount = byPeriods ? qsizetype(periodStretches.size()) : bounds.size() + 1;
  std::vector<std::vector<Group>> pieces(static_cast<size_t>(pieceCount));
  std::vector<DbRead> reads;
  for (qsizetype s = 0; s < pieceCount; ++s)
    reads.push_back([&, s](Db& on) {
      std::vector<Group>& piece = pieces[size_t(s)];
      Slots placed(slotWidth);
      auto [stmt, params] = byPeriods ? std::pair{osql, p} : inStretch(osql, p, bounds, s);
      if (byPeriods) {
        stmt += " AND o.os_from_date BETWEEN ? AND ?";
        params << periodStretches[size_t(s)].first << periodStretches[size_t(s)].second;
      }
      // Codes held otherwise than in any details row, kept with the details row they meet, so
      // that each is compared as the server compares codes once.
      QHash<QByteArray, const Agent*> met;
      QByteArray exact, product;
      // One for each product as read: a product's periods follow one another.
      std::vector<std::pair<QByteArray, PeriodCodes>> cursors;
      PeriodCodes* codes = nullptr;
      QDate lastFrom, lastTo;
      BulkReader q(on, stmt, params);
      while (q.next()) {
        const QDate from = q.date(2), to = q.date(3);
        if (!codes || from != lastFrom || to != lastTo || q.bytes(0) != QByteArrayView(product)) {
          if (!codes || q.bytes(0) != QByteArrayView(product)) {
            product = q.bytes(0).toByteArray();
            auto c = std::find_if(cursors.begin(), cursors.end(), [&](const auto& x) { return x.first == product; });
            if (c == cursors.end()) {
              const auto seed = seeds.find(monthly ? QByteArray() : product);
              cursors.emplace_back(product, PeriodCodes(seed == seeds.end() ? PeriodCodes::Seed() : seed->second));
              c = cursors.end() - 1;
            }
            codes = &c->second;
          }
          codes->startPeriod();
          lastFrom = from;
          lastTo = to;
        }
        exact.clear();
        if (!monthly) exact.append(product).append('\0');
        exact.append(q.bytes(1));
        const Agent* a = nullptr;
        if (!codes->find(exact, a)) {
          if (const auto k = knownExactly.constFind(exact); k != knownExactly.constEnd()) {
            a = k.value();
          } else {
            auto m = met.find(exact);
            if (m == met.end()) {
              const QString agentKey = codeKey(q.text(1));
              m = met.insert(exact, known.value(monthly ? agentKey : codeKey(q.text(0)) + QChar(0) + agentKey));
            }
            a = m.value();
          }
        }
        codes->add(exact, a);
        if (!a) continue;
        int& slot = placed.at(perAgent ? 0 : from.toJulianDay(), a->agentId);
        if (slot == 0) {
          piece.emplace_back();
          slot = int(piece.size());
          Group& n = piece.back();
          n.key = perAgent ? a->agentId : (qint64(a->agentId) << 32) | qint64(from.toJulianDay());
          ProformaOutstandingRow& row = n.row;
          row = a->shown;
          // The code as the outstanding row holds it.
          row.agent = q.text(1);
          if (!perAgent) row.from = from, row.to = to;
          n.priority = a->priority;
          n.last = a;
        }
        Group& n = piece[size_t(slot - 1)];
        ProformaOutstandingRow& row = n.row;
        if (!perAgent && to > row.to) row.to = to;
        // A period's promoter name is that of its promoter code; an agent's values may differ
        // between its products' details rows.
        if (n.last != a) {
          n.last = a;
          keepLargest(n, a->shown, a->priority);
        }
        addFiguresRead(q, 4, wanted, row);
      }
    });
  runReadsAtOnce(db, reads);

  // The pieces together: an agent whose codes fall on both sides of a bound only as case variants
  // has rows in several.
  std::vector<Group> groups = std::move(pieces[0]);
  {
    QHash<qint64, int> groupOf;
    groupOf.reserve(qsizetype(groups.size()));
    for (size_t g = 0; g < groups.size(); ++g) groupOf.insert(groups[g].key, int(g));
    for (size_t s = 1; s < pieces.size(); ++s) {
      for (Group& n : pieces[s]) {
        const auto g = groupOf.constFind(n.key);
        if (g == groupOf.constEnd()) {
          groupOf.insert(n.key, int(groups.size()));
          groups.push_back(std::move(n));
          continue;
        }
        Group& into = groups[size_t(g.value())];
        if (n.row.to > into.row.to) into.row.to = n.row.to;
        keepLargest(into, n.row, n.priority);
        addFigures(into.row, n.row);
      }
      std::vector<Group>().swap(pieces[s]);
    }
  }

  // The order the server would give them, by the ranks of the codes in its order.
  auto ranks = [&](QString ProformaOutstandingRow::*field) {
    QSet<QString> texts;
    for (const Group& n : groups) texts.insert(n.row.*field);
    return serverRanks(texts);
  };
  struct Place {
    double priority = 0;
    int first = 0, second = 0, third = 0;
    qint64 day = 0;
    size_t group = 0;
  };
  std::vector<Place> places(groups.size());
  const QHash<QString, int> promoterRanks = ranks(&ProformaOutstandingRow::promoterCode);
  const QHash<QString, int> agentRanks = ranks(&ProformaOutstandingRow::agent);
  const QHash<QString, int> areaRanks =
      monthly && area ? ranks(&ProformaOutstandingRow::areaGroupCode)
      : perAgent && r.category == ProformaCategory::Area ? ranks(&ProformaOutstandingRow::areaCode)
                                                          : QHash<QString, int>();
  for (size_t g = 0; g < groups.size(); ++g) {
    const Group& n = groups[g];
    Place& at = places[g];
    at.group = g;
    const int promoter = promoterRanks.value(n.row.promoterCode);
    const int agent = agentRanks.value(n.row.agent);
    const qint64 day = n.row.from.toJulianDay();
    if (monthly) {
      at = {0, area ? areaRanks.value(n.row.areaGroupCode) : 0, promoter, agent, day, g};
    } else if (r.category == ProformaCategory::Promoter) {
      at = {n.priority, promoter, agent, 0, 0, g};
    } else if (r.category == ProformaCategory::Area) {
      at = {0, areaRanks.value(n.row.areaCode), promoter, agent, 0, g};
    } else {
      at.first = agent;
    }
  }
  auto before = [&](const Place& a, const Place& b) {
    return std::tie(a.priority, a.first, a.second, a.third, a.day) <
           std::tie(b.priority, b.first, b.second, b.third, b.day);
  };
  std::sort(places.begin(), places.end(), before);
  out.reserve(groups.size());
  for (const Place& at : places) out.push_back(std::move(groups[at.group].row));
  return out;
}

QHash<QString, Money> proformaReceipts(Db& db, const OutstandingScope& scope, const QDate& from, const QDate& to) {
  ReceiptSumsRequest r;
  r.schema = scope.schema;
  r.units = {scope.unit};
  r.from = from;
  r.to = to;
  r.products = scope.products;
  r.by = {ReceiptKey::Agent};
  r.security = SecurityReceipts::Both;
  r.countFlaggedRows = true;
  return AgentReceiptSums(db).sums(r);
}

QHash<QString, Money> proformaCollections(Db& db, const OutstandingScope& scope, const QDate& from, const QDate& to) {
  QHash<QString, Money> paid = proformaReceipts(db, scope, from, to);
  if (paid.isEmpty()) return paid;
  QSet<QString> owing;
  BulkReader q(db,
               "SELECT DISTINCT o.os_agent_code FROM " + qualified(scope.schema, "circ_proforma_outstanding") + " o JOIN " +
                   qualified(scope.schema, "circ_agdetails") +
                   " d ON d.agent_code = o.os_agent_code AND d.agent_product_code = o.product_code AND d.unit_code = ?"
                   " WHERE o.unit_code = ? AND o.product_code = ? AND o.os_from_date BETWEEN ? AND ?"
                   " AND o.os_to_date BETWEEN ? AND ?",
               {scope.unit, scope.unit, scope.product, scope.from, scope.to, scope.from, scope.to});
  while (q.next()) owing.insert(q.text(0));
  paid.removeIf([&](const QHash<QString, Money>::iterator it) { return !owing.contains(it.key()); });
  return paid;
}

}  // namespace circ
