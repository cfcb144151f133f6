#include "billing/core/BillAnalysisMeasures.h"

#include <QSqlQuery>

#include <algorithm>
#include <vector>

#include "billing/core/MeasureQuery.h"
#include "common/core/Calendar.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

using measures::addWhere;
using measures::areaLink;
using measures::groupColumn;
using measures::needsArea;
using measures::Query;
using measures::splitSums;

namespace {

const QString kEveningPaper = QStringLiteral("BRV");

// The group key of a reading that keeps several sums a group: the group's code (empty where
// the agent has none, or ungrouped), CHAR(31), then the `rest` parts.
QString groupKeyWith(MeasureGroup group, const QString& rest) {
  const QString g = groupColumn(group);
  return "CONCAT(" + (g.isEmpty() ? QStringLiteral("''") : "COALESCE(" + g + ", '')") + ", CHAR(31), " + rest + ")";
}

// Every agent's copy-days of every copy type over from..to (the unit's rows of every use flag),
// less the print holidays of `holidayProduct`: each span in force adds its copies times the
// counted days it holds, found from a running count of the counted days. One statement: the
// spans in force lie along the index of their days, so stretches of agent codes would each walk
// the period's whole range of it again. Agents and copy types are keyed as the server tells
// codes apart (codeKey), so that they meet the agents' rows as a join would; an agent or type
// whose spans add nothing still stands, with 0. `types`: only these copy types (empty: every one).
TypedFigures periodCopyDays(Db& db, const QString& schema, const QString& unit, const QString& product,
                            const QString& holidayProduct, const QDate& from, const QDate& to,
                            const QStringList& types) {
  TypedFigures out;
  if (!from.isValid() || !to.isValid() || to < from) return out;
  const int n = int(from.daysTo(to)) + 1;
  const HolidayCalendar cal = HolidayCalendar::load(db, from, to, unit, holidayProduct, schema);
  std::vector<qint64> countedBefore(size_t(n) + 1, 0);  // counted days before day i of the period
  for (int i = 0; i < n; ++i)
    countedBefore[size_t(i) + 1] = countedBefore[size_t(i)] + (cal.isHoliday(from.addDays(i)) ? 0 : 1);
  SqlPart onlyTypes;
  if (!types.isEmpty()) onlyTypes.sql = boundInList("copy_type", types, onlyTypes.params);
  const SqlPart spans = copySpansInForceSql(CopiesScope{schema, unit, product, true, {}},
                                            "agent_code, copy_type, DATEDIFF(from_day, ?), DATEDIFF(to_day, ?), copies",
                                            {from, from}, from, to, onlyTypes);
  // The spans' codes as bytes, so that a text is made once for each agent and copy type.
  struct Sum {
    QString agent, type;
    qint64 copyDays = 0;
  };
  std::vector<Sum> sums;
  QHash<QByteArray, int> slotOf;
  QByteArray codes;
  BulkReader q(db, spans.sql, spans.params);
  while (q.next()) {
    const QByteArrayView agent = q.bytes(0), type = q.bytes(1);
    codes.clear();
    codes.append(agent).append(char(31)).append(type);
    auto slot = slotOf.constFind(codes);
    if (slot == slotOf.constEnd()) {
      slot = slotOf.insert(codes, int(sums.size()));
      sums.push_back({QString::fromUtf8(agent), QString::fromUtf8(type)});
    }
    const qint64 first = std::max<qint64>(q.integer(2), 0), last = std::min<qint64>(q.integer(3) - 1, n - 1);
    if (first > last) continue;
    sums[size_t(*slot)].copyDays += q.integer(4) * (countedBefore[size_t(last) + 1] - countedBefore[size_t(first)]);
  }
  for (const Sum& s : sums) out[codeKey(s.agent)][codeKey(s.type)] += Money::fromThousandths(s.copyDays * 1000);
  return out;
}

// A reading kept under `key` (whose last part is the grouping, here none) made of the one of the
// same rows by area group, when that is kept: its statement is the same but for the grouping (the
// areas are joined either way), so the sums over every area group, the one without an area
// included, are the ungrouped sums.
void sumOverAreaGroups(QHash<QString, TypedFigures>& kept, const QString& key, const QString& kind) {
  QStringList parts = key.split(QChar(31));
  if (parts.value(0) != kind || parts.last() != QString::number(int(MeasureGroup::None))) return;
  parts.last() = QString::number(int(MeasureGroup::Area));
  const auto byArea = kept.constFind(parts.join(QChar(31)));
  if (byArea == kept.constEnd()) return;
  TypedFigures f;
  QHash<QString, Money>& all = f[QString()];
  for (auto g = byArea->begin(); g != byArea->end(); ++g)
    for (auto c = g.value().begin(); c != g.value().end(); ++c) all[c.key()] += c.value();
  if (byArea->isEmpty()) f.clear();
  kept.insert(key, f);
}

}  // namespace

BillAnalysisMeasures::BillAnalysisMeasures(Db& db, QString schema, QString workingUnit, QString workingProduct,
                                           QDate windowFrom, QDate windowTo, AgentSelection agents,
                                           std::shared_ptr<MeasureReadings> readings)
    : db_(db),
      schema_(std::move(schema)),
      unit_(std::move(workingUnit)),
      product_(std::move(workingProduct)),
      windowFrom_(windowFrom),
      windowTo_(windowTo),
      agents_(std::move(agents)),
      readings_(readings ? std::move(readings) : std::make_shared<MeasureReadings>()) {
  // Copy-days kept for another year, unit, product or selection are not this run's.
  readings_->keepFor(QStringList{"bill", schema_, unit_, product_, agents_.rows.sql}.join(QChar(31)));
}

int BillAnalysisMeasures::GetTotalWorkingDays(const QString& product, const QDate& from, const QDate& to,
                                              const QString& unit) const {
  if (!from.isValid() || !to.isValid()) return 0;
  int days = int(from.daysTo(to)) + 1;
  days -= db_.scalar("SELECT COUNT(*) FROM " + qualified(schema_, "holiday_master") +
                         " WHERE holiday_date BETWEEN ? AND ? AND unit_code = ? AND product_code = ?"
                         " AND holiday_aff_rec = 0",
                     {from, to, unit, product})
              .toInt();
  if (product_ == kEveningPaper) --days;
  return days;
}

Figures BillAnalysisMeasures::GetCurrentSaleCopies(const MeasureArgs& a) const {
  if (a.unit.isEmpty() || a.product.isEmpty() || !a.from.isValid() || !a.to.isValid()) return {};
  MeasureReadings& kept = *readings_;
  // The counted agents (not frozen) with their promoters and area groups, read once.
  const QString agentsKey = QStringList{"copyagents", a.unit, a.product}.join(QChar(31));
  if (!kept.accounts_.contains(agentsKey)) {
    QHash<QString, MeasureReadings::Account> acc;
    QVariantList p{unit_};
    QString sql = "SELECT d.agent_code, d.agent_promoter_code, COALESCE(ar.area_master_area, '') FROM " +
                  qualified(schema_, "circ_agdetails") + " d LEFT JOIN " + areaLink(schema_);
    sql += agents_.join("d.agent_code", "d.agent_serialno", p);
    sql += " WHERE d.unit_code = ? AND d.agent_product_code = ? AND d.agent_freeze = ''";
    p << a.unit << a.product;
    BulkReader q(db_, sql, p);
    while (q.next()) acc.insert(codeKey(q.text(0)), {q.text(1), q.text(2)});
    kept.accounts_.insert(agentsKey, acc);
  }
  // Every agent's copy-days of every copy type over the period, read once per period; the
  // groupings, narrowings and copy types of the analyses are summed from it. Asked for some
  // copy types with no such reading kept, only theirs are read (the earlier periods' own sale).
  QStringList types;  // as the figures key them
  for (const QString& t : a.copyTypes) types << codeKey(t);
  types.sort();
  types.removeDuplicates();
  const QString every = QStringList{"copydays", a.unit, a.product, a.from.toString(Qt::ISODate),
                                    a.to.toString(Qt::ISODate)}
                            .join(QChar(31));
  const QString key =
      types.isEmpty() || kept.figures_.contains(every) ? every : every + QChar(31) + types.join(QChar(31));
  if (!kept.figures_.contains(key))
    kept.figures_.insert(key, periodCopyDays(db_, schema_, a.unit, a.product, product_, a.from, a.to, types));
  const QHash<QString, MeasureReadings::Account>& acc = kept.accounts_[agentsKey];
  Figures out;
  const TypedFigures& f = kept.figures_[key];
  for (auto it = f.begin(); it != f.end(); ++it) {
    const auto agent = acc.constFind(it.key());
    if (agent == acc.constEnd()) continue;
    const std::optional<QString> group = measures::groupOf(a, agent->promoter, agent->areaGroup);
    if (!group) continue;
    for (auto t = it.value().begin(); t != it.value().end(); ++t)
      if (types.isEmpty() || types.contains(t.key())) out[*group] += t.value();
  }
  return out;
}

Figures BillAnalysisMeasures::outstandingSum(const MeasureArgs& a, OsSum what) const {
  const bool outstanding = what == OsSum::Outstanding;
  // The measure's product, named on the agent rows and on the outstanding rows (which their
  // period index needs); empty: every product.
  QString product = a.product;
  if (what == OsSum::ReturnCopies) product = product_;
  if (what == OsSum::ReturnAmount) {
    if (!a.product.isEmpty() && a.product != product_) return {};  // no agent row is of both products
    product = product_;
  }
  if (outstanding && product.isEmpty()) product = product_;
  // The outstanding reads the window's period and the working unit's rows, over every area.
  const QDate from = outstanding ? windowFrom_ : a.from, to = outstanding ? windowTo_ : a.to;
  const QString rowUnit = outstanding ? unit_ : a.unit, area = outstanding ? QString() : a.area;
  // The four sums per group, agent state and frozen or not, in one reading that the measures
  // asking the same rows share.
  const QString key = QStringList{"os", a.unit, rowUnit, product, a.agent, a.promoter, area, from.toString(Qt::ISODate),
                                  to.toString(Qt::ISODate), QString::number(int(a.group))}
                          .join(QChar(31));
  QHash<QString, TypedFigures>& kept = readings_->figures_;
  if (!kept.contains(key) && a.group == MeasureGroup::None) sumOverAreaGroups(kept, key, "os");
  if (!kept.contains(key)) {
    Query q;
    q.fixedOrder = true;
    q.select = "SUM(o.os_ret_copy), SUM(o.os_ret_amt), SUM(o.os_sale_amt),"
               " SUM(o.os_op_bal - o.os_receipt - o.os_ret_amt - o.os_credit + o.os_debit)";
    q.groupKey = groupKeyWith(a.group, "d.agent_disabled, CHAR(31), d.agent_freeze = ''");
    q.from = qualified(schema_, "circ_outstanding") + " o";
    // An agent's row of the product matches that product's outstanding rows only.
    q.join(qualified(schema_, "circ_agdetails") +
               " d ON d.agent_code = o.os_agent_code AND d.agent_product_code = o.product_code AND d.unit_code = ?",
           {a.unit});
    q.join(qualified(schema_, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?", {a.unit});
    q.joinAgents(agents_, "d.agent_code", "d.agent_serialno");
    q.leftJoin(areaLink(schema_), {unit_});
    q.add("o.os_from_date >= ? AND o.os_to_date <= ?", {from, to});
    q.when(!rowUnit.isEmpty(), "o.unit_code = ?", rowUnit);
    q.when(!product.isEmpty(), "d.agent_product_code = ? AND o.product_code = ?", product);
    if (!product.isEmpty()) q.whereParams << product;
    MeasureArgs narrowed = a;
    narrowed.area = area;
    q.filterBy(narrowed, {.product = {}, .agent = "o.os_agent_code"});
    kept.insert(key, splitSums(q.query(db_), 4, 2));
  }
  // This measure's rows: frozen agents only in the bill amount, one agent state in the outstanding.
  Figures out;
  if (a.group == MeasureGroup::None) out[QString()];  // ungrouped: one figure, 0 when none
  addWhere(out, kept[key], [&](const QStringList& parts) {  // disabled, unfrozen, sum
    return parts.value(2).toInt() == int(what) && (what == OsSum::Bill || parts.value(1) == "1") &&
           (!outstanding || parts.value(0) == QString::number(a.agentType));
  });
  return out;
}

Figures BillAnalysisMeasures::GetReturnCopies(const MeasureArgs& a) const { return outstandingSum(a, OsSum::ReturnCopies); }
Figures BillAnalysisMeasures::GetReturnAmount(const MeasureArgs& a) const { return outstandingSum(a, OsSum::ReturnAmount); }
Figures BillAnalysisMeasures::GetBillAmount(const MeasureArgs& a) const { return outstandingSum(a, OsSum::Bill); }
Figures BillAnalysisMeasures::GetOutstanding(const MeasureArgs& a) const { return outstandingSum(a, OsSum::Outstanding); }

Figures BillAnalysisMeasures::billLineSum(const MeasureArgs& a, LineSum what) const {
  const QString table = a.product.toLower() + "_billdetails";
  if (a.product.isEmpty() || !isSafeIdentifier(table)) return {};
  Query q;
  q.fixedOrder = true;
  q.select = what == LineSum::Debit ? "SUM(b.bill_debit_amount)" : "SUM(b.bill_credit_amount)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, table) + " b";
  measures::joinLineAgents(q, a, schema_, unit_, product_);
  q.joinAgents(agents_, "b.bill_agent_code");
  q.add("b.product_code = ? AND b.bill_date BETWEEN ? AND ?", {a.product, windowFrom_, windowTo_});
  switch (what) {
    case LineSum::Debit: q.inList("b.bill_ac_code", {"JOUR", "TTS"}); break;
    case LineSum::Credit: q.inList("b.bill_ac_code", {"JOUR", "TTS", "TFS", "SPLD"}); break;
    case LineSum::Receipt: q.add("b.bill_ac_code = 'RCPT'"); break;
  }
  const bool receipt = what == LineSum::Receipt;
  if (!receipt) q.add(needsArea(a) ? "d.unit_code = ?" : "b.unit_code = ?", {a.unit});
  q.filterBy(a, {.product = {}, .unit = receipt ? "b.unit_code" : "", .agent = "b.bill_agent_code", .trimmed = true});
  q.add("b.bill_date BETWEEN ? AND ?", {a.from, a.to});
  return q.run(db_);
}

Figures BillAnalysisMeasures::GetDebitAdj(const MeasureArgs& a) const { return billLineSum(a, LineSum::Debit); }
Figures BillAnalysisMeasures::GetCreditAdj(const MeasureArgs& a) const { return billLineSum(a, LineSum::Credit); }
Figures BillAnalysisMeasures::GetReceipt(const MeasureArgs& a) const { return billLineSum(a, LineSum::Receipt); }

Figures BillAnalysisMeasures::GetActiveAgents(const MeasureArgs& a) const {
  // Every agent state and salaried or not counted in one reading, which the counts asking the
  // same agents share: the unit analysis asks five of them.
  const QString key = QStringList{"active", a.unit, a.product, a.promoter, a.area, a.agent,
                                  QString::number(int(a.group))}
                          .join(QChar(31));
  QHash<QString, TypedFigures>& kept = readings_->figures_;
  if (!kept.contains(key) && a.group == MeasureGroup::None) sumOverAreaGroups(kept, key, "active");
  if (!kept.contains(key)) {
    Query q;
    q.fixedOrder = true;
    q.select = "COUNT(*)";
    q.groupKey = groupKeyWith(a.group, "d.agent_disabled, CHAR(31), d.agent_sal_agent = 1");
    q.from = qualified(schema_, "circ_agdetails") + " d";
    q.join(qualified(schema_, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?", {a.unit});
    // Agents without an area of the working unit never count.
    q.join(areaLink(schema_), {unit_});
    q.joinAgents(agents_, "d.agent_code", "d.agent_serialno");
    q.add("d.agent_freeze = ''");
    q.filterBy(a, {.unit = "d.unit_code"});
    kept.insert(key, splitSums(q.query(db_), 1, 2));
  }
  Figures out;
  addWhere(out, kept[key], [&](const QStringList& parts) {  // disabled, salaried
    return parts.value(0) == QString::number(a.agentType) && (!a.salaried || parts.value(1) == "1");
  });
  if (a.group == MeasureGroup::None) out[QString()];  // ungrouped: one figure, 0 when none
  return out;
}

Figures BillAnalysisMeasures::GetNewAgents(const MeasureArgs& a) const {
  return measures::newAgents(db_, a, schema_, unit_, agents_, true, "d.agent_freeze = ''", "1");
}

Figures BillAnalysisMeasures::GetNewCopies(const MeasureArgs& a) const {
  Query q;  // the server starts from the few agents who joined in the period
  q.select = "SUM(c.agent_current_copy)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "circ_ag_copy") + " c";
  // The copy lines of the agent's row's own product.
  q.join(qualified(schema_, "circ_agdetails") +
             " d ON d.agent_code = c.agent_code AND d.agent_product_code = c.agent_product_code AND c.unit_code = ?"
             " AND d.unit_code = ? AND d.agent_freeze = ''",
         {a.unit, a.unit});
  q.join(qualified(schema_, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?", {a.unit});
  if (needsArea(a)) q.join(areaLink(schema_), {unit_});
  q.joinAgents(agents_, "d.agent_code", "d.agent_serialno");
  q.filterBy(a, {});
  q.add("d.agent_disabled = ? AND d.agent_doj BETWEEN ? AND ?", {a.agentType, a.from, a.to});
  return q.run(db_);
}

Figures BillAnalysisMeasures::amendmentSum(const MeasureArgs& a, bool plus) const {
  // The additions and the cuts in one reading that both measures share. The cuts count the
  // amendments of any unit and the agents without a master row too; the additions only the
  // working unit's amendments of agents with one.
  auto keyOf = [](const MeasureArgs& m) {
    return QStringList{"amend", m.unit, m.product, m.promoter, m.area, m.agent, m.from.toString(Qt::ISODate),
                       m.to.toString(Qt::ISODate), QString::number(int(m.group))}
        .join(QChar(31));
  };
  const QString key = keyOf(a);
  QHash<QString, TypedFigures>& kept = readings_->figures_;
  if (!kept.contains(key)) {
    // Read in stretches of days at once ahead (readAtOnce): the stretches' sums are the whole's.
    const std::vector<MeasureArgs> stretches = amendmentStretches(a);
    const bool ahead = stretches.size() > 1 && std::all_of(stretches.begin(), stretches.end(), [&](const MeasureArgs& s) {
                         return kept.contains(keyOf(s));
                       });
    if (ahead) {
      TypedFigures f;
      for (const MeasureArgs& s : stretches) {
        const TypedFigures& part = kept[keyOf(s)];
        for (auto g = part.begin(); g != part.end(); ++g)
          for (auto c = g.value().begin(); c != g.value().end(); ++c) f[g.key()][c.key()] += c.value();
      }
      kept.insert(key, f);
    }
  }
  if (!kept.contains(key)) {
    TypedFigures f;
    // The units the amendments name, so that their date index is read unit by unit.
    QStringList units;
    QSqlQuery u = db_.query("SELECT DISTINCT unit_code FROM " + qualified(schema_, "amendment"));
    while (u.next()) units << u.value(0).toString();
    if (!units.isEmpty()) {
      Query q;
      q.fixedOrder = true;
      q.select = "SUM(IF(m.agent_slno IS NULL, NULL, am.amendment_plus)), SUM(am.amendment_minus)";
      q.groupKey = groupColumn(a.group);
      q.from = qualified(schema_, "amendment") + " am";
      // The amendments of the agent row's own product, of the working unit's agents.
      q.join(qualified(schema_, "circ_agdetails") +
                 " d ON d.agent_serialno = am.amendment_agent_serialno AND d.agent_product_code = am.amendment_product_code"
                 " AND d.unit_code = ? AND d.agent_product_code = ?",
             {unit_, a.product});
      q.leftJoin(qualified(schema_, "circ_agmaster") +
                     " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ? AND am.unit_code = ?",
                 {a.unit, unit_});
      if (a.group == MeasureGroup::Area) q.leftJoin(areaLink(schema_), {unit_});
      q.joinAgents(agents_, "d.agent_code", "d.agent_serialno");
      q.inList("am.unit_code", units);
      // The product named on the amendments too, which their date index needs.
      q.add("am.amendment_product_code = ? AND am.amendment_date BETWEEN ? AND ?", {a.product, a.from, a.to});
      q.filterBy(a, {.product = {}, .area = false});
      QSqlQuery r = q.query(db_);
      while (r.next())
        for (int i = 0; i < 2; ++i)
          if (!r.value(1 + i).isNull()) f[r.value(0).toString()][QString::number(i)] += Money::fromVariant(r.value(1 + i));
    }
    kept.insert(key, f);
  }
  Figures out;
  if (a.group == MeasureGroup::None) out[QString()];  // ungrouped: one figure, 0 when none
  const QString which = plus ? QStringLiteral("0") : QStringLiteral("1");
  addWhere(out, kept[key], [&](const QStringList& parts) { return parts.value(0) == which; });
  return out;
}

std::vector<MeasureArgs> BillAnalysisMeasures::amendmentStretches(const MeasureArgs& a) {
  if (!a.from.isValid() || !a.to.isValid() || a.to < a.from) return {a};
  const qint64 days = a.from.daysTo(a.to) + 1;
  const qint64 pieces = std::clamp<qint64>(days / 7, 1, 3);
  std::vector<MeasureArgs> out;
  for (qint64 i = 0; i < pieces; ++i) {
    MeasureArgs s = a;
    s.from = a.from.addDays(days * i / pieces);
    s.to = a.from.addDays(days * (i + 1) / pieces - 1);
    out.push_back(s);
  }
  return out;
}

Figures BillAnalysisMeasures::GetPlusCopies(const MeasureArgs& a) const { return amendmentSum(a, true); }
Figures BillAnalysisMeasures::GetMinusCopies(const MeasureArgs& a) const { return amendmentSum(a, false); }

void BillAnalysisMeasures::readAtOnce(const std::vector<Ask>& asks) const {
  readings_->readAtOnce(db_, asks.size(), [&](Db& db, size_t i, const std::shared_ptr<MeasureReadings>& kept) {
    asks[i](BillAnalysisMeasures(db, schema_, unit_, product_, windowFrom_, windowTo_, agents_, kept));
  });
}

}  // namespace circ
