/*
 * Computes the proforma analysis rows of a bill period and stores them in three tables: one row
 * per unit and product, per promoter and product, and per area group and product. The figures come
 * from the measures object, which runs several readings at once for the billed period and the
 * previous proforma period; the results are then gathered on the calling thread. The rows are
 * written in a short transaction after the readings, deleting the earlier rows of the same period,
 * unit, product and key first, so a repeated generation replaces them. When the unit is not in the
 * unit master, the old rows are deleted and no new ones are made. The unit, area and promoter
 * steps at the end go through the ticked products and hand progress down.
 */
#include "billing/core/ProformaAnalyses.h"

#include <mutex>

#include <QSqlQuery>
#include <atomic>

#include "common/core/Audit.h"
#include "common/core/BulkInsert.h"
#include "common/core/Db.h"

namespace circ {

namespace {
// These five copy types have figures of their own; schemeCopyTypes() takes every other code of the
// master as a scheme copy. A code added here therefore leaves the scheme figure and needs a
// reading and a place in the totals of its own.
const QString kOwnSale = QStringLiteral("CP00000001"), kHomeDelivery = QStringLiteral("CP00000002"),
              kBillableFree = QStringLiteral("CP00000003"), kFree = QStringLiteral("CP00000005"),
              kSponsored = QStringLiteral("CP00000021");

// Whole figures as the reports show them: halves away from zero.
Money whole(Money m) { return m.rounded(0); }

// The progress of one analysis row: from 0 to its steps, each reading adding the steps of the
// figures it gives as it ends (the readings run at once, on the pooled connections).
class RowSteps {
 public:
  // The bar is told 0 as soon as the object exists, before any reading starts. An empty callback
  // is allowed and silences the bar.
  explicit RowSteps(const BillProgress& progress) : progress_(progress) {
    if (progress_) progress_(0, ProformaAnalyses::kRowSteps, {});
  }
  // Called from the readings as each ends. The callback runs with the lock held, so it must not
  // call add() on the same object, and a slow callback holds up the other readings that want to
  // report.
  void add(int steps) {
    // Told under the lock, so the bar never goes back: a reading that ended first is told first.
    std::lock_guard<std::mutex> told(lock_);
    done_ += steps;
    if (progress_) progress_(done_, ProformaAnalyses::kRowSteps, {});
  }

 private:
  // Held by reference: the caller's callback has to outlive this object, which it does here
  // because both users keep the object as a local of the function that received the callback.
  const BillProgress& progress_;
  std::mutex lock_;
  int done_ = 0;
};
}  // namespace

// The query yields the constant 1 or no row, so a valid value means the unit exists. The
// generators use the answer to choose between writing figures and merely clearing the old rows.
bool ProformaAnalyses::unitListed() const {
  return db_.scalar("SELECT 1 FROM " + qualified(req_.masterSchema, "unitmaster") + " WHERE unit_code = ?", {req_.unit})
      .isValid();
}

// The request is moved into req_, so the later initialisers read req_ and not the emptied
// parameter. Members initialise in their order of declaration, so req_ must stay declared ahead of
// measures_, prevStart_ and prevEnd_. The previous period ends the day before the billed one
// starts: for a start of 1 July it ends on 30 June.
ProformaAnalyses::ProformaAnalyses(Db& db, BillRequest req, std::shared_ptr<MeasureReadings> readings)
    : db_(db),
      req_(std::move(req)),
      measures_(db, req_.schema, req_.unit, req_.workingProduct, req_.from, req_.to, std::move(readings)),
      prevStart_(PreviousProformaStart(db, req_)),
      prevEnd_(req_.previousEnd()) {}

// The list may be empty when the master holds just the five fixed codes; the callers then take the
// scheme figure as zero without asking the measures.
QStringList ProformaAnalyses::schemeCopyTypes() const {
  QStringList out;
  QSqlQuery q = db_.query("SELECT copy_code FROM " + qualified(req_.schema, "copytypemaster") +
                              " WHERE copy_code NOT IN (?, ?, ?, ?, ?) ORDER BY copy_code",
                          {kOwnSale, kHomeDelivery, kBillableFree, kFree, kSponsored});
  while (q.next()) out << q.value(0).toString();
  return out;
}

// The promoters who get a row: those with an agent of this product and unit that has an
// outstanding row lying wholly within the period. The inner joins drop agents whose promoter is
// not in fieldpromoter, and DISTINCT folds a promoter's many agents into one key. Promoters
// outside the list are not touched by the generation.
QStringList ProformaAnalyses::promotersOf(const QString& product) const {
  QStringList out;
  const QString& s = req_.schema;
  QSqlQuery q = db_.query("SELECT DISTINCT f.promoter_code FROM " + qualified(s, "circ_proforma_outstanding") + " o JOIN " +
                              qualified(s, "circ_agdetails") +
                              " d ON d.agent_code = o.os_agent_code AND d.agent_product_code = ? AND d.unit_code = ? JOIN " +
                              qualified(s, "fieldpromoter") + " f ON f.promoter_code = d.agent_promoter_code"
                              " WHERE o.unit_code = ? AND o.os_from_date >= ? AND o.os_to_date <= ? AND o.product_code = ?"
                              " ORDER BY f.promoter_code",
                          {product, req_.unit, req_.unit, req_.from, req_.to, product});
  while (q.next()) out << q.value(0).toString();
  return out;
}

// Pairs of code and name. The code keys the stored rows and looks up the figures; the name serves
// the progress caption.
QList<std::pair<QString, QString>> ProformaAnalyses::areaGroups() const {
  QList<std::pair<QString, QString>> out;
  QSqlQuery q = db_.query("SELECT master_code, master_area FROM " + qualified(req_.schema, "circ_area_master") +
                          " ORDER BY master_code");
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

// Reads all figures of one product for the whole unit, ungrouped, and replaces its single row for
// the period.
void ProformaAnalyses::GenerateUnitProformaAnalysis(const QString& product, const BillProgress& progress) {
  RowSteps steps(progress);
  const QString table = qualified(req_.schema, "circ_unit_proforma_analysis");
  const QString clear = "DELETE FROM " + table + " WHERE bill_period = ? AND unit_code = ? AND bill_product_code = ?";
  const QVariantList key{req_.periodText, req_.unit, product};
  // Clearing still happens for a unit that is not listed, so no row of an earlier generation stays
  // behind.
  if (!unitListed()) {
    Transaction tx(db_);
    db_.exec(clear, key);
    tx.commit();
    return;
  }
  const ProformaMeasures& m = measures_;
  MeasureArgs now;
  now.from = req_.from;
  now.to = req_.to;
  now.unit = req_.unit;
  now.product = product;
  // Copied after unit and product are set, so the two periods differ in their dates alone.
  MeasureArgs before = now;
  before.from = prevStart_;
  before.to = prevEnd_;
  // Ungrouped figures come back under the empty text, hence value({}); a measure that returned no
  // row gives a default Money. Each call works on its own copy of the arguments, since several
  // readings use them at the same time.
  auto copies = [](const ProformaMeasures& on, const MeasureArgs& base, const QStringList& types) {
    if (types.isEmpty()) return Money();  // no such copy types: none
    MeasureArgs a = base;
    a.copyTypes = types;
    return on.GetCurrentSaleCopies(a).value({});
  };
  // The measure is passed as a member pointer so that one helper serves four of them. Type 0 asks
  // for the active side and 1 for the inactive one; for GetNewCopies they give the copies gained
  // and the copies lost.
  auto agents = [&now](const ProformaMeasures& on, auto measure, int type, bool salaried) {
    MeasureArgs a = now;
    a.agentType = type;
    a.salaried = salaried;
    return (on.*measure)(a).value({});
  };
  // Read before the readings start, because the lambdas share the finished list and it is fetched
  // through db_ on the calling thread.
  const QStringList schemeTypes = schemeCopyTypes();
  // The readings at once, each figure into its own; the copies share one reading of the changes,
  // the outstanding sums of a period one statement.
  Money prevSale, sale, scheme, free, yq, spons, bf, plus, minus, current, previous, receipt, activeOs, inactiveOs,
      activeAgents, newAgents, newCopies, inactiveAgents, copiesLost, salaryAgents, newSalaryAgents,
      inactiveSalaryAgents, unsold, unsoldAmount, prevUnsold, prevUnsoldAmount, debit, credit;
  using M = ProformaMeasures;
  // The lambdas write to locals by reference without a lock, which holds because no two of them
  // assign the same variable; a new figure must keep to that. Each uses the instance `on` it is
  // handed, not m. The steps here add up to 26 and the finished row adds one, making 27, the same
  // total as in groupRows(); moving figures between readings means moving their steps too.
  m.readAtOnce(
      {[&](const M& on) {
         prevSale = copies(on, before, {kOwnSale});
         sale = copies(on, now, {kOwnSale});
         scheme = copies(on, now, schemeTypes);
         free = copies(on, now, {kFree});
         yq = copies(on, now, {kHomeDelivery});
         spons = copies(on, now, {kSponsored});
         bf = copies(on, now, {kBillableFree});
         steps.add(7);
       },
       [&](const M& on) {
         // The current bill is rounded to whole units, while the previous period's bill below
         // keeps its decimals.
         current = whole(on.GetBillAmount(now).value({}));
         activeOs = agents(on, &M::GetOutstanding, 0, false);
         inactiveOs = agents(on, &M::GetOutstanding, 1, false);
         unsold = whole(on.GetReturnCopies(now).value({}));
         unsoldAmount = whole(on.GetReturnAmount(now).value({}));
         debit = on.GetDebitAdj(now).value({});
         credit = on.GetCreditAdj(now).value({});
         // Seven figures but six steps, as the return copies and return amount count as one; the
         // next reading counts them the same way.
         steps.add(6);
       },
       [&](const M& on) {
         previous = on.GetBillAmount(before).value({});
         prevUnsold = whole(on.GetReturnCopies(before).value({}));
         prevUnsoldAmount = whole(on.GetReturnAmount(before).value({}));
         steps.add(2);
       },
       [&](const M& on) {
         minus = on.GetMinusCopies(now).value({});
         steps.add(1);
       },
       [&](const M& on) {
         plus = on.GetPlusCopies(now).value({});
         steps.add(1);
       },
       [&](const M& on) {
         receipt = on.GetReceipt(now).value({});
         steps.add(1);
       },
       [&](const M& on) {
         newCopies = agents(on, &M::GetNewCopies, 0, false);
         copiesLost = agents(on, &M::GetNewCopies, 1, false);
         steps.add(2);
       },
       [&](const M& on) {
         activeAgents = agents(on, &M::GetActiveAgents, 0, false);
         inactiveAgents = agents(on, &M::GetActiveAgents, 1, false);
         salaryAgents = agents(on, &M::GetActiveAgents, 0, true);
         inactiveSalaryAgents = agents(on, &M::GetActiveAgents, 1, true);
         steps.add(4);
       },
       [&](const M& on) {
         newAgents = agents(on, &M::GetNewAgents, 0, false);
         newSalaryAgents = agents(on, &M::GetNewAgents, 0, true);
         steps.add(2);
       }});
  // The last step: the row made.
  steps.add(1);
  // Values pair with `columns` below by position, so both lists must change together. The total
  // adds all six copy kinds: sale 100, scheme 20, free 5, home delivery 30, sponsored 3 and
  // billable free 2 store 160. Progress is plus less minus: 12 gained and 5 lost store 7. The
  // literal zeros fill bill_days, bill_prev_unsold_per and bill_prevII_copies.
  const QVariantList row{req_.unit,
                         product,
                         req_.periodText,
                         0,
                         sale.toVariant(),
                         scheme.toVariant(),
                         free.toVariant(),
                         (sale + scheme + free + yq + spons + bf).toVariant(),
                         current.toVariant(),
                         previous.toVariant(),
                         receipt.toVariant(),
                         activeOs.toVariant(),
                         inactiveOs.toVariant(),
                         activeAgents.toVariant(),
                         newAgents.toVariant(),
                         newCopies.toVariant(),
                         inactiveAgents.toVariant(),
                         copiesLost.toVariant(),
                         salaryAgents.toVariant(),
                         newSalaryAgents.toVariant(),
                         inactiveSalaryAgents.toVariant(),
                         plus.toVariant(),
                         minus.toVariant(),
                         (plus - minus).toVariant(),
                         unsold.toVariant(),
                         unsoldAmount.toVariant(),
                         yq.toVariant(),
                         spons.toVariant(),
                         prevSale.toVariant(),
                         prevUnsold.toVariant(),
                         0,
                         prevUnsoldAmount.toVariant(),
                         debit.toVariant(),
                         credit.toVariant(),
                         bf.toVariant(),
                         0};
  static const QStringList columns{
      "unit_code", "bill_product_code", "bill_period", "bill_days", "bill_sale_copies", "bill_scheme_copies",
      "bill_free_copies", "bill_total_copies", "bill_current_amount", "bill_previous_amount",
      "bill_collection_previous", "bill_active_os", "bill_inactive_os", "bill_active_agents", "bill_new_agents",
      "bill_copies_inc", "bill_inactive_agents", "bill_copies_lost", "bill_salary_agents", "bill_new_salary_agents",
      "bill_inactive_salary_agents", "bill_positive_sale_copies", "bill_negative_sale_copies", "bill_progress",
      "bill_unsold", "bill_unsold_amt", "bill_yq_copies", "bill_spons_copies", "bill_prev_sale_copies",
      "bill_prev_unsold", "bill_prev_unsold_per", "bill_prev_unsold_amt", "bill_debit_adj", "bill_credit_adj",
      "bill_avg_bf_copies", "bill_prevII_copies"};
  // Opened after the slow readings, so locks are held for two statements at most. Delete and
  // insert commit together, so other connections do not see the period without its row in between.
  Transaction tx(db_);
  db_.exec(clear, key);
  insertRows(db_, table, columns, {row});
  tx.commit();
}

// One pass over the measures gives the figures of every group of the product, keyed by promoter or
// area group; reading them group by group would repeat the same queries for each key. A group that
// appears in no figure has no entry, which writeGroupRows() turns into zeros.
QHash<QString, ProformaAnalyses::GroupRow> ProformaAnalyses::groupRows(const QString& product, MeasureGroup group,
                                                                      const BillProgress& progress) const {
  RowSteps steps(progress);
  const ProformaMeasures& m = measures_;
  MeasureArgs now;
  now.from = req_.from;
  now.to = req_.to;
  now.unit = req_.unit;
  now.product = product;
  now.group = group;
  MeasureArgs before = now;
  before.from = prevStart_;
  before.to = prevEnd_;
  QHash<QString, GroupRow> out;
  // Each figure of every group at once; a group without it keeps 0.
  auto fill = [&](Money GroupRow::*field, const Figures& f, bool round = false) {
    // operator[] creates the group's row the first time any figure mentions it: a promoter with
    // receipts alone gets a row whose collection is set and whose other fields stay 0.
    for (auto it = f.begin(); it != f.end(); ++it) out[it.key()].*field = round ? whole(it.value()) : it.value();
  };
  auto copies = [](const ProformaMeasures& on, const MeasureArgs& base, const QStringList& types) {
    if (types.isEmpty()) return Figures();
    MeasureArgs a = base;
    a.copyTypes = types;
    return on.GetCurrentSaleCopies(a);
  };
  auto outstanding = [&now](const ProformaMeasures& on, int type) {
    MeasureArgs a = now;
    a.agentType = type;
    return on.GetOutstanding(a);
  };
  // As in the unit analysis, fetched once before the readings that share it.
  const QStringList schemeTypes = schemeCopyTypes();
  // The readings at once, each figure into its own; the copies share one reading of the changes,
  // the outstanding sums of a period one statement.
  Figures previousSale, sale, scheme, free, sponsor, unsold, unsoldAmount, current, previous, debit, credit,
      collection, activeOs, inactiveOs, stalls;
  // Each reading fills its own Figures and leaves `out` alone, since inserting into one hash from
  // several threads would corrupt it.
  m.readAtOnce({[&](const ProformaMeasures& on) {
                  previousSale = copies(on, before, {kOwnSale});
                  sale = copies(on, now, {kOwnSale});
                  scheme = copies(on, now, schemeTypes);
                  free = copies(on, now, {kFree});
                  sponsor = copies(on, now, {kSponsored});
                  steps.add(7);  // the free and the sponsored copies take two steps each
                },
                [&](const ProformaMeasures& on) {
                  unsold = on.GetReturnCopies(now);
                  unsoldAmount = on.GetReturnAmount(now);
                  current = on.GetBillAmount(now);
                  debit = on.GetDebitAdj(now);
                  credit = on.GetCreditAdj(now);
                  activeOs = outstanding(on, 0);
                  inactiveOs = outstanding(on, 1);
                  steps.add(7);  // the two return figures take one step together
                },
                [&](const ProformaMeasures& on) {
                  previous = on.GetBillAmount(before);
                  steps.add(1);
                },
                [&](const ProformaMeasures& on) {
                  collection = on.GetReceipt(now);
                  steps.add(1);
                },
                [&](const ProformaMeasures& on) {
                  stalls = on.GetActiveAgents(now);
                  steps.add(11);  // the stalls, and the steps that fill the bar before the row
                }});
  // Merged on the calling thread once readAtOnce() has returned. The return figures and the
  // current bill are rounded, the rest stored as read.
  fill(&GroupRow::previousSale, previousSale);
  fill(&GroupRow::sale, sale);
  fill(&GroupRow::scheme, scheme);
  fill(&GroupRow::free, free);
  fill(&GroupRow::sponsor, sponsor);
  fill(&GroupRow::unsold, unsold, true);
  fill(&GroupRow::unsoldAmount, unsoldAmount, true);
  fill(&GroupRow::current, current, true);
  fill(&GroupRow::previous, previous);
  fill(&GroupRow::debit, debit);
  fill(&GroupRow::credit, credit);
  fill(&GroupRow::collection, collection);
  fill(&GroupRow::activeOs, activeOs);
  fill(&GroupRow::inactiveOs, inactiveOs);
  fill(&GroupRow::stalls, stalls);
  return out;
}

// Replaces the rows of the given keys in one transaction; a null `rows` means clear only. `table`
// and `keyColumn` become part of the SQL text, so callers pass literals, while the keys travel as
// bound parameters.
void ProformaAnalyses::writeGroupRows(const QString& table, const QString& keyColumn, const QString& product,
                                      const QStringList& keys, const QHash<QString, GroupRow>* rows) {
  const QStringList columns{"unit_code", keyColumn, "bill_product_code", "bill_period", "bill_start", "bill_stop",
                            "bill_sale_copies", "bill_scheme_copies", "bill_sponsor_copies", "bill_free_copies",
                            "bill_total_copies", "bill_unsold", "bill_unsold_amt", "bill_current_amount",
                            "bill_previous_amount", "bill_debit", "bill_credit", "bill_collection", "bill_active_os",
                            "bill_inactive_os", "bill_stalls", "bill_previous_sale_copies"};
  // Without keys the delete would end in an empty IN list, which the server rejects.
  if (keys.isEmpty()) return;
  QList<QVariantList> values;
  for (const QString& k : keys) {
    if (!rows) break;
    // value() returns a default row for a key without figures, so every requested key is stored,
    // with zeros if need be.
    const GroupRow r = rows->value(k);
    values.push_back({req_.unit, k, product, req_.periodText, req_.from, req_.to, r.sale.toVariant(),
                      r.scheme.toVariant(), r.sponsor.toVariant(), r.free.toVariant(),
                      (r.sale + r.scheme + r.free + r.sponsor).toVariant(), r.unsold.toVariant(),
                      r.unsoldAmount.toVariant(), r.current.toVariant(), r.previous.toVariant(), r.debit.toVariant(),
                      r.credit.toVariant(), r.collection.toVariant(), r.activeOs.toVariant(), r.inactiveOs.toVariant(),
                      r.stalls.toVariant(), r.previousSale.toVariant()});
  }
  // The order follows the placeholders of the delete: period, unit, product, then the keys. Three
  // keys make six parameters.
  QVariantList p{req_.periodText, req_.unit, product};
  for (const QString& k : keys) p << k;
  Transaction tx(db_);
  // Limited to the keys at hand, because the area generation writes one area per call; deleting by
  // period, unit and product alone would remove the areas written just before.
  db_.exec("DELETE FROM " + qualified(req_.schema, table) + " WHERE bill_period = ? AND unit_code = ?"
               " AND bill_product_code = ? AND " + keyColumn + " IN (" + QStringList(keys.size(), "?").join(", ") + ")",
           p);
  if (!values.isEmpty()) insertRows(db_, qualified(req_.schema, table), columns, values);
  tx.commit();
}

// With no promoters to write it returns before any reading, leaving stored rows and the progress
// bar as they were. For a unit that is not listed, the rows of the promoters found are cleared.
void ProformaAnalyses::GeneratePromoterProformaAnalysis(const QString& product, const BillProgress& progress) {
  const QStringList promoters = promotersOf(product);
  if (promoters.isEmpty()) return;
  const bool listed = unitListed();
  const QHash<QString, GroupRow> rows = listed ? groupRows(product, MeasureGroup::Promoter, progress)
                                               : QHash<QString, GroupRow>();
  writeGroupRows("circ_promoter_proforma_analysis", "promoter_code", product, promoters, listed ? &rows : nullptr);
}

// Every area group of the master gets a row for each product, whether or not it has figures. Each
// pair of area and product commits separately, so a failure midway leaves the earlier pairs
// rewritten.
void ProformaAnalyses::GenerateAreaProformaAnalysis(const QStringList& products, const BillProgress& progress) {
  const auto areas = areaGroups();
  const bool listed = unitListed();
  // Area by area, each product within it; a product's figures of every area are read once, as
  // its first area asks for them.
  QHash<QString, QHash<QString, GroupRow>> figures;
  for (const auto& [code, name] : areas)
    for (const QString& p : products) {
      if (progress) progress(0, kRowSteps, "Generating Areawise Proforma Analysis - " + p + "[" + name + "]");
      // With 3 areas and 2 products there are 6 writes but 2 sets of readings. For the first area
      // the bar moves with the readings; for later ones it goes straight from 0 to full.
      if (listed && !figures.contains(p)) figures[p] = groupRows(p, MeasureGroup::Area, progress);
      if (progress) progress(kRowSteps, kRowSteps, {});
      writeGroupRows("circ_area_proforma_analysis", "area_code", p, {code}, listed ? &figures[p] : nullptr);
    }
}

// The outcome is a default one here and in the two functions below; no counts or messages of the
// generation are put in it.
PostingOutcome ProformaAnalyses::areaSteps(const BillProgress& progress) {
  GenerateAreaProformaAnalysis(req_.products, progress);
  return {};
}

// Products are finished one after another, each in its own transaction, so those done before a
// failure stay stored. The caption is given here because the row's own progress calls carry an
// empty one.
PostingOutcome ProformaAnalyses::unitSteps(const BillProgress& progress) {
  for (const QString& p : req_.products) {
    if (progress) progress(0, kRowSteps, "Generating Unitwise Proforma Analysis - " + p);
    GenerateUnitProformaAnalysis(p, progress);
  }
  return {};
}

// No caption is set for promoters; the bar moves through the steps that groupRows() reports.
PostingOutcome ProformaAnalyses::promoterSteps(const BillProgress& progress) {
  for (const QString& p : req_.products) GeneratePromoterProformaAnalysis(p, progress);
  return {};
}

}  // namespace circ
