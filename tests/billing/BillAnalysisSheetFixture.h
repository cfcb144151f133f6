#pragma once
// Stored bill analyses worked by hand for the analysis sheets of "ZAV", year schema of the test.
//
// Periods closed by U01: Dec 2023, Jan, Feb, Mar 2024 (monthly); U02 closed Apr 2024 alone.
// Unit rows of U01 (ZAV): Jan the worked row below, Feb a short row (sale 2000, unsold -10
// ... see unitFeb), Mar none; a "BRV" row for Jan that must never count.
// Promoter P1 of U01: rows for Dec (the period before the range), Jan and Mar, none for Feb.
#include <QDate>
#include <QVariantMap>

#include "billing/core/BillAnalysisColumns.h"
#include "common/core/Db.h"
#include "support/DbTest.h"

namespace circ::test {

// A stored analysis row of the given columns, as the sheets read it.
inline analysis::AnalysisRow rowOf(const QVariantMap& m) {
  analysis::AnalysisRow r;
  for (auto it = m.begin(); it != m.end(); ++it) r.values.insert(it.key(), it.value().toDouble());
  return r;
}

class AnalysisSheetTest : public DbTest {
 public:
  static QString period(int y, int m) {
    const QDate a(y, m, 1);
    return a.toString("dd-MMM-yyyy") + " To " + a.addMonths(1).addDays(-1).toString("dd-MMM-yyyy");
  }
  void close(const QString& unit, int y, int m, const QString& product = "ZAV") {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period)"
              " VALUES (?, ?, 'BILL', ?, ?)",
              {unit, product, QDate(y, m, 1).addMonths(1).addDays(-1), period(y, m)});
  }
  void insert(const QString& table, QVariantMap row) {
    QStringList cols;
    QVariantList vals;
    for (auto it = row.begin(); it != row.end(); ++it) {
      cols << it.key();
      vals << it.value();
    }
    db().exec("INSERT INTO " + table + " (" + cols.join(", ") + ") VALUES (" + QStringList(cols.size(), "?").join(", ") + ")",
              vals);
  }
  // The worked unit row: 31 billing days, 3100 sale, 625 Solvanti, 155 scheme, 31 sponsored,
  // 47 billable free, 90 free copies (P = 4048); previous sale 2480 with 70 unsold; unsold 95;
  // previous bill 45000, unsold 1200, credits 100, debits 300, collection 43500; outstanding
  // 12000 + 3000.
  static QVariantMap workedUnitRow() {
    return {{"bill_days", 31},          {"bill_sale_copies", 3100},       {"bill_avg_sale_copies", 100},
            {"bill_yq_copies", 625},    {"bill_avg_yq_copies", 20.16},    {"bill_scheme_copies", 155},
            {"bill_avg_scheme_copies", 5}, {"bill_spons_copies", 31},     {"bill_avg_spons_copies", 1},
            {"bill_bf_copies", 47},     {"bill_free_copies", 90},         {"bill_avg_free_copies", 2.9},
            {"bill_total_copies", 4000}, {"bill_prev_sale_copies", 2480}, {"bill_prev_avg_sale_copies", 80},
            {"bill_prev_unsold", 70},   {"bill_prevII_copies", 2400},     {"bill_unsold", 95},
            {"bill_previous_amount", 45000}, {"bill_current_amount", 46000}, {"bill_unsold_amt", 1200},
            {"bill_credit_adj", 100},   {"bill_debit_adj", 300},          {"bill_collection_previous", 43500},
            {"bill_active_os", 12000},  {"bill_inactive_os", 3000},       {"bill_active_agents", 50},
            {"bill_new_agents", 2},     {"bill_salary_agents", 4},        {"bill_inactive_salary_agents", 1},
            {"bill_positive_sale_copies", 120}, {"bill_negative_sale_copies", 80}, {"bill_progress", 40}};
  }

 protected:
  void unitRow(const QString& unit, const QString& per, QVariantMap row, const QString& product = "ZAV") {
    row["unit_code"] = unit;
    row["bill_product_code"] = product;
    row["bill_period"] = per;
    insert("circ_unit_bill_analysis", row);
  }
  // A promoter's period: billing days, sale, unsold, unsold amount, bill amount (and extras).
  void promoterRow(const QString& unit, const QString& promoter, int y, int m, int days, double sale, double unsold,
                   double unsoldAmt, double bill, QVariantMap more = {}, const QString& product = "ZAV") {
    const QDate a(y, m, 1);
    more["unit_code"] = unit;
    more["promoter_code"] = promoter;
    more["bill_product_code"] = product;
    more["bill_period"] = period(y, m);
    more["bill_start"] = a;
    more["bill_stop"] = a.addMonths(1).addDays(-1);
    more["bill_days"] = days;
    more["bill_sale_copies"] = sale;
    more["bill_unsold"] = unsold;
    more["bill_unsold_amt"] = unsoldAmt;
    more["bill_current_amount"] = bill;
    insert("circ_promoter_bill_analysis", more);
  }
  void memberRow(const QString& kind, const QString& unit, const QString& code, const QString& per, QVariantMap row,
                 const QString& product = "ZAV") {
    row["unit_code"] = unit;
    row[kind + "_code"] = code;
    row["bill_product_code"] = product;
    row["bill_period"] = per;
    insert("circ_" + kind + "_bill_analysis", row);
  }
  void areaRow(const QString& unit, const QString& area, const QString& per, QVariantMap row, const QString& product = "ZAV") {
    row["unit_code"] = unit;
    row["bill_area_code"] = area;
    row["bill_product_code"] = product;
    row["bill_period"] = per;
    insert("circ_area_bill_analysis", row);
  }
  void promoter(const QString& unit, const QString& code, const QString& name, const QString& product = "ZAV") {
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES (?, ?, ?, ?)",
              {unit, code, name, product});
  }
  void userUnit(const QString& code, int priority) {
    db().exec("INSERT IGNORE INTO " + qualified(masterDb, "unitmaster") +
                  " (unit_code, unit_name, unit_priority, unit_app_circ) VALUES (?, ?, ?, 0)",
              {code, "Unit " + code, priority});
    db().exec("INSERT IGNORE INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, ?)", {code});
  }
};

}  // namespace circ::test
