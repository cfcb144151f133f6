/*
 * Turns stored analysis rows into columns of report sheets. AnalysisRow::read collects one query
 * record's measures by field name, and the builders place them, or figures derived from them, at
 * fixed sheet rows of a MeasureColumn. There are two layouts: the long one runs from row 5 to 54,
 * the one of the functions ending in II from row 5 to 23, and a row number can mean different
 * things in each. Rows a builder does not set stay empty, such as a derived average when the
 * period has no days.
 */
#include "billing/core/BillAnalysisColumns.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "common/core/Db.h"

namespace circ::analysis {

// These numbers belong to the long layout, whose builders leave them free; the II functions do use
// row 9.
bool isSeparatorRow(int row) {
  return row == 6 || row == 9 || row == 24 || row == 31 || row == 42 || row == 51;
}

// std::round takes halves away from zero, 2.5 to 3 and -2.5 to -3, whatever the current rounding
// mode.
double roundHalfAway(double v) { return std::round(v); }

double MeasureColumn::value(int row) const {
  // A number wins over a text. A text such as 13% is read back as 13, so percentages written as
  // text still count as figures.
  if (number[row]) return *number[row];
  QString t = text[row].trimmed();
  if (t.endsWith(QLatin1Char('%'))) t.chop(1);
  return t.toDouble();  // 0 for a text that is no number
}

// The query has to stand on a record. Fields go by name, so their order does not matter for the
// values; the fault message names unit and period only when their fields come earlier in the
// record.
AnalysisRow AnalysisRow::read(const QSqlQuery& q) {
  AnalysisRow r;
  const QSqlRecord rec = q.record();
  for (int i = 0; i < rec.count(); ++i) {
    const QString name = rec.fieldName(i);
    const QVariant v = q.value(i);
    // bill_period, and bill_area_code below, also begin with bill_ and so must be tested before
    // the general branch, which would take them for measures and turn them into numbers.
    if (name == QLatin1String("unit_code")) r.unit = v.toString();
    else if (name == QLatin1String("bill_period")) r.period = v.toString();
    else if (name == QLatin1String("promoter_code") || name == QLatin1String("inspector_code") ||
             name == QLatin1String("route_code") || name == QLatin1String("bureau_code") ||
             name == QLatin1String("bill_area_code"))
      r.member = v.toString();
    else if (name.startsWith(QLatin1String("bill_")) && name != QLatin1String("bill_product_code") &&
             name != QLatin1String("bill_start") && name != QLatin1String("bill_stop")) {
      // The generation writes a number into every measure; a Null is a fault of the data.
      if (v.isNull()) throw DbError(QStringLiteral("The analysis of %1 for %2 has no value in %3.").arg(r.unit, r.period, name));
      r.values.insert(name, v.toDouble());
    }
  }
  return r;
}

namespace {

QString percentText(double v) { return QString::number(qint64(roundHalfAway(v))) + QLatin1Char('%'); }

// Rows 43 to 50 and 52, 53: the agent counts and sale movements, stored alike in every table.
void writeAgents(MeasureColumn& c, const AnalysisRow& r, const char* salaryAgents) {
  c.set(43, r["bill_active_agents"]);
  c.set(44, r["bill_new_agents"]);
  c.set(45, r["bill_copies_inc"]);
  c.set(46, r["bill_inactive_agents"]);
  c.set(47, r["bill_copies_lost"]);
  // The promoter rows have another name for this field, so the caller passes it.
  c.set(48, r[salaryAgents]);
  c.set(49, r["bill_new_salary_agents"]);
  c.set(50, r["bill_inactive_salary_agents"]);
  c.set(52, r["bill_positive_sale_copies"]);
  c.set(53, r["bill_negative_sale_copies"]);
}

}  // namespace

// Combines stored figures with derived ones; the options choose how some rows are rounded, derived
// or written, never which row a measure goes to.
MeasureColumn unitColumn(const AnalysisRow& r, const UnitColumnOptions& o) {
  MeasureColumn c;
  const double days = r["bill_days"];
  const auto counted = [&](double v) { return o.roundCounts ? roundHalfAway(v) : v; };
  c.set(5, days);
  c.set(7, counted(r["bill_prev_sale_copies"]));
  c.set(8, r["bill_prev_avg_sale_copies"]);
  c.set(10, roundHalfAway(r["bill_sale_copies"]));
  c.set(11, r["bill_avg_sale_copies"]);
  c.set(12, r["bill_yq_copies"]);
  if (!o.averageFromDays) c.set(13, r["bill_avg_yq_copies"]);
  else if (days > 0) c.set(13, roundHalfAway(r["bill_yq_copies"] / days));
  c.set(14, r["bill_scheme_copies"]);
  c.set(15, r["bill_avg_scheme_copies"]);
  c.set(16, r["bill_spons_copies"]);
  c.set(17, r["bill_avg_spons_copies"]);
  c.set(18, r["bill_bf_copies"]);
  if (days > 0) c.set(19, counted(r["bill_bf_copies"] / days));
  c.set(20, r["bill_free_copies"]);
  c.set(21, counted(r["bill_avg_free_copies"]));
  const double printOrder = roundHalfAway(r["bill_sale_copies"] + r["bill_yq_copies"] + r["bill_scheme_copies"] +
                                          r["bill_spons_copies"] + r["bill_bf_copies"] + r["bill_free_copies"]);
  // Either the sum of the six kinds or the stored total goes into row 22; the daily average in row
  // 23 comes from the sum in both cases.
  c.set(22, o.printOrderFromKinds ? printOrder : r["bill_total_copies"]);
  if (days > 0) c.set(23, printOrder / days);
  const double prevSale = r["bill_prev_sale_copies"], prevUnsold = r["bill_prev_unsold"];
  c.set(25, prevUnsold);
  if (o.percentAsText) {
    // As text the share also needs copies in the period before the previous one: 10 unsold of 80
    // give 13%, while the numeric branch gives 12.5 and asks only for the previous period.
    if (r["bill_prevII_copies"] > 0 && prevUnsold > 0 && prevSale > 0) c.setText(26, percentText(prevUnsold / prevSale * 100));
  } else if (prevSale > 0 && prevUnsold > 0) {
    c.set(26, prevUnsold * 100 / prevSale);
  }
  c.set(27, r["bill_prev_unsold_amt"]);
  c.set(28, r["bill_unsold"]);
  const double sale = r["bill_sale_copies"];
  if (sale > 0) {
    if (o.percentAsText) c.setText(29, percentText(r["bill_unsold"] / sale * 100));
    else c.set(29, r["bill_unsold"] * 100 / sale);
  }
  c.set(30, r["bill_unsold_amt"]);
  c.set(32, r["bill_current_amount"]);
  c.set(33, r["bill_previous_amount"]);
  c.set(34, r["bill_debit_adj"]);
  c.set(35, r["bill_credit_adj"]);
  // Previous bill less unsold and credit, plus debit: 1000 - 100 - 50 + 20 = 870. Row 38 reads
  // rows 36 and 37 back, so it has to follow them; a collection of 900 gives 30, and a shortfall
  // is negative.
  c.set(36, r["bill_previous_amount"] - r["bill_unsold_amt"] - r["bill_credit_adj"] + r["bill_debit_adj"]);
  c.set(37, r["bill_collection_previous"]);
  c.set(38, c.at(37) - c.at(36));
  c.set(39, r["bill_active_os"]);
  c.set(40, r["bill_inactive_os"]);
  c.set(41, r["bill_active_os"] + r["bill_inactive_os"]);
  writeAgents(c, r, "bill_salary_agents");
  c.set(54, r["bill_progress"]);
  return c;
}

// Either row may be null, and its figures are then not written. Rows 7, 8, 25, 27 and 33 come from
// the previous period's row, the others from the current one or from the column itself.
MeasureColumn promoterColumn(const AnalysisRow* cur, const AnalysisRow* prev) {
  MeasureColumn c;
  if (prev) {
    const AnalysisRow& p = *prev;
    c.set(7, p["bill_sale_copies"]);
    // Divided by the previous row's own days, not by row 5, which holds the current period's.
    if (p["bill_days"] > 0) c.set(8, p["bill_sale_copies"] / p["bill_days"]);
    c.set(25, p["bill_unsold"]);
    c.set(27, p["bill_unsold_amt"]);
    c.set(33, p["bill_current_amount"]);
  }
  if (cur) {
    const AnalysisRow& r = *cur;
    c.set(5, r["bill_days"]);
    c.set(10, r["bill_sale_copies"]);
    c.set(12, r["bill_yq_copies"]);
    c.set(14, r["bill_scheme_copies"]);
    c.set(16, r["bill_sponsor_copies"]);
    c.set(18, r["bill_bfree_copies"]);
    c.set(20, r["bill_free_copies"]);
    c.set(28, r["bill_unsold"]);
    c.set(30, r["bill_unsold_amt"]);
    c.set(32, r["bill_current_amount"]);
    c.set(34, r["bill_debit"]);
    c.set(35, r["bill_credit"]);
    c.set(37, r["bill_collection"]);
    c.set(39, r["bill_active_os"]);
    c.set(40, r["bill_inactive_os"]);
    writeAgents(c, r, "bill_active_salary_agents");
  }
  // Derived from the figures just written, so a missing row derives from what is there.
  const double days = c.at(5);
  // Each average stands right under its total: 3000 copies in row 10 over 30 days put 100 in row
  // 11. Without days the averages stay empty.
  if (days > 0)
    for (int row : {11, 13, 15, 17, 19, 21}) c.set(row, c.at(row - 1) / days);
  c.set(22, c.at(10) + c.at(12) + c.at(14) + c.at(16) + c.at(18) + c.at(20));
  if (days > 0) c.set(23, c.at(22) / days);
  if (c.at(7) > 0) c.set(26, c.at(25) * 100 / c.at(7));
  if (c.at(10) > 0) c.set(29, c.at(28) * 100 / c.at(10));
  c.set(41, c.at(39) + c.at(40));
  // The previous bill of row 33 is set against the unsold amount, debit and credit of the current
  // row. Row 38 needs this result, so the order matters.
  c.set(36, c.at(33) - c.at(30) + c.at(34) - c.at(35));
  c.set(38, c.at(37) - c.at(36));
  c.set(54, c.at(52) - c.at(53));
  return c;
}

// Takes the averages as stored; the only percentage worked out is the unsold share, which needs a
// sale above 0.
MeasureColumn memberColumn(const AnalysisRow& r) {
  MeasureColumn c;
  c.set(5, r["bill_days"]);
  c.set(10, roundHalfAway(r["bill_sale_copies"]));
  c.set(11, r["bill_avg_sale_copies"]);
  c.set(14, r["bill_scheme_copies"]);
  c.set(15, r["bill_avg_scheme_copies"]);
  c.set(20, r["bill_free_copies"]);
  c.set(21, r["bill_avg_free_copies"]);
  c.set(22, r["bill_total_copies"]);
  c.set(23, r["bill_avg_copies"]);
  c.set(28, r["bill_unsold"]);
  if (r["bill_sale_copies"] > 0) c.set(29, 100 * r["bill_unsold"] / r["bill_sale_copies"]);
  c.set(30, r["bill_unsold_amt"]);
  c.set(32, r["bill_current_amount"]);
  c.set(33, r["bill_previous_amount"]);
  const double collectable = r["bill_previous_amount"] - r["bill_unsold_amt"];
  c.set(36, collectable);
  c.set(37, r["bill_collection_previous"]);
  c.set(38, r["bill_collection_previous"] - collectable);
  c.set(39, r["bill_active_os"]);
  c.set(40, r["bill_inactive_os"]);
  writeAgents(c, r, "bill_salary_agents");
  c.set(54, r["bill_progress"]);
  return c;
}

namespace {

// The rounded percentage as the category-wise sheet writes it: its digits.
QString digits(double v) { return QString::number(qint64(roundHalfAway(v))); }

// Rows 17 to 23: collectable, collection and their difference, the agents.
void writeCollection(MeasureColumn& c, double collectable, double collection, const AnalysisRow& r, const char* newCopies) {
  c.set(17, collectable);
  c.set(18, collection);
  c.set(19, c.at(18) - c.at(17));
  c.set(21, r["bill_active_agents"]);
  c.set(22, r["bill_new_agents"]);
  c.set(23, r[newCopies]);
}

}  // namespace

// The category-wise sheet gets whole numbers in rows 8, 9, 10, 13 and 15, the other kind the
// unrounded ones. Rows 7 and 11 are not rounded here on either.
MeasureColumn unitColumnII(const AnalysisRow& r, SheetKind kind) {
  MeasureColumn c;
  const bool cw = kind == SheetKind::CategoryWise;
  const auto rounded = [cw](double v) { return cw ? roundHalfAway(v) : v; };
  const double days = r["bill_days"];
  c.set(5, days);
  c.set(7, r["bill_avg_sale_copies"]);
  c.set(8, rounded(r["bill_avg_spons_copies"]));
  c.set(10, rounded(r["bill_avg_free_copies"]));
  if (days > 0) {
    c.set(9, rounded(r["bill_bf_copies"] / days));
    c.set(11, (r["bill_sale_copies"] + r["bill_yq_copies"] + r["bill_scheme_copies"] + r["bill_spons_copies"] +
               r["bill_bf_copies"] + r["bill_free_copies"]) /
                  days);
    c.set(13, rounded(r["bill_unsold"] / days));
    c.set(15, rounded(r["bill_unsold_amt"] / days));
  }
  const double sale = r["bill_sale_copies"];
  // Without sales the share is 0 and row 14 is still written, while promoterColumnII leaves it
  // empty.
  const double percent = sale > 0 ? r["bill_unsold"] * 100 / sale : 0;
  if (cw) c.setText(14, digits(percent));
  else c.set(14, percent);
  writeCollection(c, r["bill_previous_amount"] - r["bill_unsold_amt"] - r["bill_credit_adj"] + r["bill_debit_adj"],
                  r["bill_collection_previous"], r, "bill_copies_inc");
  return c;
}

// Built from the area analysis, which stores percentage and collectable ready for use, so neither
// is derived again. Row 11 adds up the four copy kinds stored there.
MeasureColumn areaColumnII(const AnalysisRow& r) {
  MeasureColumn c;
  const double days = r["bill_days"];
  c.set(5, days);
  c.set(7, r["bill_avg_sale_copies"]);
  c.set(8, roundHalfAway(r["bill_avg_spons_copies"]));
  c.set(9, roundHalfAway(r["bill_avg_bf_copies"]));
  c.set(10, roundHalfAway(r["bill_avg_free_copies"]));
  if (days > 0) {
    c.set(11, (r["bill_sale_copies"] + r["bill_spons_copies"] + r["bill_bf_copies"] + r["bill_free_copies"]) / days);
    c.set(13, roundHalfAway(r["bill_unsold"] / days));
  }
  c.setText(14, digits(r["bill_unsold_per"]));
  c.set(15, roundHalfAway(r["bill_unsold_amt"]));
  writeCollection(c, r["bill_collectable"], r["bill_collection"], r, "bill_copies");
  return c;
}

// precedingBill comes from the caller because r covers one period only, and it takes the place of
// bill_previous_amount in the collectable.
MeasureColumn promoterColumnII(const AnalysisRow& r, double precedingBill, SheetKind kind) {
  MeasureColumn c;
  const bool cw = kind == SheetKind::CategoryWise;
  const auto rounded = [cw](double v) { return cw ? roundHalfAway(v) : v; };
  const double days = r["bill_days"];
  const double sale = r["bill_sale_copies"];
  c.set(5, days);
  if (days > 0) {
    c.set(7, rounded(sale / days));
    c.set(8, rounded(r["bill_sponsor_copies"] / days));
    c.set(9, rounded(r["bill_bfree_copies"] / days));
    c.set(10, rounded(r["bill_free_copies"] / days));
    // The copies of the period added up and rounded, then per day (not rounded) on both sheets.
    c.set(11, roundHalfAway(sale + r["bill_yq_copies"] + r["bill_scheme_copies"] + r["bill_sponsor_copies"] +
                            r["bill_bfree_copies"] + r["bill_free_copies"]) /
                  days);
    c.set(13, rounded(r["bill_unsold"] / days));
    c.set(15, rounded(r["bill_unsold_amt"] / days));
  }
  // The plain share of unsold copies, as the unit and area columns give it.
  if (sale > 0) {
    const double percent = r["bill_unsold"] * 100 / sale;
    // Here the text carries the percent sign; MeasureColumn::value removes it when the number is
    // read back.
    if (cw) c.setText(14, digits(percent) + QLatin1Char('%'));
    else c.set(14, percent);
  }
  writeCollection(c, precedingBill - r["bill_unsold_amt"] - r["bill_credit"] + r["bill_debit"], r["bill_collection"], r,
                  "bill_copies_inc");
  return c;
}

}  // namespace circ::analysis
