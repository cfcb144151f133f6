/*
 * Computes the unit-wise and area-wise bill analyses and stores them in circ_unit_bill_analysis
 * and circ_area_bill_analysis. areaSteps and unitSteps run check first and generate only when it
 * returns no refusal. Each generator works out the periods, collects its queries as a list of
 * asks, has measures_ run them at once and then sums the figures from the readings kept there.
 * When the unit step follows the area step on the same readings, the area step also reads ahead
 * what the unit row needs. Writing comes last, after the figures are known.
 */
#include "billing/core/BillAnalyses.h"

#include <QSqlQuery>

#include "billing/core/BillRun.h"
#include "common/core/Audit.h"
#include "common/core/BulkInsert.h"
#include "common/core/Db.h"

namespace circ {

namespace {
// The CP codes are copy types that filter readings; kEveningPaper is compared with the working
// product instead.
const QString kOwnSale = QStringLiteral("CP00000001"), kHomeDelivery = QStringLiteral("CP00000002"),
              kBillableFree = QStringLiteral("CP00000003"), kFree = QStringLiteral("CP00000005"),
              kSponsored = QStringLiteral("CP00000021"), kEveningPaper = QStringLiteral("BRV");

// Integer division cuts towards zero: 2999 thousandths give 2 and -2999 give -2. Callers that want
// a rounded figure call rounded(0) first.
qint64 whole(Money m) { return m.thousandths() / 1000; }
// Figures of whole copies or counts.
qint64 count(const Figures& f, const QString& key = {}) { return whole(f.value(key)); }
}  // namespace

// Integers throughout keep the rounding free of binary fractions. 2 / 3 is scaled to 200000000,
// (400000000 + 3) / 6 gives 66666667, and the text is 0.66666667. A zero numerator gives
// 0.00000000, a zero denominator the short text 0.
QString quotientText(qint64 num, qint64 den) {
  if (den == 0) return QStringLiteral("0");
  if (den < 0) {
    num = -num;
    den = -den;
  }
  constexpr qint64 kScale = 100000000;  // eight places
  // num times the scale leaves 64 bits once num passes about 92 billion, hence the 128-bit
  // product. The quotient goes back into 64 bits, so num / den itself has to stay below that size.
  const __int128 scaled = static_cast<__int128>(num < 0 ? -num : num) * kScale;
  // Doubling and adding den before dividing by 2 * den rounds the magnitude to the nearest unit of
  // the last place, an exact half upwards.
  const qint64 q = qint64((scaled * 2 + den) / (2 * static_cast<__int128>(den)));
  // Nine digits at least, so one is left before the point: 5 becomes 000000005 and then
  // 0.00000005.
  const QString digits = QString::number(q).rightJustified(9, '0');
  // The sign is dropped when rounding left nothing: -1 / 300000000 gives 0.00000000, not a
  // negative zero.
  return (num < 0 && q != 0 ? "-" : "") + digits.left(digits.size() - 8) + "." + digits.right(8);
}

// measures_ is built from req_, not from the parameter, which has been moved from by then. This
// relies on req_ being declared before measures_ in the class.
BillAnalyses::BillAnalyses(Db& db, BillRequest req, std::shared_ptr<MeasureReadings> readings)
    : db_(db),
      req_(std::move(req)),
      measures_(db, req_.schema, req_.unit, req_.workingProduct, req_.from, req_.to, {}, std::move(readings)) {}

BillRefusal BillAnalyses::check() const {
  if (!req_.defaultYear) return {kYearClosedMessage};
  if (measures_.GetTotalWorkingDays(req_.workingProduct, req_.from, req_.to, req_.unit) <= 0)
    return {kNoWorkingDaysMessage};
  if (db_.scalar("SELECT COUNT(*) FROM " + qualified(req_.masterSchema, "unitmaster") + " WHERE unit_code = ?",
                 {req_.unit})
          .toInt() == 0)
    return {kUnitNotFoundMessage};
  return {};
}

BillPeriod BillAnalyses::previousPeriod(const QDate& start, bool eveningRule) const {
  // Each MAX is taken by itself, so the two dates can come from different rows. An aggregate
  // without GROUP BY returns a row even when nothing matches; its NULLs become invalid dates,
  // which the two tests below replace one by one with the billed period's dates.
  QSqlQuery q = db_.query("SELECT MAX(os_from_date), MAX(os_to_date) FROM " + qualified(req_.schema, "circ_outstanding") +
                              " WHERE os_from_date < ? AND unit_code = ? AND product_code = ?",
                          {start, req_.unit, req_.workingProduct});
  BillPeriod p;
  if (q.next()) p = {q.value(0).toDate(), q.value(1).toDate()};
  if (!p.from.isValid()) p.from = req_.from;
  if (!p.to.isValid()) p.to = req_.to;
  // The query takes only rows that begin before start. With start at the billed period's first
  // day, a from equal to req_.from can therefore only be the fallback, meaning no earlier row was
  // found.
  if (eveningRule && req_.workingProduct == kEveningPaper && p.from == req_.from) {
    // No earlier outstanding row: from the previous trial-balance period to the day before.
    const QDate before = PreviousPeriodStart(db_, req_);
    if (before.isValid()) p = {before, req_.from.addDays(-1)};
  }
  return p;
}

// The types come from the copy type master at each call, so a type added there counts as scheme
// copies without a change here.
QStringList BillAnalyses::schemeCopyTypes() const {
  QStringList out;
  QSqlQuery q = db_.query("SELECT copy_code FROM " + qualified(req_.schema, "copytypemaster") +
                              " WHERE copy_code NOT IN (?, ?, ?, ?) ORDER BY copy_code",
                          {kOwnSale, kHomeDelivery, kBillableFree, kFree});
  while (q.next()) out << q.value(0).toString();
  return out;
}

// Leaves the copy types, agent type and salaried flag at their defaults; callers set them on their
// own copy of the result.
MeasureArgs BillAnalyses::argsOf(const BillPeriod& p, MeasureGroup group) const {
  MeasureArgs a;
  a.from = p.from;
  a.to = p.to;
  a.unit = req_.unit;
  a.product = req_.workingProduct;
  a.group = group;
  return a;
}

qint64 BillAnalyses::copyDays(const BillPeriod& p, const QStringList& types, MeasureGroup group,
                              const QString& key) const {
  // An empty list must not reach the measures: unitReadings leaves copyTypes empty to ask for
  // every type, so a master without scheme types would yield the copies of all types.
  if (types.isEmpty()) return 0;  // no such copy types: none
  MeasureArgs a = argsOf(p, group);
  a.copyTypes = types;
  return count(measures_.GetCurrentSaleCopies(a), key);
}

// Lists the queries ahead of need, for the periods GenerateUnitBillAnalysis sums later. The
// periods must be worked out alike in both places, or the sums would ask for readings not made
// here.
std::vector<BillAnalysisMeasures::Ask> BillAnalyses::unitReadings(bool billedPeriodRead) const {
  using M = const BillAnalysisMeasures&;
  const BillPeriod now{req_.from, req_.to};
  const BillPeriod prev = previousPeriod(req_.from, true);
  const BillPeriod prevII = previousPeriod(prev.from, false);
  // The copy-days of each period once (of the earlier periods only the own sale, all the step
  // takes of them), then the additions and cuts: the longest readings first.
  std::vector<BillAnalysisMeasures::Ask> asks;
  // Without an earlier outstanding row the previous periods fall back to the billed one, so equal
  // periods are dropped to avoid asking for the same reading twice.
  QList<BillPeriod> periods;
  for (const BillPeriod& p : {now, prev, prevII})
    if (!periods.contains(p)) periods << p;
  for (const BillPeriod& p : periods) {
    if (p == now && billedPeriodRead) continue;
    MeasureArgs a = argsOf(p);
    if (p != now) a.copyTypes = {kOwnSale};
    // The arguments are captured by value, because the asks run after this function has returned.
    asks.push_back([a](M x) { x.GetCurrentSaleCopies(a); });
  }
  for (const MeasureArgs& a : BillAnalysisMeasures::amendmentStretches(argsOf(now)))
    asks.push_back([a](M x) { x.GetPlusCopies(a); });
  // The outstanding rows of both periods and the agents' counts: summed from the area groups'
  // readings of the same rows when the area step reads beside them.
  if (billedPeriodRead) return asks;
  // The returns of the billed period read the rows its outstanding sums from.
  for (const BillPeriod& p : periods)
    if (p == now || p == prev) asks.push_back([a = argsOf(p)](M x) { x.GetReturnCopies(a); });
  asks.push_back([a = argsOf(now)](M x) { x.GetActiveAgents(a); });
  return asks;
}

// GenerateAreaBillAnalysis inserts the unit's readings behind the first entry, so the copy-days
// have to stay at the front. Of the previous period only the bill amount is asked, the one figure
// the area row takes from it.
std::vector<BillAnalysisMeasures::Ask> BillAnalyses::areaReadings() const {
  using M = const BillAnalysisMeasures&;
  const MeasureArgs a = argsOf({req_.from, req_.to}, MeasureGroup::Area);
  const MeasureArgs prev = argsOf(previousPeriod(req_.from, true), MeasureGroup::Area);
  return {[a](M x) { x.GetCurrentSaleCopies(a); }, [a](M x) { x.GetReturnCopies(a); },
          [prev](M x) { x.GetBillAmount(prev); }, [a](M x) { x.GetActiveAgents(a); }};
}

void BillAnalyses::GenerateUnitBillAnalysis(const BillProgress& progress) {
  const BillAnalysisMeasures& m = measures_;
  const BillPeriod now{req_.from, req_.to};
  const BillPeriod prev = previousPeriod(req_.from, true);
  // The period before the previous one; none: the billed period.
  const BillPeriod prevII = previousPeriod(prev.from, false);
  const QString& product = req_.workingProduct;
  const int days = m.GetTotalWorkingDays(product, now.from, now.to, req_.unit);
  const int prevDays = m.GetTotalWorkingDays(product, prev.from, prev.to, req_.unit);
  // The kept readings the steps below sum from (none left when the area step read them ahead)
  // and the measures read once, all at once.
  using M = const BillAnalysisMeasures&;
  // Type 0 selects what the row stores as active and new agents, type 1 what it stores as inactive
  // and lost.
  auto ofAgents = [&](int type, bool salaried) {
    MeasureArgs a = argsOf(now);
    a.agentType = type;
    a.salaried = salaried;
    return a;
  };
  // The asks write into these through pointers, each into its own object, so they must live until
  // readAtOnce returns and are not to be read before that.
  Figures debitF, creditF, collectionF, freshF, freshCopiesF, lostCopiesF, freshSalariedF;
  std::vector<BillAnalysisMeasures::Ask> asks = unitReadings();
  for (auto [into, measure, args] :
       std::initializer_list<std::tuple<Figures*, Figures (BillAnalysisMeasures::*)(const MeasureArgs&) const, MeasureArgs>>{
           {&debitF, &BillAnalysisMeasures::GetDebitAdj, argsOf(now)},
           {&creditF, &BillAnalysisMeasures::GetCreditAdj, argsOf(now)},
           {&collectionF, &BillAnalysisMeasures::GetReceipt, argsOf(now)},
           {&freshF, &BillAnalysisMeasures::GetNewAgents, ofAgents(0, false)},
           {&freshCopiesF, &BillAnalysisMeasures::GetNewCopies, ofAgents(0, false)},
           {&lostCopiesF, &BillAnalysisMeasures::GetNewCopies, ofAgents(1, false)},
           {&freshSalariedF, &BillAnalysisMeasures::GetNewAgents, ofAgents(0, true)}})
    asks.push_back([into, measure, args](M x) { *into = (x.*measure)(args); });
  m.readAtOnce(asks);
  // The steps report against a fixed total of 27. Where several figures are taken together, tick
  // is moved on by hand first: after 11 single steps it jumps by 2 and reports 14, then 16, 24, 26
  // and 27. A step added or dropped needs the total changed with it.
  int tick = 0;
  auto step = [&] {
    if (progress) progress(++tick, 27, "Generating Unitwise MIS Reports");
  };
  auto agents = [&](Figures (BillAnalysisMeasures::*measure)(const MeasureArgs&) const, int type, bool salaried) {
    MeasureArgs a = argsOf(now);
    a.agentType = type;
    a.salaried = salaried;
    return (m.*measure)(a).value({});
  };
  const qint64 prevSale = copyDays(prev, {kOwnSale}, MeasureGroup::None);
  // When no outstanding row precedes prev, prevII is the billed period, and this column repeats
  // its own sale instead of showing 0.
  const qint64 prevIISale = copyDays(prevII, {kOwnSale}, MeasureGroup::None);
  // The previous average is converted to a whole number: halves to the even neighbour.
  const qint64 prevAvg =
      prevSale > 0 && prevDays > 0 ? whole(Money::fromThousandths(prevSale * 1000).mulDiv(1, prevDays).roundedHalfEven(0)) : 0;
  step();
  const qint64 sale = copyDays(now, {kOwnSale}, MeasureGroup::None);
  step();
  const qint64 scheme = copyDays(now, schemeCopyTypes(), MeasureGroup::None);
  step();
  const qint64 free = copyDays(now, {kFree}, MeasureGroup::None);
  step();
  const qint64 yq = copyDays(now, {kHomeDelivery}, MeasureGroup::None);
  step();
  const qint64 spons = copyDays(now, {kSponsored}, MeasureGroup::None);
  step();
  const qint64 bf = copyDays(now, {kBillableFree}, MeasureGroup::None);
  step();
  const Money unsold = m.GetReturnCopies(argsOf(now)).value({}), unsoldAmt = m.GetReturnAmount(argsOf(now)).value({});
  step();
  const Money prevUnsold = m.GetReturnCopies(argsOf(prev)).value({}),
              prevUnsoldAmt = m.GetReturnAmount(argsOf(prev)).value({});
  step();
  const Money current = m.GetBillAmount(argsOf(now)).value({});
  step();
  const Money previous = m.GetBillAmount(argsOf(prev)).value({});
  step();
  const Money debit = debitF.value({}), credit = creditF.value({}), collection = collectionF.value({});
  tick += 2;
  step();
  const Money activeOs = agents(&BillAnalysisMeasures::GetOutstanding, 0, false),
              inactiveOs = agents(&BillAnalysisMeasures::GetOutstanding, 1, false);
  tick += 1;
  step();
  const qint64 active = whole(agents(&BillAnalysisMeasures::GetActiveAgents, 0, false)),
               fresh = whole(freshF.value({})), freshCopies = whole(freshCopiesF.value({})),
               inactive = whole(agents(&BillAnalysisMeasures::GetActiveAgents, 1, false)),
               lostCopies = whole(lostCopiesF.value({})),
               salaried = whole(agents(&BillAnalysisMeasures::GetActiveAgents, 0, true)),
               freshSalaried = whole(freshSalariedF.value({})),
               inactiveSalaried = whole(agents(&BillAnalysisMeasures::GetActiveAgents, 1, true));
  tick += 7;
  step();
  const qint64 plus = count(m.GetPlusCopies(argsOf(now))), minus = count(m.GetMinusCopies(argsOf(now)));
  tick += 1;
  step();
  step();  // the progress column: the 27th tick
  // The values go in by position and must keep the order of the column list below. Amounts stored
  // whole pass through rounded(0) before whole, which alone would cut 2.7 to 2; those passed
  // through toVariant are not rounded here.
  const QVariantList row{req_.unit,
                         product,
                         req_.periodText,
                         days,
                         sale,
                         quotientText(sale, days),
                         scheme,
                         quotientText(scheme, days),
                         free,
                         quotientText(free, days),
                         sale + scheme + free + yq + spons + bf,
                         quotientText(sale + scheme + free, days),
                         whole(current.rounded(0)),
                         previous.toVariant(),
                         collection.toVariant(),
                         activeOs.toVariant(),
                         inactiveOs.toVariant(),
                         active,
                         fresh,
                         freshCopies,
                         inactive,
                         lostCopies,
                         salaried,
                         freshSalaried,
                         inactiveSalaried,
                         plus,
                         minus,
                         plus - minus,
                         whole(unsold.rounded(0)),
                         whole(unsoldAmt.rounded(0)),
                         yq,
                         quotientText(yq, days),
                         spons,
                         quotientText(spons, days),
                         prevSale,
                         prevAvg,
                         whole(prevUnsold.rounded(0)),
                         0,
                         whole(prevUnsoldAmt.rounded(0)),
                         debit.toVariant(),
                         credit.toVariant(),
                         bf,
                         quotientText(bf, days),
                         prevIISale};
  static const QStringList columns{
      "unit_code", "bill_product_code", "bill_period", "bill_days", "bill_sale_copies", "bill_avg_sale_copies",
      "bill_scheme_copies", "bill_avg_scheme_copies", "bill_free_copies", "bill_avg_free_copies", "bill_total_copies",
      "bill_avg_copies", "bill_current_amount", "bill_previous_amount", "bill_collection_previous", "bill_active_os",
      "bill_inactive_os", "bill_active_agents", "bill_new_agents", "bill_copies_inc", "bill_inactive_agents",
      "bill_copies_lost", "bill_salary_agents", "bill_new_salary_agents", "bill_inactive_salary_agents",
      "bill_positive_sale_copies", "bill_negative_sale_copies", "bill_progress", "bill_unsold", "bill_unsold_amt",
      "bill_yq_copies", "bill_avg_yq_copies", "bill_spons_copies", "bill_avg_spons_copies", "bill_prev_sale_copies",
      "bill_prev_avg_sale_copies", "bill_prev_unsold", "bill_prev_unsold_per", "bill_prev_unsold_amt",
      "bill_debit_adj", "bill_credit_adj", "bill_bf_copies", "bill_avg_bf_copies", "bill_prevII_copies"};
  Transaction tx(db_);
  // Period, unit and product identify the row; without the delete a repeated run would meet its
  // own earlier row.
  db_.exec("DELETE FROM " + qualified(req_.schema, "circ_unit_bill_analysis") +
               " WHERE bill_period = ? AND unit_code = ? AND bill_product_code = ?",
           {req_.periodText, req_.unit, product});
  insertRows(db_, qualified(req_.schema, "circ_unit_bill_analysis"), columns, {row});
  tx.commit();
}

// Reads the figures of all groups in one go and then writes one row per area, each in its own
// transaction: a failure at the second area keeps the new row of the first.
void BillAnalyses::GenerateAreaBillAnalysis(const QStringList& areaGroups, const BillProgress& progress,
                                            bool unitFollows) {
  const BillAnalysisMeasures& m = measures_;
  const BillPeriod now{req_.from, req_.to};
  const BillPeriod prev = previousPeriod(req_.from, true);
  const int days = m.GetTotalWorkingDays(req_.workingProduct, now.from, now.to, req_.unit);
  constexpr MeasureGroup kArea = MeasureGroup::Area;
  // Every area group's figures at once.
  MeasureArgs a = argsOf(now, kArea);
  auto typed = [&](const QString& type) {
    MeasureArgs t = a;
    t.copyTypes = {type};
    return m.GetCurrentSaleCopies(t);
  };
  using M = const BillAnalysisMeasures&;
  // The copy-days come first in either list: the longest readings start first.
  std::vector<BillAnalysisMeasures::Ask> asks = areaReadings();
  if (unitFollows) {
    // The billed period's copy-days, the outstanding rows and the agents' counts once: the area
    // groups' readings hold every agent's.
    std::vector<BillAnalysisMeasures::Ask> unit = unitReadings(true);
    asks.insert(asks.begin() + 1, unit.begin(), unit.end());
  }
  // The measures read once, at once with the rest.
  Figures debit, credit, collection, fresh, freshCopies;
  for (auto [into, measure] :
       std::initializer_list<std::pair<Figures*, Figures (BillAnalysisMeasures::*)(const MeasureArgs&) const>>{
           {&debit, &BillAnalysisMeasures::GetDebitAdj},
           {&credit, &BillAnalysisMeasures::GetCreditAdj},
           {&collection, &BillAnalysisMeasures::GetReceipt},
           {&fresh, &BillAnalysisMeasures::GetNewAgents},
           {&freshCopies, &BillAnalysisMeasures::GetNewCopies}})
    asks.push_back([into, measure, a](M x) { *into = (x.*measure)(a); });
  m.readAtOnce(asks);
  const Figures sale = typed(kOwnSale), free = typed(kFree), spons = typed(kSponsored), bf = typed(kBillableFree);
  const Figures unsold = m.GetReturnCopies(a), unsoldAmt = m.GetReturnAmount(a),
                previous = m.GetBillAmount(argsOf(prev, kArea)), active = m.GetActiveAgents(a);
  static const QStringList columns{
      "unit_code", "bill_area_code", "bill_product_code", "bill_period", "bill_days", "bill_sale_copies",
      "bill_spons_copies", "bill_bf_copies", "bill_free_copies", "bill_avg_sale_copies", "bill_avg_spons_copies",
      "bill_avg_free_copies", "bill_avg_bf_copies", "bill_avg_po", "bill_unsold", "bill_unsold_per",
      "bill_unsold_amt", "bill_collectable", "bill_collection", "bill_short", "bill_active_agents", "bill_new_agents",
      "bill_copies"};
  int done = 0;
  for (const QString& area : areaGroups) {
    // Reported before the work on the area: with two areas the caller sees 0 of 2 and 1 of 2, and
    // no closing 2 of 2 from here.
    if (progress) progress(done++, int(areaGroups.size()), "Generating Areawise MIS Reports - " + area);
    const qint64 s = count(sale, area), f = count(free, area), p = count(spons, area), b = count(bf, area);
    const qint64 u = whole(unsold.value(area).rounded(0));
    const Money amt = unsoldAmt.value(area).rounded(0), r = previous.value(area).rounded(0);
    // A previous bill of 1000 with 50 credit, 20 debit and 100 unsold leaves 870 to collect. The
    // bill and the unsold amount are rounded to whole units first, credit and debit are not.
    const Money collectable = r - credit.value(area) + debit.value(area) - amt;
    // The values follow the column list, in which free comes after bf among the counts but before
    // it among the averages. The unsold share is in percent, 5 of 200 giving 2.50000000, and is 0
    // without sales.
    const QVariantList row{req_.unit, area, req_.workingProduct, req_.periodText, days, s, p, b, f,
                           quotientText(s, days), quotientText(p, days), quotientText(f, days), quotientText(b, days),
                           quotientText(s + f, days), u, s > 0 ? quotientText(u * 100, s) : QString("0"),
                           amt.toVariant(), collectable.toVariant(), collection.value(area).toVariant(), 0,
                           count(active, area), count(fresh, area), count(freshCopies, area)};
    Transaction tx(db_);
    db_.exec("DELETE FROM " + qualified(req_.schema, "circ_area_bill_analysis") +
                 " WHERE bill_period = ? AND unit_code = ? AND bill_product_code = ? AND bill_area_code = ?",
             {req_.periodText, req_.unit, req_.workingProduct, area});
    insertRows(db_, qualified(req_.schema, "circ_area_bill_analysis"), columns, {row});
    tx.commit();
  }
}

PostingOutcome BillAnalyses::areaSteps(const BillProgress& progress, bool unitFollows) {
  PostingOutcome out;
  // Stores the refusal and tests it in one expression; a refusal ends the step before any figure
  // is summed or row written.
  if ((out.refusal = check())) return out;
  GenerateAreaBillAnalysis({kCityAreaGroup, kRuralAreaGroup}, progress, unitFollows);
  return out;
}

PostingOutcome BillAnalyses::unitSteps(const BillProgress& progress) {
  PostingOutcome out;
  if ((out.refusal = check())) return out;
  GenerateUnitBillAnalysis(progress);
  return out;
}

}  // namespace circ
