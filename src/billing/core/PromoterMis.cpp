/*
 * Builds one row of monthly figures per field promoter and stores it in
 * circ_promoter_bill_analysis. A run counts the billing days, lists the promoters, collects their
 * figures and then replaces the period's rows. The figures come from five independent readings
 * that run at the same time. Each reading leaves (promoter, row, value) entries in a list of its
 * own, and the lists are added together once all have ended. The numeric row index ties everything
 * together: the Row enum, PromoterFigures::rows and the column table must keep the same order.
 * Nothing is written until every figure has been read.
 */
#include "billing/core/PromoterMis.h"

#include <QLocale>
#include <QSqlQuery>

#include "common/core/AgentSelection.h"
#include "common/core/BulkInsert.h"
#include "common/core/Db.h"
#include "common/core/ParallelReads.h"
#include "copies/core/CopyDays.h"

namespace circ {

namespace {
const QString kEveningPaper = QStringLiteral("BRV");
const QString kOwnSale = QStringLiteral("CP00000001");

// Indexes into PromoterFigures::rows (sheet row less 3).
enum Row {
  // The order is that of promoterMisRows from its third entry on, because upload pairs values and
  // columns by position alone. Moving or inserting a name here without the same change there would
  // store figures under the wrong column.
  Sale = 0, Yq, Scheme, Sponsor, BillableFree, Free, Unsold, UnsoldAmt, Current, Debit, Credit, Collection,
  ActiveOs, InactiveOs, Active, New, CopiesInc, Inactive, CopiesLost, ActiveSalary, NewSalary, InactiveSalary,
  Plus, Minus
};

// Money is built from thousandths, so 7 copies become 7000 thousandths, the amount 7.
Money count(qint64 n) { return Money::fromThousandths(n * 1000); }
}  // namespace

// The first two entries, promoter code and billing days, have no place in PromoterFigures::rows,
// so entry i of this table belongs to index i - 2 there: "Sale Copies" is entry 2 and index Sale =
// 0.
const std::array<PromoterMisRow, 26>& promoterMisRows() {
  static const std::array<PromoterMisRow, 26> rows{{
      {"Promoter Code", "promoter_code"},
      {"No of Billing Days", "bill_days"},
      {"Sale Copies", "bill_sale_copies"},
      {"Solvanti", "bill_yq_copies"},
      {"Scheme Copies", "bill_scheme_copies"},
      {"Sponsor Copies", "bill_sponsor_copies"},
      {"Billable Free Copies", "bill_bfree_copies"},
      {"Free Copies", "bill_free_copies"},
      {"Unsold Copies", "bill_unsold"},
      {"Unsold Amount", "bill_unsold_amt"},
      {"Current Bill", "bill_current_amount"},
      {"Debit Adjustments", "bill_debit"},
      {"Credit Adjustments", "bill_credit"},
      {"Collection", "bill_collection"},
      {"Outstanding [Active agents]", "bill_active_os"},
      {"Outstanding [Inactive agents]", "bill_inactive_os"},
      {"No of Active agents", "bill_active_agents"},
      {"No of New agents", "bill_new_agents"},
      {"No of Copies increased [New Agt]", "bill_copies_inc"},
      {"No of Inactive agents", "bill_inactive_agents"},
      {"No of Copies decreased [Inactive Agt]", "bill_copies_lost"},
      {"Active Salary Agents", "bill_active_salary_agents"},
      {"New  Salary Agents", "bill_new_salary_agents"},
      {"Inactive Salary Agents", "bill_inactive_salary_agents"},
      {"Positive Sale Copies", "bill_positive_sale_copies"},
      {"Negative Sale Copies", "bill_negative_sale_copies"},
  }};
  return rows;
}

PromoterMis::PromoterMis(Db& db, PromoterMisRequest req) : db_(db), req_(std::move(req)) {}

// Both dates are overwritten even when the result is false, so a caller must check the result
// before using them. What stands between the two dates is not looked at.
bool PromoterMis::periodDates(const QString& text, QDate& from, QDate& to) {
  // The C locale reads English month names whatever the workstation's language, so "01-Jan-2024 To
  // 15-Jan-2024" gives 1 and 15 January everywhere.
  const QLocale c = QLocale::c();
  from = c.toDate(text.left(11), "dd-MMM-yyyy");
  to = c.toDate(text.right(11), "dd-MMM-yyyy");
  return from.isValid() && to.isValid();
}

// The table is joined to itself: w is the working product's own row, and p runs over the products
// sharing its bill cycle. A working product that is not in the table therefore gives an empty
// list.
LookupRequest PromoterMis::productLookup(const QString& schema, const QString& workingProduct) {
  const QString products = qualified(schema, "productmaster");
  LookupRequest r;
  r.sql = "SELECT p.product_code, p.product_name FROM " + products + " p JOIN " + products +
          " w ON w.product_code = ? AND w.product_bill_cycle = p.product_bill_cycle"
          " WHERE p.product_active = 0 ORDER BY p.product_code";
  r.params = {workingProduct};
  r.title = QStringLiteral("Products");
  r.columns = {{0, QString()}, {3000, QString()}};
  return r;
}

int PromoterMis::GetPromoterWorkingDays() const {
  // daysTo leaves out the first day, hence the one added: the 1st to the 15th is 14 + 1 = 15 days.
  // With two holiday rows that leaves 13, and 12 for the evening paper.
  int days = int(req_.from.daysTo(req_.to)) + 1;
  days -= db_.scalar("SELECT COUNT(*) FROM " + qualified(req_.schema, "holiday_master") +
                         " WHERE holiday_date BETWEEN ? AND ? AND unit_code = ? AND product_code = ?"
                         " AND holiday_aff_rec = 0",
                     {req_.from, req_.to, req_.unit, req_.product})
              .toInt();
  if (req_.product == kEveningPaper) --days;
  return days;
}

// The order by code carries through to the figures and to the rows upload writes.
QStringList PromoterMis::promoters() const {
  QStringList out;
  QSqlQuery q = db_.query("SELECT promoter_code FROM " + qualified(req_.schema, "fieldpromoter") +
                              " WHERE unit_code = ? AND promoter_product_code = ? ORDER BY promoter_code",
                          {req_.unit, req_.product});
  while (q.next()) out << q.value(0).toString();
  return out;
}

// The period is compared as text, by the same three conditions upload deletes by, so the same
// dates spelled differently count as another period. Neither run nor upload asks this; a run
// replaces existing rows without a question.
bool PromoterMis::alreadyGenerated() const {
  return db_.scalar("SELECT COUNT(*) FROM " + qualified(req_.schema, "circ_promoter_bill_analysis") +
                        " WHERE unit_code = ? AND bill_product_code = ? AND bill_period = ?",
                    {req_.unit, req_.product, req_.periodText})
             .toInt() > 0;
}

QList<PromoterFigures> PromoterMis::GeneratePromoterAnalysis(const QStringList& promoters) const {
  const QString& s = req_.schema;
  QHash<QString, PromoterFigures> by;
  // Entering every promoter first gives one without any data a row of zeros, and makes this map
  // the list of codes accepted when the readings are added up.
  for (const QString& p : promoters) by[p].promoter = p;
  // The readings below do not depend on one another and run at once: each keeps its own figures,
  // added up once all have ended.
  struct Figure {
    QString promoter;
    int row;
    Money value;
  };
  // One list per reading, created before the readings start and not resized afterwards, so each
  // can fill its own without a lock. A further reading needs a larger count and an index of its
  // own.
  std::vector<std::vector<Figure>> kept(5);
  std::vector<DbRead> reads;
  // The outstanding rows of the period, summed per promoter of the agent's row for the product.
  const QString outstanding = qualified(s, "circ_outstanding") + " c JOIN " + qualified(s, "circ_agdetails") +
                              " a ON a.unit_code = c.unit_code AND a.agent_code = c.os_agent_code"
                              " AND a.agent_product_code = c.product_code"
                              " WHERE c.unit_code = ? AND c.product_code = ? AND c.os_from_date = ? AND c.os_to_date = ?";
  // In the order of the four marks in `outstanding`. That text ends inside its WHERE clause, so
  // users can append either a GROUP BY or a further AND condition.
  const QVariantList osParams{req_.unit, req_.product, req_.from, req_.to};
  reads.push_back([&](Db& db) {
    auto& out = kept[0];
    // The three start dates are bound before osParams because their marks stand in the select
    // list, ahead of the WHERE clause. A sum over a comparison counts the rows where it holds. The
    // outstanding figures leave out the period's own bill: a closing balance of 1500 with a
    // current bill of 400 counts as 1100.
    QSqlQuery q = db.query(
        "SELECT a.agent_promoter_code, SUM(c.os_ret_copy), SUM(c.os_ret_amt), SUM(c.os_curr_bill),"
        " SUM(c.os_debit) + SUM(c.os_tts), SUM(c.os_credit), SUM(c.os_receipt),"
        " SUM(CASE WHEN a.agent_disabled = 0 THEN c.os_closing_bal - c.os_curr_bill END),"
        " SUM(CASE WHEN a.agent_disabled = 1 THEN c.os_closing_bal - c.os_curr_bill END),"
        " SUM(a.agent_disabled = 0), SUM(a.agent_doj >= ?),"
        " SUM(a.agent_disabled = 1 AND a.agent_status_date >= ?),"
        " SUM(a.agent_disabled = 0 AND a.agent_sal_agent = 1), SUM(a.agent_doj >= ? AND a.agent_sal_agent = 1),"
        " SUM(a.agent_disabled = 1 AND a.agent_sal_agent = 1) FROM " +
            outstanding + " GROUP BY a.agent_promoter_code",
        QVariantList{req_.from, req_.from, req_.from} + osParams);
    // Entry i names the row for select column i + 1, column 0 being the promoter. The select list
    // and this array must change together, along with the loop's 14.
    const int rows[] = {Unsold, UnsoldAmt, Current, Debit, Credit, Collection, ActiveOs, InactiveOs,
                        Active, New, Inactive, ActiveSalary, NewSalary, InactiveSalary};
    while (q.next())
      for (int i = 0; i < 14; ++i) out.push_back({q.value(0).toString(), rows[i], Money::fromVariant(q.value(1 + i))});
  });
  // Copies gained by the new agents and lost by the agents disabled since the period began: per
  // copy line, the average of its own-sale amendments of the period, a whole number with halves
  // to the even neighbour.
  auto movement = [&](Db& db, std::vector<Figure>& out, const QString& chosen, const QString& average, int row) {
    // `chosen` and `average` become part of the SQL text, so they must be column expressions fixed
    // in the code. `chosen` must hold exactly one mark, which takes the start date bound right
    // after osParams. Each copy line is rounded before the lines are added up: averages of 2.5 and
    // 4.5 count as 2 and 4, together 6, not 7.
    QSqlQuery q = db.query(
        "SELECT a.agent_promoter_code, AVG(m." + average + ") FROM " + qualified(s, "amendment") + " m JOIN " +
            qualified(s, "circ_agdetails") +
            " a ON a.unit_code = m.unit_code AND a.agent_product_code = m.amendment_product_code"
            " AND a.agent_serialno = m.amendment_agent_serialno AND a.agent_code = m.amendment_agent_code"
            " JOIN (SELECT DISTINCT a.agent_serialno, a.agent_code FROM " + outstanding + " AND " + chosen +
            ") n ON n.agent_serialno = m.amendment_agent_serialno AND n.agent_code = m.amendment_agent_code"
            " WHERE m.unit_code = ? AND m.amendment_product_code = ? AND m.amendment_date BETWEEN ? AND ?"
            " AND m.amendment_copy_type = ? AND m.amendment_use_flag = 0"
            " GROUP BY m.amendment_agent_serialno, m.amendment_sub_code, a.agent_promoter_code",
        osParams + QVariantList{req_.from, req_.unit, req_.product, req_.from, req_.to, kOwnSale});
    while (q.next()) out.push_back({q.value(0).toString(), row, Money::fromVariant(q.value(1)).roundedHalfEven(0)});
  };
  // New agents count with the average of their amended totals, disabled ones with the average of
  // the copies they had before each amendment.
  reads.push_back([&](Db& db) { movement(db, kept[1], "a.agent_doj >= ?", "amendment_total", CopiesInc); });
  reads.push_back([&](Db& db) {
    movement(db, kept[2], "a.agent_disabled = 1 AND a.agent_status_date >= ?", "amendment_previous_copies", CopiesLost);
  });
  // Copy-days of the promoters' agents over the print days, every copy type read at once.
  CopyDaysRequest r;
  r.scope = CopiesScope{s, req_.unit, req_.product, true, {}};
  r.from = req_.from;
  r.to = req_.to;
  r.group = CopyDaysGroup::Promoter;
  r.byCopyType = true;
  // Copy types that are not listed here are read with the others but add to no row.
  const QHash<QString, int> typeRows{{kOwnSale, Sale}, {"CP00000021", Sponsor}, {"CP00000003", BillableFree},
                                     {"CP00000005", Free}};
  reads.push_back([&](Db& db) {
    const auto days = CopyDays::read(db, r);
    for (auto it = days.begin(); it != days.end(); ++it) {
      // The key is the promoter code and the copy type with character 31 between them, so the part
      // before the cut is the promoter and the part after it the type.
      const qsizetype cut = it.key().indexOf(QChar(31));
      const auto row = typeRows.constFind(it.key().mid(cut + 1));
      if (row != typeRows.constEnd()) kept[3].push_back({it.key().left(cut), *row, count(it->copyDays)});
    }
  });
  // Own-sale amendments of the period, of all users. From the period's amendments by their date
  // index to the agent rows: started from the agents, every agent's amendments of the whole year
  // would be read.
  reads.push_back([&](Db& db) {
    // The unit and product are bound twice, first for the agent rows in the join condition and
    // then for the amendments in the WHERE clause.
    QSqlQuery q = db.query("SELECT a.agent_promoter_code, SUM(m.amendment_plus), SUM(m.amendment_minus) FROM " +
                               qualified(s, "amendment") + " m STRAIGHT_JOIN " + qualified(s, "circ_agdetails") +
                               " a ON a.agent_serialno = m.amendment_agent_serialno AND a.unit_code = ?"
                               " AND a.agent_product_code = ?"
                               " WHERE m.unit_code = ? AND m.amendment_product_code = ? AND m.amendment_copy_type = ?"
                               " AND m.amendment_date BETWEEN ? AND ? GROUP BY a.agent_promoter_code",
                           {req_.unit, req_.product, req_.unit, req_.product, kOwnSale, req_.from, req_.to});
    while (q.next()) {
      kept[4].push_back({q.value(0).toString(), Plus, Money::fromVariant(q.value(1))});
      kept[4].push_back({q.value(0).toString(), Minus, Money::fromVariant(q.value(2))});
    }
  });
  // The copy-days first: the longest reading.
  std::swap(reads[0], reads[3]);
  // The swap changes only the order in which the readings are handed over; each still writes to
  // its fixed list. They hold references to this function's locals, so all must have ended before
  // the sums below begin.
  runReadsAtOnce(db_, reads);
  for (const auto& figures : kept)
    for (const Figure& f : figures) {
      // Looked up with find, so a code outside the requested list is dropped rather than added.
      // Values are added, not assigned, because one promoter can have many entries for a row, such
      // as one per copy line from `movement`.
      const auto it = by.find(f.promoter);
      if (it != by.end()) it->rows[size_t(f.row)] += f.value;
    }
  QList<PromoterFigures> out;
  for (const QString& p : promoters) out << by.value(p);
  return out;
}

void PromoterMis::upload(int days, const QList<PromoterFigures>& figures) const {
  QStringList columns{"unit_code", "promoter_code", "bill_product_code", "bill_period", "bill_start", "bill_stop",
                      "bill_days"};
  // Starts at 2 because the promoter code and the billing days are already among the seven fixed
  // columns. Each row below thus holds 7 + 24 = 31 values in the same order.
  for (size_t i = 2; i < promoterMisRows().size(); ++i) columns << promoterMisRows()[i].column;
  QList<QVariantList> rows;
  for (const PromoterFigures& f : figures) {
    QVariantList v{req_.unit, f.promoter, req_.product, req_.periodText, req_.from, req_.to, days};
    for (const Money& m : f.rows) v << m.toVariant();
    rows << v;
  }
  Transaction tx(db_);
  db_.exec("DELETE FROM " + qualified(req_.schema, "circ_promoter_bill_analysis") +
               " WHERE unit_code = ? AND bill_product_code = ? AND bill_period = ?",
           {req_.unit, req_.product, req_.periodText});
  // With no promoters the delete still takes effect, and the period is left without rows.
  if (!rows.isEmpty()) insertRows(db_, qualified(req_.schema, "circ_promoter_bill_analysis"), columns, rows);
  tx.commit();
}

int PromoterMis::run(const std::function<void(int, int)>& progress) const {
  const int days = GetPromoterWorkingDays();
  const QStringList list = promoters();
  // The maximum is the number of promoters plus two, though the figures are read for all at once:
  // with 10 promoters the calls report 1, 11 and 12 of 12.
  if (progress) progress(1, int(list.size()) + 2);
  const QList<PromoterFigures> figures = GeneratePromoterAnalysis(list);
  if (progress) progress(int(list.size()) + 1, int(list.size()) + 2);
  upload(days, figures);
  if (progress) progress(int(list.size()) + 2, int(list.size()) + 2);
  return int(list.size());
}

}  // namespace circ
