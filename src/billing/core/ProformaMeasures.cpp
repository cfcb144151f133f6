#include "billing/core/ProformaMeasures.h"

#include <QSet>
#include <QSqlQuery>

#include "billing/core/BillRules.h"
#include "billing/core/MeasureQuery.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

using measures::addWhere;
using measures::areaLink;
using measures::Query;
using measures::groupColumn;
using measures::needsArea;
using measures::splitSums;

namespace {

// The products whose copies are counted on the period's last day; the others by bill date.
const QStringList kWeeklyCopyProducts{"QT10", "WKLY"};

}  // namespace

void MeasureReadings::keepFor(const QString& owner) {
  if (owner_ != owner) *this = MeasureReadings();
  owner_ = owner;
}

std::vector<std::shared_ptr<MeasureReadings>> MeasureReadings::readAtOnce(Db& db, size_t asks, const CopyAsk& ask) {
  std::vector<std::shared_ptr<MeasureReadings>> kept;
  std::vector<DbRead> reads;
  for (size_t i = 0; i < asks; ++i) {
    kept.push_back(std::make_shared<MeasureReadings>(*this));
    reads.push_back([&ask, &kept, i](Db& on) { ask(on, i, kept[i]); });
  }
  runReadsAtOnce(db, reads);
  for (const auto& k : kept) {
    for (auto it = k->figures_.cbegin(); it != k->figures_.cend(); ++it)
      if (!figures_.contains(it.key())) figures_.insert(it.key(), it.value());
    for (auto it = k->accounts_.cbegin(); it != k->accounts_.cend(); ++it)
      if (!accounts_.contains(it.key())) accounts_.insert(it.key(), it.value());
  }
  return kept;
}

ProformaMeasures::ProformaMeasures(Db& db, QString schema, QString workingUnit, QString workingProduct,
                                   QDate windowFrom, QDate windowTo, std::shared_ptr<MeasureReadings> readings)
    : db_(db),
      schema_(std::move(schema)),
      unit_(std::move(workingUnit)),
      product_(std::move(workingProduct)),
      windowFrom_(windowFrom),
      windowTo_(windowTo),
      readings_(readings ? std::move(readings) : std::make_shared<MeasureReadings>()) {
  // Figures kept for another year, unit, product or period are not this run's.
  readings_->keepFor(QStringList{schema_, unit_, product_, windowFrom_.toString(Qt::ISODate),
                                 windowTo_.toString(Qt::ISODate)}
                         .join(QChar(31)));
}

Figures ProformaMeasures::outstandingSum(const MeasureArgs& a, OsSum what) const {
  static const char* kSums[] = {"o.os_ret_copy", "o.os_ret_amt", "o.os_sale_amt", "o.os_debit", "o.os_credit",
                                "o.os_op_bal - o.os_receipt - o.os_ret_amt - o.os_credit + o.os_debit + o.os_curr_bill"};
  // The conditions of this measure; measures whose conditions agree share one read of all six
  // sums per group and agent state.
  const bool outstanding = what == OsSum::Outstanding;
  const QDate from = outstanding ? windowFrom_ : a.from, to = outstanding ? windowTo_ : a.to;
  const QVariant unit = outstanding ? QVariant(unit_) : a.unit.isEmpty() ? QVariant() : QVariant(a.unit);
  QVariant product = a.product.isEmpty() ? QVariant() : QVariant(a.product);
  if (what == OsSum::ReturnCopies || what == OsSum::ReturnAmount) product = a.product.isEmpty() ? product_ : a.product;
  else if (outstanding) product = a.product;
  const QString key = QStringList{a.unit, a.product, a.agent, a.promoter, a.area, from.toString(Qt::ISODate),
                                  to.toString(Qt::ISODate), unit.isValid() ? "u" + unit.toString() : "-",
                                  product.isValid() ? "p" + product.toString() : "-", QString::number(int(a.group))}
                          .join(QChar(31));
  QHash<QString, TypedFigures>& kept = readings_->figures_;
  if (!kept.contains("os" + key)) {
    Query q;
    QStringList sums;
    for (const char* e : kSums) sums << QString("SUM(%1)").arg(e);
    q.select = sums.join(", ");
    const QString g = groupColumn(a.group);
    q.groupKey = "CONCAT(" + (g.isEmpty() ? QStringLiteral("''") : g) + ", CHAR(31), d.agent_disabled)";
    q.from = qualified(schema_, "circ_proforma_outstanding") + " o";
    q.join(qualified(schema_, "circ_agdetails") +
               " d ON d.agent_code = o.os_agent_code AND d.unit_code = ? AND d.agent_product_code = ?",
           {a.unit, a.product});
    q.join(qualified(schema_, "circ_agmaster") +
               " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ? AND m.agent_stall = 1",
           {a.unit});
    q.join(areaLink(schema_), {unit_});
    q.add("o.os_from_date >= ? AND o.os_to_date <= ?", {from, to});
    q.when(unit.isValid(), "o.unit_code = ?", unit);
    q.when(product.isValid(), "o.product_code = ?", product);
    q.filterBy(a, {.product = {}, .agent = "o.os_agent_code"});
    kept.insert("os" + key, splitSums(q.query(db_), 6, 1));
  }
  // Every account state, or only that of `agentType` for the outstanding.
  Figures out;
  addWhere(out, kept["os" + key], [&](const QStringList& parts) {  // disabled, sum
    return parts.value(1).toInt() == int(what) && (!outstanding || parts.value(0).toInt() == a.agentType);
  });
  return out;
}

Figures ProformaMeasures::GetReturnCopies(const MeasureArgs& a) const { return outstandingSum(a, OsSum::ReturnCopies); }
Figures ProformaMeasures::GetReturnAmount(const MeasureArgs& a) const { return outstandingSum(a, OsSum::ReturnAmount); }
Figures ProformaMeasures::GetBillAmount(const MeasureArgs& a) const { return outstandingSum(a, OsSum::Bill); }
Figures ProformaMeasures::GetDebitAdj(const MeasureArgs& a) const { return outstandingSum(a, OsSum::Debit); }
Figures ProformaMeasures::GetCreditAdj(const MeasureArgs& a) const { return outstandingSum(a, OsSum::Credit); }
Figures ProformaMeasures::GetOutstanding(const MeasureArgs& a) const { return outstandingSum(a, OsSum::Outstanding); }

// The copy types asked for out of figures kept per group and copy type.
Figures ProformaMeasures::ofTypes(const TypedFigures& f, const QStringList& types) {
  Figures out;
  for (auto it = f.begin(); it != f.end(); ++it)
    for (auto t = it.value().begin(); t != it.value().end(); ++t)
      if (types.isEmpty() || types.contains(t.key())) out[it.key()] += t.value();
  return out;
}

namespace {
// The cache key of one ask; copy types stay out of it (they are picked from the kept figures).
QString askKey(const char* kind, const MeasureArgs& a, const QDate& day) {
  return QStringList{kind, a.unit, a.product, a.promoter, a.area, a.from.toString(Qt::ISODate), a.to.toString(Qt::ISODate),
                     day.toString(Qt::ISODate), QString::number(int(a.group))}
      .join(QChar(31));
}
}  // namespace

// Additions less cuts of the amendments after `to` (afterTo), or additions plus cuts of `day`.
// The changes are read once per account, copy type and day (later changes from the earliest day
// asked) and the accounts' promoters and area groups once, then summed per group here: the
// copy types, periods and groupings of the analyses share those reads.
Figures ProformaMeasures::amendmentsOf(const MeasureArgs& a, bool afterTo, const QDate& day) const {
  const QDate bound = afterTo ? a.to : day;
  const QString changesKey = QStringList{afterTo ? "later" : "day", a.unit, a.product,
                                         afterTo ? QString() : day.toString(Qt::ISODate)}.join(QChar(31));
  MeasureReadings& r = *readings_;
  // The number of a code under the key the server tells codes apart by: a change stored in
  // another case or with trailing blanks is still the account's, as a join on the server takes it.
  const auto codeNumber = [&r](const QString& code) {
    const QString k = codeKey(code);
    const auto it = r.codes_.constFind(k);
    return it != r.codes_.cend() ? *it : *r.codes_.insert(k, int(r.codes_.size()));
  };
  if (!r.changes_.contains(changesKey) || (afterTo && r.laterBound_.value(changesKey) > bound)) {
    // Kept only once fully read: a failed read leaves nothing half-kept for a later step.
    // The rows themselves, straight from the index of the days' changes, which holds every column
    // read: grouped by account, copy type and day the server sorted them through a temporary
    // table, which took seconds for a large unit. The sums are made here by whoever asks.
    QVector<MeasureReadings::Change> rows;
    // Each text as the driver gave it numbered once.
    QHash<QByteArray, int> texts;
    auto kept = [&](QByteArrayView v) {
      const auto it = texts.constFind(QByteArray::fromRawData(v.data(), v.size()));
      return it != texts.cend() ? *it : *texts.insert(v.toByteArray(), codeNumber(QString::fromUtf8(v)));
    };
    BulkReader q(db_, "SELECT amendment_agent_serialno, amendment_copy_type, amendment_date, amendment_plus,"
                      " amendment_minus FROM " + qualified(schema_, "amendment") + " FORCE INDEX (ix_day_changes)"
                      " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_date " +
                      (afterTo ? ">" : "=") + " ?",
                 {a.unit, a.product, bound}, 2048);
    while (q.next()) rows.push_back({kept(q.bytes(0)), kept(q.bytes(1)), q.date(2), q.integer(3), q.integer(4)});
    r.changes_.insert(changesKey, rows);
    r.laterBound_.insert(changesKey, bound);
    ++r.changesRead_;
  }
  // The accounts of the product in the working unit with an area (stall agents on a bill date).
  const QString accountsKey = a.product + QChar(31) + (afterTo ? "all" : "stall");
  if (!r.serialAccounts_.contains(accountsKey)) {
    QHash<int, MeasureReadings::Account> acc;
    QSqlQuery q = db_.query(
        "SELECT d.agent_serialno, d.agent_promoter_code, ar.area_master_area FROM " +
            qualified(schema_, "circ_agdetails") + " d" +
            (afterTo ? QString()
                     : " JOIN " + qualified(schema_, "circ_agmaster") +
                           " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ? AND m.agent_stall = 1") +
            " JOIN " + areaLink(schema_) + " WHERE d.unit_code = ? AND d.agent_product_code = ?",
        afterTo ? QVariantList{unit_, unit_, a.product} : QVariantList{unit_, unit_, unit_, a.product});
    while (q.next()) acc.insert(codeNumber(q.value(0).toString()), {q.value(1).toString(), q.value(2).toString()});
    r.serialAccounts_.insert(accountsKey, acc);
    ++r.changesRead_;
  }
  // The changes counted (those after `bound` of the kept read of later changes), summed once per
  // promoter and area group and copy type: every ask of the copy types, groupings and filters
  // of the analyses then sums those few rows.
  const QString sumsKey = QStringList{changesKey, accountsKey, r.laterBound_.value(changesKey).toString(Qt::ISODate),
                                      afterTo ? bound.toString(Qt::ISODate) : QString()}
                              .join(QChar(31));
  if (!r.pairSums_.contains(sumsKey)) {
    const QHash<int, MeasureReadings::Account>& acc = r.serialAccounts_[accountsKey];
    MeasureReadings::PairSums ps;
    QHash<int, int> pairOf;  // account serial: its pair
    {
      QHash<std::pair<QString, QString>, int> pairs;
      for (auto it = acc.cbegin(); it != acc.cend(); ++it) {
        const std::pair<QString, QString> k{it->promoter, it->areaGroup};
        auto p = pairs.constFind(k);
        if (p == pairs.cend()) {
          p = pairs.insert(k, int(ps.pairs.size()));
          ps.pairs.push_back(*it);
        }
        pairOf.insert(it.key(), *p);
      }
    }
    for (const MeasureReadings::Change& c : r.changes_[changesKey]) {
      if (afterTo && c.date <= bound) continue;
      const auto p = pairOf.constFind(c.serial);
      if (p == pairOf.cend()) continue;
      auto& sum = ps.sums[quint64(*p) << 32 | quint32(c.copyType)];
      sum.first += c.plus;
      sum.second += c.minus;
    }
    r.pairSums_.insert(sumsKey, ps);
    ++r.changesRead_;
  }
  const MeasureReadings::PairSums& ps = r.pairSums_[sumsKey];
  QSet<int> types;
  for (const QString& t : a.copyTypes) types.insert(codeNumber(t));
  Figures out;
  for (auto it = ps.sums.cbegin(); it != ps.sums.cend(); ++it) {
    const MeasureReadings::Account& g = ps.pairs[int(it.key() >> 32)];
    const std::optional<QString> key = measures::groupOf(a, g.promoter, g.areaGroup);
    if (!key) continue;
    if (!types.isEmpty() && !types.contains(int(it.key() & 0xFFFFFFFFu))) continue;
    const auto& [plus, minus] = it.value();
    out[*key] += Money::fromThousandths(1000 * (afterTo ? plus - minus : plus + minus));
  }
  return out;
}

Figures ProformaMeasures::GetCurrentSaleCopies(const MeasureArgs& a) const {
  if (!kWeeklyCopyProducts.contains(a.product)) {
    // The period's last listed bill date; none: no copies.
    const QDate last = db_.scalar("SELECT MAX(bill_date) FROM " + qualified(schema_, "circ_monthlybilldate") +
                                      " WHERE product_code = ? AND bill_date BETWEEN ? AND ?",
                                  {a.product, a.from, a.to})
                           .toDate();
    if (!last.isValid()) return {};
    return amendmentsOf(a, false, last);
  }
  // The current copies do not depend on the period: one read serves every period.
  MeasureArgs undated = a;
  undated.from = undated.to = QDate();
  const QString key = askKey("current", undated, {});
  QHash<QString, TypedFigures>& kept = readings_->figures_;
  if (!kept.contains(key)) {
    // The agents first, as the agent measures below.
    Query q;
    q.fixedOrder = true;
    q.select = "SUM(c.agent_current_copy)";
    const QString g = groupColumn(a.group);
    q.groupKey = "CONCAT(" + (g.isEmpty() ? QStringLiteral("''") : g) + ", CHAR(31), c.agent_copy_type)";
    q.from = qualified(schema_, "circ_agdetails") + " d";
    q.join(qualified(schema_, "circ_agmaster") +
               " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ? AND m.agent_stall = 1 AND d.unit_code = ?",
           {unit_, a.unit});
    if (needsArea(a)) q.join(areaLink(schema_), {unit_});
    q.join(qualified(schema_, "circ_ag_copy") +
               " c ON c.agent_code = d.agent_code AND c.unit_code = ? AND c.agent_product_code = ?",
           {a.unit, a.product});
    q.filterBy(a, {.unit = "d.unit_code"});
    kept.insert(key, splitSums(q.query(db_), 1, 1));
  }
  Figures out = ofTypes(kept.value(key), a.copyTypes);
  // The copies on `to`: the later amendments taken back.
  const Figures later = amendmentsOf(a, true, {});
  for (auto it = later.begin(); it != later.end(); ++it) out[it.key()] -= it.value();
  return out;
}

Figures ProformaMeasures::GetReceipt(const MeasureArgs& a) const {
  const BillRules rules = BillRules::proforma();
  const QString table = rules.tableOf(a.product);
  if (a.product.isEmpty() || !isSafeIdentifier(table)) return {};
  Query q;
  q.select = "SUM(b.bill_credit_amount)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, table) + " b";
  measures::joinLineAgents(q, a, schema_, unit_, product_);
  q.add("b.product_code = ? AND b.bill_date BETWEEN ? AND ? AND b.bill_ac_code = 'RCPT'",
        {a.product, windowFrom_, windowTo_});
  q.filterBy(a, {.product = {}, .unit = "b.unit_code", .agent = "b.bill_agent_code", .trimmed = true});
  q.add("b.bill_date BETWEEN ? AND ?", {a.from, a.to});
  return q.run(db_);
}

// The agent measures read the agent rows first, by their own conditions, and look up the
// master rows (and copy lines or changes) of those taken: on the statistics of a freshly filled
// unit the server would start from the master rows and look up every agent to test it, several
// times the work.
Figures ProformaMeasures::GetActiveAgents(const MeasureArgs& a) const {
  Query q;
  q.fixedOrder = true;
  q.select = "COUNT(*)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "circ_agdetails") + " d";
  q.join(qualified(schema_, "circ_agmaster") +
             " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ? AND m.agent_stall = 1",
         {a.unit});
  q.join(areaLink(schema_), {unit_});
  q.filterBy(a, {.unit = "d.unit_code"});
  if (a.salaried) q.add("d.agent_sal_agent = '1'");
  q.add("d.agent_disabled = ?", {a.agentType});
  return q.run(db_);
}

Figures ProformaMeasures::GetNewAgents(const MeasureArgs& a) const {
  return measures::newAgents(db_, a, schema_, unit_, {}, true, "d.agent_show_target = 1", "'1'");
}

Figures ProformaMeasures::GetNewCopies(const MeasureArgs& a) const {
  Query q;
  q.fixedOrder = true;
  q.select = "SUM(c.agent_current_copy)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "circ_agdetails") + " d";
  q.join(qualified(schema_, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?", {a.unit});
  if (needsArea(a)) q.join(areaLink(schema_), {unit_});
  q.join(qualified(schema_, "circ_ag_copy") + " c ON c.agent_code = d.agent_code AND c.unit_code = ?", {a.unit});
  q.add("d.unit_code = ?", {a.unit});
  // Copy lines of any product count. Naming every product the unit's lines hold (true of each
  // of them) lets the server go from the few new accounts to their lines by key: otherwise it
  // read every copy line of the unit and looked up its account.
  q.inList("c.agent_product_code", leadingCodes("circ_ag_copy", "agent_product_code", "unit_code = ?", {a.unit}));
  q.add("d.agent_show_target = 1");
  q.filterBy(a, {});
  q.add("d.agent_disabled = ? AND d.agent_doj BETWEEN ? AND ?", {a.agentType, a.from, a.to});
  return q.run(db_);
}

QStringList ProformaMeasures::leadingCodes(const QString& table, const QString& column, const QString& where,
                                           const QVariantList& params) const {
  QStringList out;
  // Each the smallest after the one before: the server finds it at the index's next place
  // (a condition the index cannot answer, such as IS NOT NULL, had it read every row).
  const QString first = "SELECT MIN(" + column + ") FROM " + qualified(schema_, table) +
                        (where.isEmpty() ? QString() : " WHERE " + where);
  const QString next = first + (where.isEmpty() ? " WHERE " : " AND ") + column + " > ?";
  for (QVariant v = db_.scalar(first, params); !v.isNull();) {
    out << v.toString();
    QVariantList p = params;
    p << v;
    v = db_.scalar(next, p);
  }
  return out;
}

Figures ProformaMeasures::GetPlusCopies(const MeasureArgs& a) const {
  Query q;
  q.fixedOrder = true;
  q.select = "SUM(a.amendment_plus)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "circ_agdetails") + " d";
  q.join(qualified(schema_, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?", {a.unit});
  q.join(qualified(schema_, "amendment") + " a ON a.amendment_agent_serialno = d.agent_serialno AND a.unit_code = ?",
         {unit_});
  q.add("d.unit_code = ? AND d.agent_product_code = ?", {unit_, a.product});
  q.add("a.amendment_date BETWEEN ? AND ? AND d.agent_show_target = 1", {a.from, a.to});
  q.filterBy(a, {.area = false});
  return q.run(db_);
}

Figures ProformaMeasures::GetMinusCopies(const MeasureArgs& a) const {
  Query q;
  q.select = "SUM(a.amendment_minus)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "amendment") + " a";
  q.join(qualified(schema_, "circ_agdetails") +
             " d ON d.agent_serialno = a.amendment_agent_serialno AND d.unit_code = ? AND d.agent_product_code = ?",
         {unit_, a.product});
  // The changes of every unit and product count. Naming all the units and products the table
  // holds (true of every row) lets the server read the period's days along the days' index of
  // each: on the date alone it read the whole table.
  const QStringList units = leadingCodes("amendment", "unit_code");
  QStringList products;
  for (const QString& u : units)
    for (const QString& p : leadingCodes("amendment", "amendment_product_code", "unit_code = ?", {u}))
      if (!products.contains(p)) products << p;
  q.inList("a.unit_code", units);
  q.inList("a.amendment_product_code", products);
  q.add("a.amendment_date BETWEEN ? AND ? AND d.agent_show_target = 1", {a.from, a.to});
  q.filterBy(a, {.area = false});
  return q.run(db_);
}

void ProformaMeasures::readAtOnce(const std::vector<Ask>& asks) const {
  const std::vector<std::shared_ptr<MeasureReadings>> kept =
      readings_->readAtOnce(db_, asks.size(), [&](Db& db, size_t i, const std::shared_ptr<MeasureReadings>& k) {
        asks[i](ProformaMeasures(db, schema_, unit_, product_, windowFrom_, windowTo_, k));
      });
  MeasureReadings& r = *readings_;
  bool changesTaken = false;
  for (const auto& k : kept) {
    // The changes, accounts and their sums go with the numbers of their codes: one ask's whole.
    if (!changesTaken && k->changesRead_ != r.changesRead_) {
      r.codes_ = k->codes_;
      r.changes_ = k->changes_;
      r.laterBound_ = k->laterBound_;
      r.serialAccounts_ = k->serialAccounts_;
      r.pairSums_ = k->pairSums_;
      r.changesRead_ = k->changesRead_;
      changesTaken = true;
    }
  }
}

}  // namespace circ
