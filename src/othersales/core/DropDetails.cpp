#include "othersales/core/DropDetails.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

#include "common/core/CodeWeights.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "common/core/TextIndex.h"
#include "common/core/WorkingContext.h"
#include "othersales/core/DayFigures.h"

namespace circ {

namespace {

std::string_view view(QByteArrayView v) { return {v.data(), size_t(v.size())}; }

// The list's units, copy types and agents are read once and found here by code, and its rows put
// in order here: joined on the server, each amendment cost it a look-up in four agent tables, and
// the server's ordering went through a temporary table of every row, most of the list's time.
// Codes are found and ordered as the tables' collation compares them (serverCodeKey): under
// another collation than the one serverCodeKey weighs plain ASCII by, the server weighs them all.
bool weighedHere(Db& db, const WorkingYear& c) {
  return db.scalar("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE COLLATION_NAME NOT IN"
                   " ('utf8mb4_general_ci', 'utf8mb3_general_ci') AND ((TABLE_SCHEMA = ? AND TABLE_NAME IN"
                   " ('amendment', 'circ_agdetails', 'circ_edition', 'fieldpromoter', 'copytypemaster') AND"
                   " COLUMN_NAME IN ('unit_code', 'amendment_agent_code', 'amendment_copy_type', 'amendment_code',"
                   " 'agent_code', 'edition_name', 'promoter_name', 'copy_code')) OR (TABLE_SCHEMA = ? AND"
                   " TABLE_NAME = 'unitmaster' AND COLUMN_NAME = 'unit_code'))",
                   {c.finDb, c.masterDb})
             .toLongLong() == 0;
}

struct Unit {
  QByteArray key;
  quint32 code = 0, name = 0;
  qint64 priority = 0;
};

struct Agent {
  quint32 name = 0, location = 0, phone = 0, editionCode = 0, editionName = 0, promoterCode = 0, promoterName = 0;
  bool hasEdition = false, hasPromoter = false;
  QByteArray editionKey, promoterKey;  // the names' weights, for the order by region or promoter
};

struct Row {
  quint32 unitText, agentText, copyName, subCode, subName, subAddress, subPhone;
  quint32 amendment;  // the amendment code's place among the codes read (AmendmentCodes)
  qint32 unit, agent, minus;
  quint32 groupRank = 0, agentRank = 0;
};

// The amendment codes read, a code a row (they repeat rarely), with their weights where the
// server gave them: only rows of one agent are ordered by them.
class AmendmentCodes {
 public:
  quint32 add(QByteArrayView code, QByteArrayView weighed) {
    bytes_.insert(bytes_.end(), code.begin(), code.end());
    at_.push_back(quint32(bytes_.size()));
    if (!weighed.isEmpty()) weighed_.insert(size() - 1, weighed.toByteArray());
    return size() - 1;
  }
  quint32 add(std::string_view code, const QByteArray& weighed) {
    return add(QByteArrayView(code.data(), qsizetype(code.size())), QByteArrayView(weighed));
  }
  QByteArray weights(quint32 i) const { return weighed_.value(i); }
  quint32 size() const { return quint32(at_.size() - 1); }
  // Whether every code is compared as plain ASCII weighed here.
  bool inPlace() const { return weighed_.isEmpty(); }
  std::string_view code(quint32 i) const { return {bytes_.data() + at_[i], size_t(at_[i + 1] - at_[i])}; }
  QByteArray key(quint32 i) const {
    const std::string_view v = code(i);
    return serverCodeKey(QByteArrayView(v.data(), qsizetype(v.size())), weighed_.value(i));
  }

 private:
  std::vector<char> bytes_;
  std::vector<quint32> at_{0};
  QHash<quint32, QByteArray> weighed_;
};

// The list read and put in order: its texts kept once each, its rows as numbers into them.
struct DropList {
  DrillRows grouping = DrillRows::Unit;
  TextIndex texts;
  std::vector<Unit> units;
  std::vector<Agent> agents;
  std::vector<Row> rows;

  std::string_view text(quint32 id) const { return texts.text(id); }
  QString string(quint32 id) const {
    const std::string_view v = texts.text(id);
    return v.empty() ? QString() : QString::fromUtf8(v.data(), qsizetype(v.size()));
  }
  // The group's code and name of a row.
  std::pair<quint32, quint32> group(const Row& r) const {
    if (grouping == DrillRows::Unit) return {units[size_t(r.unit)].code, units[size_t(r.unit)].name};
    const quint32 none = empty;
    if (r.agent < 0) return {none, none};
    const Agent& a = agents[size_t(r.agent)];
    return grouping == DrillRows::Region ? std::pair{a.editionCode, a.editionName}
                                         : std::pair{a.promoterCode, a.promoterName};
  }
  quint32 empty = 0;
};

// Two keys of weights as the collation compares their texts: the shorter as if padded with
// blanks (weighed 0020 where the weights are weighed as serverCodeKey does, `padded`), so that a
// code ending in a character weighed below a blank (a tab) comes before the code without it.
int compareKeys(const QByteArray& a, const QByteArray& b, bool padded) {
  if (!padded) return a < b ? -1 : (a == b ? 0 : 1);
  const qsizetype n = std::min(a.size(), b.size());
  if (const int c = std::memcmp(a.constData(), b.constData(), size_t(n)); c != 0) return c < 0 ? -1 : 1;
  static constexpr char kBlank[] = "0020";
  const QByteArray& longer = a.size() > b.size() ? a : b;
  for (qsizetype i = n; i < longer.size(); ++i)
    if (const char pad = kBlank[i % 4]; longer[i] != pad) return (uchar(longer[i]) < uchar(pad)) == (&longer == &a) ? -1 : 1;
  return 0;
}

// Ranks of keys as the collation orders them: equal keys, equal ranks.
std::vector<quint32> ranks(const std::vector<QByteArray>& keys, bool padded) {
  std::vector<quint32> order(keys.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return compareKeys(keys[a], keys[b], padded) < 0; });
  std::vector<quint32> out(keys.size());
  quint32 rank = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && keys[order[i]] != keys[order[i - 1]]) ++rank;
    out[order[i]] = rank;
  }
  return out;
}

// A plain ASCII code's weights compared without making them: letters as capitals, trailing
// blanks aside, the shorter as if padded with blanks (as compareKeys compares serverCodeKey's).
int compareAscii(std::string_view a, std::string_view b) {
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return uchar(x) < uchar(y) ? -1 : 1;
  }
  const std::string_view longer = a.size() > b.size() ? a : b;
  for (size_t i = n; i < longer.size(); ++i)
    if (longer[i] != ' ') return (uchar(longer[i]) < uchar(' ')) == (a.size() > b.size()) ? -1 : 1;
  return 0;
}

// One stretch of the amendments as read, its texts numbered apart (the stretches are read at
// once), with the weights the server gave for codes that are not plain ASCII.
struct Stretch {
  struct Read {
    quint32 unit, copy, agent, subCode, subName, subAddress, subPhone;
    qint32 minus;
  };
  TextIndex texts;
  AmendmentCodes amendments;
  std::vector<Read> rows;
  QHash<quint32, QByteArray> unitWeights, copyWeights, agentWeights;
};

void readStretch(Db& db, const QString& sql, const QVariantList& params, Stretch& s) {
  const quint32 empty = s.texts.id({});
  const auto id = [&](QByteArrayView v) { return v.isEmpty() ? empty : s.texts.id(view(v)); };
  const auto weighed = [](QHash<quint32, QByteArray>& w, quint32 text, QByteArrayView weights) {
    if (!weights.isEmpty() && !w.contains(text)) w.insert(text, weights.toByteArray());
  };
  // A few stretches are read at once: each reader's buffers kept small.
  BulkReader q(db, sql, params, 256);
  while (q.next()) {
    Stretch::Read r{id(q.bytes(0)), id(q.bytes(4)), id(q.bytes(2)), id(q.bytes(7)), id(q.bytes(8)),
                    id(q.bytes(9)), id(q.bytes(10)), q.toInt(6)};
    weighed(s.unitWeights, r.unit, q.bytes(1));
    weighed(s.agentWeights, r.agent, q.bytes(3));
    weighed(s.copyWeights, r.copy, q.bytes(5));
    s.amendments.add(q.bytes(11), q.bytes(12));
    s.rows.push_back(r);
  }
}

// The first amendment code of each stretch after the first: codes of the units' amendments on a
// few days spread over the range (along the index by day), ordered by the server, at even places.
// A list of few amendments is read in one stretch.
QStringList stretchBounds(Db& db, const WorkingYear& c, const DrillFilter& f) {
  constexpr int kDays = 8, kCodesADay = 32, kStretches = 4;
  if (!f.from.isValid() || f.to < f.from) return {};
  const qint64 days = f.from.daysTo(f.to) + 1;
  QStringList parts;
  QVariantList p;
  for (const QString& unit : f.units)
    for (qint64 i = 0; i < std::min<qint64>(kDays, days); ++i) {
      parts << "(SELECT amendment_code FROM " + qualified(c.finDb, "amendment") +
                   " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_date = ? LIMIT " +
                   QString::number(kCodesADay) + ")";
      p << unit << c.product << f.from.addDays(i * days / std::min<qint64>(kDays, days));
    }
  if (parts.isEmpty()) return {};
  QStringList codes;
  BulkReader q(db, "SELECT amendment_code FROM (" + parts.join(" UNION ALL ") + ") x ORDER BY amendment_code", p);
  while (q.next()) codes << q.text(0);
  if (codes.size() < kDays * kCodesADay / 2) return {};
  QStringList bounds;
  for (int i = 1; i < kStretches; ++i) bounds << codes[codes.size() * i / kStretches];
  return bounds;
}

DropList readDropList(Db& db, const DrillFilter& f, const WorkingYear& c) {
  DropList out;
  out.grouping = drillRows(f);
  out.empty = out.texts.id({});
  const bool here = weighedHere(db, c);
  const auto weights = [here](const QString& column) {
    return here ? weighedUnlessAscii(column) : "HEX(WEIGHT_STRING(RTRIM(" + column + ")))";
  };
  const auto id = [&out](QByteArrayView v) { return v.isEmpty() ? out.empty : out.texts.id(view(v)); };

  // The units, copy types and agents, read while the amendments are.
  QHash<QByteArray, int> unitOf;
  QHash<QByteArray, quint32> copyNameOf;
  QHash<QByteArray, int> agentOf;
  const auto agentKey = [](const QByteArray& unit, const QByteArray& agent) { return unit + '/' + agent; };
  QVariantList agentParams{c.product, c.product};
  QString agentSql = "SELECT d.unit_code, " + weights("d.unit_code") + ", d.agent_code, " + weights("d.agent_code") +
                     ", m.agent_name, m.agent_location, m.agent_phone, e.edition_code, e.edition_name, " +
                     weights("e.edition_name") + ", f.promoter_code, f.promoter_name, " + weights("f.promoter_name") +
                     ", e.edition_code IS NOT NULL, f.promoter_code IS NOT NULL FROM " +
                     qualified(c.finDb, "circ_agdetails") + " d LEFT JOIN " + qualified(c.finDb, "fieldpromoter") +
                     " f ON f.unit_code = d.unit_code AND f.promoter_code = d.agent_promoter_code AND"
                     " f.promoter_product_code = ? LEFT JOIN " + qualified(c.finDb, "circ_edition") +
                     " e ON e.edition_code = d.agent_edition_code AND e.edition_product_code = ? AND"
                     " e.edition_master_edition IN (";
  agentSql += bindCodes(f.units, agentParams) + ") LEFT JOIN " + qualified(c.finDb, "circ_agmaster") +
              " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno WHERE d.unit_code IN (";
  agentSql += bindCodes(f.units, agentParams) + ") AND d.agent_product_code = ?";
  agentParams << c.product;
  // A region or promoter named lists only its agents' amendments.
  const QString rowCondition = drillRowCondition(f, agentParams);
  agentSql += rowCondition;
  const DbRead names = [&](Db& conn) {
    {
      QVariantList p;
      BulkReader q(conn, "SELECT unit_code, " + weights("unit_code") + ", unit_name, unit_priority FROM " +
                             qualified(c.masterDb, "unitmaster") + " WHERE unit_code IN (" + bindCodes(f.units, p) + ")",
                   p);
      while (q.next()) {
        Unit u{serverCodeKey(q.bytes(0), q.bytes(1)), id(q.bytes(0)), id(q.bytes(2)), q.integer(3)};
        unitOf.insert(u.key, int(out.units.size()));
        out.units.push_back(std::move(u));
      }
    }
    {
      QVariantList p;
      BulkReader q(conn, "SELECT copy_code, " + weights("copy_code") + ", copy_name FROM " +
                             qualified(c.finDb, "copytypemaster") + " WHERE copy_code IN (" +
                             bindCodes(f.copyTypes, p) + ")",
                   p);
      while (q.next()) copyNameOf.insert(serverCodeKey(q.bytes(0), q.bytes(1)), id(q.bytes(2)));
    }
    BulkReader q(conn, agentSql, agentParams);
    while (q.next()) {
      Agent a;
      a.name = id(q.bytes(4));
      a.location = id(q.bytes(5));
      a.phone = id(q.bytes(6));
      a.editionCode = id(q.bytes(7));
      a.editionName = id(q.bytes(8));
      a.hasEdition = q.integer(13) != 0 && !q.isNull(8);
      if (a.hasEdition) a.editionKey = serverCodeKey(q.bytes(8), q.bytes(9));
      a.promoterCode = id(q.bytes(10));
      a.promoterName = id(q.bytes(11));
      a.hasPromoter = q.integer(14) != 0 && !q.isNull(11);
      if (a.hasPromoter) a.promoterKey = serverCodeKey(q.bytes(11), q.bytes(12));
      agentOf.insert(agentKey(serverCodeKey(q.bytes(0), q.bytes(1)), serverCodeKey(q.bytes(2), q.bytes(3))),
                     int(out.agents.size()));
      out.agents.push_back(std::move(a));
    }
  };

  // The minus amendments, unordered, each with its subscriber (found by the server, which finds
  // few of them among the amendments of a unit), in stretches of their codes read at once: in
  // one statement the server's walk along the units' amendments and the sending of the rows
  // were most of the list's time.
  QVariantList p;
  QString sql = "SELECT a.unit_code, " + weights("a.unit_code") + ", a.amendment_agent_code, " +
                weights("a.amendment_agent_code") + ", a.amendment_copy_type, " + weights("a.amendment_copy_type") +
                ", a.amendment_minus, a.amendment_sub_code, s.sub_name, s.sub_add1, s.sub_phone, a.amendment_code, " +
                weights("a.amendment_code") + " FROM " + qualified(c.finDb, "amendment") + " a LEFT JOIN " +
                qualified(c.finDb, "circ_subscribermaster") +
                " s ON s.unit_code = a.unit_code AND s.sub_code = a.amendment_sub_code WHERE a.unit_code IN (";
  sql += bindCodes(f.units, p) + ") AND a.amendment_product_code = ? AND a.amendment_minus > 0 AND"
                                 " a.amendment_date BETWEEN ? AND ? AND a.amendment_copy_type IN (";
  p << c.product << f.from << f.to;
  sql += bindCodes(f.copyTypes, p) + ")";
  if (f.avoidAuto) sql += " AND a.amendment_auto_flag = 0";
  const QStringList bounds = stretchBounds(db, c, f);
  std::vector<Stretch> stretches(size_t(bounds.size()) + 1);
  std::vector<DbRead> reads;
  for (qsizetype i = 0; i <= bounds.size(); ++i) {
    QString stretch = sql;
    QVariantList values = p;
    if (i > 0) {
      stretch += " AND a.amendment_code >= ?";
      values << bounds[i - 1];
    }
    if (i < bounds.size()) {
      stretch += " AND a.amendment_code < ?";
      values << bounds[i];
    }
    reads.push_back([&s = stretches[size_t(i)], stretch, values](Db& conn) { readStretch(conn, stretch, values, s); });
  }
  reads.push_back(names);
  runReadsAtOnce(db, reads);

  // Each stretch's rows found their unit, copy type and agent, each code looked up once.
  const bool agentsRequired = !rowCondition.isEmpty();
  // Per text: its unit or copy type (-1 none, -2 not yet looked up).
  std::vector<qint32> unitOfText, copyOfText;
  // Per unit, per agent code text: the agent (-1 none, -2 not yet looked up).
  std::vector<std::vector<qint32>> agentOfText(out.units.size());
  // The agents' codes as read, by their weights.
  QHash<quint32, QByteArray> agentCodeKeys;
  AmendmentCodes amendments;
  const auto slot = [](std::vector<qint32>& v, quint32 i) -> qint32& {
    if (v.size() <= i) v.resize(size_t(i) + 1, -2);
    return v[i];
  };
  for (Stretch& s : stretches) {
    std::vector<quint32> textOf(s.texts.size());
    for (quint32 t = 0; t < s.texts.size(); ++t) {
      const std::string_view v = s.texts.text(t);
      textOf[t] = v.empty() ? out.empty : out.texts.id(v);
    }
    const auto code = [&](quint32 text, const QHash<quint32, QByteArray>& w) {
      const std::string_view v = s.texts.text(text);
      return serverCodeKey(QByteArrayView(v.data(), qsizetype(v.size())), w.value(text));
    };
    for (size_t i = 0; i < s.rows.size(); ++i) {
      const Stretch::Read& read = s.rows[i];
      const quint32 unitText = textOf[read.unit];
      qint32& unit = slot(unitOfText, unitText);
      if (unit == -2) unit = unitOf.value(code(read.unit, s.unitWeights), -1);
      if (unit < 0) continue;
      qint32& copy = slot(copyOfText, textOf[read.copy]);
      if (copy == -2) {
        const auto it = copyNameOf.constFind(code(read.copy, s.copyWeights));
        copy = it == copyNameOf.cend() ? -1 : qint32(*it);
      }
      if (copy < 0) continue;
      const quint32 agentText = textOf[read.agent];
      qint32& agent = slot(agentOfText[size_t(unit)], agentText);
      if (agent == -2) {
        QByteArray key = code(read.agent, s.agentWeights);
        agent = agentOf.value(agentKey(out.units[size_t(unit)].key, key), -1);
        agentCodeKeys.insert(agentText, std::move(key));
      }
      if (agent < 0 && agentsRequired) continue;
      Row r;
      r.unitText = unitText;
      r.agentText = agentText;
      r.copyName = quint32(copy);
      r.subCode = textOf[read.subCode];
      r.subName = textOf[read.subName];
      r.subAddress = textOf[read.subAddress];
      r.subPhone = textOf[read.subPhone];
      r.amendment = amendments.add(s.amendments.code(quint32(i)), s.amendments.weights(quint32(i)));
      r.unit = unit;
      r.agent = agent;
      r.minus = read.minus;
      out.rows.push_back(r);
    }
    s = Stretch{};
  }

  // The order the server gave: the unit's priority, or the region's or promoter's name (none
  // first), then the agent code and the amendment code as the collation orders them.
  {
    std::vector<QByteArray> keys;
    std::vector<quint32> of;
    if (out.grouping != DrillRows::Unit) {
      for (const Agent& a : out.agents) {
        const bool has = out.grouping == DrillRows::Region ? a.hasEdition : a.hasPromoter;
        // "0001" + weights orders after the agents without a name, "0000" (a weight's width, so
        // that the names' weights are compared padded).
        keys.push_back(has ? "0001" + (out.grouping == DrillRows::Region ? a.editionKey : a.promoterKey) : "0000");
      }
      keys.push_back("0000");  // no agent
      of = ranks(keys, here);
    }
    std::vector<QByteArray> codes;
    std::vector<quint32> textOf;
    for (auto it = agentCodeKeys.cbegin(); it != agentCodeKeys.cend(); ++it) {
      textOf.push_back(it.key());
      codes.push_back(it.value());
    }
    const std::vector<quint32> agentRanks = ranks(codes, here);
    std::vector<quint32> agentRankOf(out.texts.size(), 0);
    for (size_t i = 0; i < textOf.size(); ++i) agentRankOf[textOf[i]] = agentRanks[i];
    // Amendment codes are compared in place while all are plain ASCII weighed here (making a
    // key of each would cost more than the sort), else by their weights.
    const bool inPlace = here && amendments.inPlace();
    std::vector<QByteArray> amendmentKeys;
    if (!inPlace)
      for (quint32 a = 0; a < amendments.size(); ++a) amendmentKeys.push_back(amendments.key(a));
    const auto compareAmendments = [&](quint32 a, quint32 b) {
      if (inPlace) return compareAscii(amendments.code(a), amendments.code(b));
      return compareKeys(amendmentKeys[a], amendmentKeys[b], here);
    };
    // Units tied in priority: their rows as the codes order them, a tie no order settles.
    std::vector<QByteArray> unitKeys;
    for (const Unit& u : out.units) unitKeys.push_back(u.key);
    const std::vector<quint32> unitRanks = ranks(unitKeys, here);
    for (Row& r : out.rows) {
      r.groupRank = out.grouping == DrillRows::Unit ? 0 : of[r.agent < 0 ? out.agents.size() : size_t(r.agent)];
      r.agentRank = agentRankOf[r.agentText];
    }
    const auto priority = [&](const Row& r) { return out.units[size_t(r.unit)].priority; };
    std::sort(out.rows.begin(), out.rows.end(), [&](const Row& a, const Row& b) {
      if (out.grouping == DrillRows::Unit && priority(a) != priority(b)) return priority(a) < priority(b);
      if (a.groupRank != b.groupRank) return a.groupRank < b.groupRank;
      if (a.agentRank != b.agentRank) return a.agentRank < b.agentRank;
      if (const int c = compareAmendments(a.amendment, b.amendment); c != 0) return c < 0;
      return unitRanks[size_t(a.unit)] < unitRanks[size_t(b.unit)];
    });
  }
  return out;
}

}  // namespace

QList<DroppedCopiesRow> droppedCopies(Db& db, const DrillFilter& f, const WorkingYear& year) {
  const DropList l = readDropList(db, f, year);
  QList<DroppedCopiesRow> out;
  out.reserve(qsizetype(l.rows.size()));
  for (const Row& r : l.rows) {
    DroppedCopiesRow o;
    const auto [code, name] = l.group(r);
    o.groupKey = l.string(code);
    o.groupName = l.string(name);
    o.copyName = l.string(r.copyName);
    o.agentCode = l.string(r.agentText);
    if (r.agent >= 0) {
      const Agent& a = l.agents[size_t(r.agent)];
      o.agentName = l.string(a.name);
      o.agentLocation = l.string(a.location);
      o.agentPhone = l.string(a.phone);
      o.region = l.string(a.editionName);
      o.promoter = l.string(a.promoterName);
    }
    o.minus = r.minus;
    o.subCode = l.string(r.subCode);
    o.subName = l.string(r.subName);
    o.subAddress = l.string(r.subAddress);
    o.subPhone = l.string(r.subPhone);
    o.unit = l.string(r.unitText);
    out << o;
  }
  return out;
}

std::shared_ptr<ListBlock> droppedCopiesBlock(Db& db, const DrillFilter& f, const DropListLooks& looks,
                                              const WorkingYear& year) {
  enum : int {
    SlNo = 1, SaleType, AgentCode, AgentName, Location, AgentPhone, Copies, SubCode, SubName, Address, SubPhone, Unit,
    Region, Promoter
  };
  const DropList l = readDropList(db, f, year);
  auto block = std::make_shared<ListBlock>(Promoter);
  const int heading = block->addRowKind(looks.heading), detail = block->addRowKind(looks.detail);
  // The list's texts numbered in the block once each, as first written.
  std::vector<qint64> number(l.texts.size(), -1);
  const auto put = [&](int column, quint32 text) {
    qint64& n = number[text];
    if (n < 0) {
      const std::string_view v = l.text(text);
      n = block->textNumber(QByteArrayView(v.data(), qsizetype(v.size())));
    }
    block->textNumbered(column, quint32(n));
  };
  bool first = true;
  quint32 previous = 0;
  int serial = 0;
  for (const Row& r : l.rows) {
    const auto [code, name] = l.group(r);
    // A heading where the group's code, as written, changes.
    if (first || code != previous) {
      block->startRow(heading);
      put(SlNo, name);
    }
    first = false;
    previous = code;
    block->startRow(detail);
    block->text(SlNo, QByteArrayView(QByteArray::number(++serial)));
    put(SaleType, r.copyName);
    put(AgentCode, r.agentText);
    if (r.agent >= 0) {
      const Agent& a = l.agents[size_t(r.agent)];
      put(AgentName, a.name);
      put(Location, a.location);
      put(AgentPhone, a.phone);
      put(Region, a.editionName);
      put(Promoter, a.promoterName);
    }
    block->number(Copies, r.minus);
    put(SubCode, r.subCode);
    put(SubName, r.subName);
    put(Address, r.subAddress);
    put(SubPhone, r.subPhone);
    put(Unit, r.unitText);
  }
  block->finish();
  return block;
}

}  // namespace circ
