#include "reports/core/MisMoney.h"

#include "accounts/core/AgentCollections.h"
#include "accounts/core/AgentReceiptSums.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "copies/core/CopiesOnDate.h"
#include "reports/core/BookParts.h"

namespace circ {

SqlPart agentClassesTable(const QString& schema, const QStringList& units, bool sponsorDeals) {
  SqlPart out;
  QString agents =
      "SELECT d.unit_code, d.agent_code,"
      " (CASE WHEN m.agent_sale_type = 2 AND d.agent_product_code = 'ZAV' THEN " + QString::number(kSponsoredDaily) +
      " ELSE 0 END) + (CASE WHEN m.agent_sale_type = 1 THEN " + QString::number(kHomeDelivery) +
      " ELSE 0 END) + (CASE WHEN m.agent_sale_type = 2 AND d.agent_product_code = 'BRV' THEN " +
      QString::number(kSponsoredBrivo) + " ELSE 0 END) AS bits FROM " + qualified(schema, "circ_agdetails") +
      " d JOIN " + qualified(schema, "circ_agmaster") +
      " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno WHERE m.agent_sale_type IN (1, 2)";
  if (!units.isEmpty()) agents += " AND " + boundInList("d.unit_code", units, out.params);
  QString rows = agents;
  if (sponsorDeals) {
    rows += " UNION ALL SELECT unit_code, spons_agent_code, " + QString::number(kSponsorDealBrivo) + " FROM " +
            qualified(schema, "circ_sponsor") + " WHERE spons_pdt_code = 'BRV'";
    if (!units.isEmpty()) rows += " AND " + boundInList("unit_code", units, out.params);
  }
  out.sql = "SELECT unit_code, agent_code, BIT_OR(bits) AS cls FROM (" + rows + ") c GROUP BY unit_code, agent_code";
  return out;
}

QStringList heldSchemas(Db& db, const QStringList& schemas, const QString& table) {
  QStringList listed;
  for (const QString& s : schemas)
    if (!s.isEmpty() && isSafeIdentifier(s) && !listed.contains(s)) listed << s;
  if (listed.isEmpty()) return {};
  QVariantList p{table};
  const QString in = boundInList("table_schema", listed, p);
  QStringList held;
  QSqlQuery q = db.query("SELECT table_schema FROM information_schema.tables WHERE table_name = ? AND " + in, p);
  while (q.next()) held << q.value(0).toString();
  QStringList out;
  for (const QString& s : listed)
    if (held.contains(s)) out << s;
  return out;
}

QString misProductKey(const QString& product) { return codeKey(product).toUpper(); }

QSet<QString> schemasWithIndex(Db& db, const QStringList& schemas, const QString& table, const QString& index) {
  QSet<QString> out;
  if (schemas.isEmpty()) return out;
  QVariantList p{table, index};
  const QString in = boundInList("table_schema", schemas, p);
  QSqlQuery q = db.query("SELECT DISTINCT table_schema FROM information_schema.statistics WHERE table_name = ?"
                         " AND index_name = ? AND " + in,
                         p);
  while (q.next()) out.insert(q.value(0).toString());
  return out;
}

MisMoney::MisMoney(Db& db, MisScope scope) : db_(db), scope_(std::move(scope)) {}

void MisMoney::readCirculation(const QStringList& schemas, const QString& classesSchema, bool sponsorDeals,
                               const std::vector<DbRead>& alongside) {
  // Each unit's receipts are a statement of their own, read beside the others on the pooled
  // connections: one statement over every unit runs on one server thread for as long as all of
  // them together.
  const size_t n = size_t(schemas.size());
  // Every unit: those the schema's lines hold, receipts and journals apart (a unit may have one
  // and not the other), found by jumps along their keys.
  const auto unitsIn = [&](const QString& schema, const QString& table) {
    if (!scope_.units.isEmpty()) return scope_.units;
    QStringList out;
    QSqlQuery q = db_.query("SELECT DISTINCT unit_code FROM " + qualified(schema, table));
    while (q.next()) out << q.value(0).toString();
    return out;
  };
  // Each reading fills its own rows; they are joined in source order once all have ended.
  std::vector<std::vector<std::vector<MisSum>>> receipts(n), classReceipts(n), dishonours(n), classDishonours(n);
  // The longest readings first, so that no long one is left to run alone after the others: the
  // report's own (statements over every unit), every unit's receipts, the agents of a kind, then
  // the journals.
  std::vector<DbRead> reads(alongside), ofKinds, journals;
  for (size_t source = 0; source < n; ++source) {
    const QString schema = schemas[qsizetype(source)];
    const QStringList units = unitsIn(schema, QStringLiteral("circ_receipt"));
    // Fewer units than connections: each unit's window in stretches of whole months, read at once,
    // so that one unit's year does not run on one server thread while the others wait.
    const auto stretches = windowStretches(units.size());
    receipts[source].resize(size_t(units.size()) * stretches.size());
    classReceipts[source].resize(size_t(units.size()) * stretches.size());
    for (size_t u = 0; u < size_t(units.size()); ++u) {
      const QString unit = units[qsizetype(u)];
      for (size_t k = 0; k < stretches.size(); ++k) {
        const size_t at = u * stretches.size() + k;
        const auto [from, to] = stretches[k];
        reads.push_back([&, schema, source, at, unit, from, to](Db& db) {
          readReceipts(db, schema, int(source), unit, from, to, receipts[source][at]);
        });
        ofKinds.push_back([&, schema, source, at, unit, from, to, classesSchema, sponsorDeals](Db& db) {
          readClassReceipts(db, schema, int(source), unit, from, to,
                            agentClassesTable(classesSchema, {unit}, sponsorDeals), classReceipts[source][at]);
        });
      }
    }
    const QStringList journalUnits = unitsIn(schema, QStringLiteral("circ_journalentry"));
    dishonours[source].resize(size_t(journalUnits.size()));
    classDishonours[source].resize(size_t(journalUnits.size()));
    for (size_t u = 0; u < size_t(journalUnits.size()); ++u) {
      const QString unit = journalUnits[qsizetype(u)];
      journals.push_back([&, schema, source, u, unit, classesSchema, sponsorDeals](Db& db) {
        readDishonours(db, schema, int(source), unit, agentClassesTable(classesSchema, {unit}, sponsorDeals),
                       dishonours[source][u], classDishonours[source][u]);
      });
    }
  }
  reads.insert(reads.end(), ofKinds.begin(), ofKinds.end());
  reads.insert(reads.end(), journals.begin(), journals.end());
  runReadsAtOnce(db_, reads);
  const auto join = [](std::vector<std::vector<MisSum>>& parts, std::vector<MisSum>& out) {
    out.clear();
    for (std::vector<MisSum>& p : parts) out.insert(out.end(), p.begin(), p.end());
  };
  const auto joinUnits = [&join](std::vector<std::vector<std::vector<MisSum>>>& parts, std::vector<MisSum>& out) {
    std::vector<std::vector<MisSum>> bySource(parts.size());
    for (size_t s = 0; s < parts.size(); ++s) join(parts[s], bySource[s]);
    join(bySource, out);
  };
  joinUnits(receipts, receipts_);
  joinUnits(classReceipts, classReceipts_);
  joinUnits(dishonours, dishonours_);
  joinUnits(classDishonours, classDishonours_);
}

std::vector<std::pair<QDate, QDate>> MisMoney::windowStretches(qsizetype units) const {
  const int readers = kPooledReadConnections + 1;
  const std::vector<std::pair<QDate, QDate>> months = monthStretches(scope_.from, scope_.to);
  const size_t pieces = units <= 0 || units >= readers || months.empty()
                            ? 1
                            : std::min(months.size(), size_t((readers + units - 1) / units));
  if (pieces <= 1) return {{scope_.from, scope_.to}};
  std::vector<std::pair<QDate, QDate>> out;
  for (size_t k = 0; k < pieces; ++k) {
    const size_t first = k * months.size() / pieces, last = (k + 1) * months.size() / pieces - 1;
    out.push_back({months[first].first, months[last].second});
  }
  return out;
}

void MisMoney::readReceipts(Db& db, const QString& schema, int source, const QString& unit, const QDate& from,
                            const QDate& to, std::vector<MisSum>& out) const {
  ReceiptSumsRequest r;
  r.schema = schema;
  r.units = {unit};
  r.from = from;
  r.to = to;
  // Every agent's lines by unit and day in the order they are kept, so the server sums them in
  // one ordered pass with no look-up per line; the months are made here. (Each line's agent
  // looked up in the table of kinds in the same pass cost the server about twice this when the
  // lines are in its memory.) The sums go under the unit the statement names, whatever way a
  // line writes its code.
  r.by = {ReceiptKey::Unit, ReceiptKey::Day, ReceiptKey::Product};
  for (const ReceiptSum& s : AgentReceiptSums(db).read(r)) {
    const QDate day = QDate::fromString(s.key[1], Qt::ISODate);
    out.push_back({source, unit, day.year() * 100 + day.month(), misProductKey(s.key[2]), 0, s.amount});
  }
}

void MisMoney::readClassReceipts(Db& db, const QString& schema, int source, const QString& unit, const QDate& from,
                                 const QDate& to, const SqlPart& classes, std::vector<MisSum>& out) const {
  ReceiptSumsRequest r;
  r.schema = schema;
  r.units = {unit};
  r.from = from;
  r.to = to;
  // The agents of a kind are few: their lines are read agent by agent.
  r.by = {ReceiptKey::Unit, ReceiptKey::Month, ReceiptKey::Product, ReceiptKey::AgentClass};
  r.agentClasses = classes;
  r.agentClassesOnly = true;
  for (const ReceiptSum& s : AgentReceiptSums(db).read(r))
    out.push_back({source, unit, s.key[1].toInt(), misProductKey(s.key[2]), s.key[3].toInt(), s.amount});
}

void MisMoney::readDishonours(Db& db, const QString& schema, int source, const QString& unit, const SqlPart& classes,
                              std::vector<MisSum>& all, std::vector<MisSum>& ofClasses) const {
  // One pass over the unit's journals gives every agent's sums and those of each kind, each line's
  // agent looked up in the small table of kinds. The unit's journals are few beside its receipts;
  // reading the kinds' agents one by one over every unit in a single statement ran for seconds on
  // one server thread at a large site.
  QVariantList p = classes.params;
  p << kDishonourJournal << scope_.from << scope_.to << unit;
  BulkReader q(db, "SELECT j.je_date, j.je_product_code, COALESCE(cl.cls, 0), SUM(j.je_debit_amt) FROM " +
                       qualified(schema, "circ_journalentry") + " j LEFT JOIN (" + classes.sql +
                       ") cl ON cl.unit_code = j.unit_code AND cl.agent_code = j.je_agent_code"
                       " WHERE j.je_journal_code = ? AND j.je_cancel_flag = 0 AND j.je_use_flag = 0"
                       " AND j.je_date BETWEEN ? AND ? AND j.unit_code = ? GROUP BY 1, 2, 3",
               p);
  while (q.next()) {
    const QDate day = q.date(0);
    const int yearMonth = day.year() * 100 + day.month(), cls = q.toInt(2);
    const Money amount = Money::fromVariant(q.value(3));
    const QString product = misProductKey(q.text(1));
    all.push_back({source, unit, yearMonth, product, 0, amount});
    if (cls != 0) ofClasses.push_back({source, unit, yearMonth, product, cls, amount});
  }
}

HeadClasses readHeadClasses(Db& db, const SqlPart& sql, int classes) {
  HeadClasses out(size_t(std::max(classes, 0)));
  QSqlQuery q = db.query(sql.sql, sql.params);
  while (q.next()) {
    const int k = q.value(2).toInt();
    if (k >= 0 && k < classes) out[size_t(k)].append({q.value(0).toString(), q.value(1).toString()});
  }
  return out;
}

std::vector<GeneralReceiptSum> readGeneralReceipts(Db& db, const GeneralReceiptsRequest& r) {
  // Grouped by a prefix of the index by day (day, company, cancel mark, unit) the server sums in
  // the index's order, without a temporary table.
  SqlPart q;
  // No unit column unless asked: a constant text column of no width would take the reader's
  // widest cells.
  q.sql = "SELECT grec_date, grec_cancel_flag <> 0" + QString(r.byUnit ? ", grec_sub_unit" : "");
  // A class without heads has no column either: it sums to nothing.
  std::vector<int> column(r.classes.size(), -1);
  int next = r.byUnit ? 3 : 2;
  for (size_t k = 0; k < r.classes.size(); ++k) {
    const auto& heads = r.classes[k];
    if (heads.isEmpty()) continue;
    column[k] = next++;
    QMap<QString, QStringList> byCompany;
    for (const auto& [company, code] : heads) byCompany[company] << code;
    QStringList of;
    for (auto it = byCompany.cbegin(); it != byCompany.cend(); ++it) {
      q.params << it.key();
      of << "(comp_code = ? AND " + boundInList("grec_acc_code", it.value(), q.params) + ")";
    }
    q.sql += ", SUM(IF(" + of.join(" OR ") + ", grec_amount, NULL))";
  }
  q.sql += " FROM " + qualified(r.schema, "acc_genreceipt") + " WHERE grec_date BETWEEN ? AND ?";
  q.params << r.from << r.to;
  if (!r.units.isEmpty()) q.sql += " AND " + boundInList("grec_sub_unit", r.units, q.params);
  if (!r.company.isEmpty()) {
    q.sql += " AND comp_code = ?";
    q.params << r.company;
  }
  if (r.liveOnly) q.sql += " AND grec_cancel_flag = 0";
  q.sql += " GROUP BY grec_date, comp_code, grec_cancel_flag";
  if (r.byUnit) q.sql += ", grec_sub_unit";
  // A row per day, company, mark and unit; each unit's month and mark summed here.
  std::vector<GeneralReceiptSum> out;
  QHash<std::pair<QString, int>, size_t> at;  // (unit's key, yearMonth × 2 + cancelled) -> out
  // The server gives each day's group one of the unit's codes as its receipts write it (letter
  // case, trailing blanks): the unit's month is summed under its key, as the unit asked for.
  QHash<QString, QString> unitOf;
  for (const QString& u : r.units) unitOf.insert(codeKey(u), u);
  const int classes = int(r.classes.size());
  BulkReader rows(db, q.sql, q.params);
  while (rows.next()) {
    const QDate day = rows.date(0);
    const bool cancelled = rows.integer(1) != 0;
    const int yearMonth = day.year() * 100 + day.month();
    const QString unit = r.byUnit ? rows.text(2) : QString();
    const std::pair<QString, int> key{r.byUnit ? codeKey(unit) : QString(), yearMonth * 2 + (cancelled ? 1 : 0)};
    auto it = at.constFind(key);
    if (it == at.cend()) {
      it = at.insert(key, out.size());
      out.push_back({r.byUnit ? unitOf.value(key.first, unit) : QString(), yearMonth, cancelled, std::vector<std::optional<Money>>(size_t(classes))});
    }
    GeneralReceiptSum& sum = out[*it];
    for (int k = 0; k < classes; ++k)
      if (const int c = column[size_t(k)]; c >= 0 && !rows.isNull(c)) {
        std::optional<Money>& m = sum.byClass[size_t(k)];
        m = m.value_or(Money()) + Money::parseBytes(rows.bytes(c));
      }
  }
  return out;
}

void GroupSums::addAll(const GroupSums& other) {
  for (auto it = other.sums_.cbegin(); it != other.sums_.cend(); ++it) sums_[it.key()] += it.value();
}

GroupSums GroupSums::filtered(const std::function<bool(const Money&)>& keep) const {
  GroupSums out;
  for (auto it = sums_.cbegin(); it != sums_.cend(); ++it)
    if (keep(it.value())) out.sums_.insert(it.key(), it.value());
  return out;
}

void MonthCells::apply(const GroupSums& groups, int sign, Guard guard) {
  for (auto it = groups.groups().cbegin(); it != groups.groups().cend(); ++it)
    if (it.key().second >= 0 && it.key().second < count()) applyOne(it.key().second, it.value(), sign, guard);
}

void MonthCells::applyAllTo(int column, const GroupSums& groups, int sign, Guard guard) {
  for (const Money& sum : groups.groups()) applyOne(column, sum, sign, guard);
}

void MonthCells::applyOne(int column, const Money& sum, int sign, Guard guard) {
  const Money a = sum.rounded(2);
  if (guard == Guard::SkipZero && a.isZero()) return;
  add(column, sign < 0 ? -a : a);
}

void MonthCells::add(int column, const Money& amount) {
  std::optional<Money>& c = cells_[size_t(column)];
  c = c.value_or(Money()) + amount;
}

void MonthCells::setSumOf(const std::vector<const MonthCells*>& lines) {
  for (int k = 0; k < count(); ++k) {
    Money sum;
    for (const MonthCells* l : lines)
      if (k < l->count()) sum += l->value(k);
    cells_[size_t(k)] = sum;
  }
}

}  // namespace circ
