#pragma once
// Proforma analyses and outstanding worked by hand for the proforma analysis sheets of "WKLY"
// (context product), year schema of the test.
//
// Weeks of July 2024 closed ("PI") by U01: 1-7, 8-14, 15-21; U02 closed 22-28 alone.
// Unit analysis of week 1: U01 "WKLY" and "QL" rows (added together when both are chosen), a
// "ZAV" row that no chosen list takes; U02 "WKLY" with nothing to collect (row 19 = 100).
// Outstanding of week 1 (unit U01): A1 (promoter P1), A2 (P1, disabled), A3 (P2), a QL row of A1,
// and a row of A1 from 30 June to 6 July that lies outside every week.
#include "billing/BillAnalysisSheetFixture.h"

namespace circ::test {

class ProformaSheetTest : public AnalysisSheetTest {
 public:
  static QString week(int n) {  // n from 1: the week beginning 1 July 2024 + 7 (n - 1) days
    const QDate a = QDate(2024, 7, 1).addDays(7 * (n - 1));
    return a.toString("dd-MMM-yyyy") + " To " + a.addDays(6).toString("dd-MMM-yyyy");
  }
  static QDate weekStart(int n) { return QDate(2024, 7, 1).addDays(7 * (n - 1)); }

 protected:
  void SetUp() override {
    AnalysisSheetTest::SetUp();
    db().exec("INSERT IGNORE INTO productmaster (product_code, product_name, product_proforma, product_bill_cycle) VALUES"
              " ('WKLY', 'Weekly', 1, 0), ('QL', 'Quarterly', 1, 0), ('ZAV', 'Zavarna', 0, 1)");
    db().exec("UPDATE productmaster SET product_proforma = 1, product_name = 'Weekly' WHERE product_code = 'WKLY'");
    ctx().ProductCode = "WKLY";
    for (int n : {1, 2, 3}) closeWeek("U01", n);
    closeWeek("U02", 4);
  }
  void closeWeek(const QString& unit, int n, const QString& product = "WKLY") {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period)"
              " VALUES (?, ?, 'PI', ?, ?)",
              {unit, product, weekStart(n).addDays(6), week(n)});
  }
  // A unit analysis row: the fifteen measures in the order of the reports' measure table.
  void unitAnalysis(const QString& unit, const QString& product, int n, const QList<double>& v) {
    static const char* cols[] = {"bill_sale_copies", "bill_scheme_copies", "bill_free_copies", "bill_total_copies",
                                 "bill_current_amount", "bill_debit_adj", "bill_credit_adj", "bill_inactive_os",
                                 "bill_active_os", "bill_unsold", "bill_unsold_amt", "bill_collection_previous",
                                 "bill_previous_amount", "bill_prev_sale_copies", "bill_active_agents"};
    QVariantMap row{{"unit_code", unit}, {"bill_product_code", product}, {"bill_period", week(n)}};
    for (int i = 0; i < v.size(); ++i) row[cols[i]] = v[i];
    insert("circ_unit_proforma_analysis", row);
  }
  // A promoter's or area group's row (`kind` "promoter" or "area").
  void groupAnalysis(const QString& kind, const QString& unit, const QString& code, const QString& product, int n,
                     const QList<double>& v) {
    static const char* cols[] = {"bill_sale_copies", "bill_scheme_copies", "bill_free_copies", "bill_total_copies",
                                 "bill_current_amount", "bill_debit", "bill_credit", "bill_inactive_os",
                                 "bill_active_os", "bill_unsold", "bill_unsold_amt", "bill_collection",
                                 "bill_previous_amount", "bill_previous_sale_copies", "bill_stalls"};
    QVariantMap row{{"unit_code", unit}, {kind + "_code", code}, {"bill_product_code", product}, {"bill_period", week(n)}};
    for (int i = 0; i < v.size(); ++i) row[cols[i]] = v[i];
    insert("circ_" + kind + "_proforma_analysis", row);
  }
  void account(const QString& unit, const QString& code, const QString& serial, const QString& promoter,
               const QString& product = "WKLY", int disabled = 0, int flagged = 0) {
    insert("circ_agdetails", {{"unit_code", unit}, {"agent_code", code}, {"agent_serialno", serial},
                              {"agent_product_code", product}, {"agent_promoter_code", promoter},
                              {"agent_disabled", disabled}, {"agent_show_target", flagged}});
  }
  void outstanding(const QString& agent, const QDate& from, const QDate& to, QVariantMap row,
                   const QString& product = "WKLY", const QString& unit = "U01") {
    row["unit_code"] = unit;
    row["product_code"] = product;
    row["os_agent_code"] = agent;
    row["os_from_date"] = from;
    row["os_to_date"] = to;
    insert("circ_proforma_outstanding", row);
  }
  void returned(const QString& serial, const QDate& d, int copies, const QString& product = "WKLY") {
    static int n = 0;
    insert("circ_return", {{"unit_code", "U01"}, {"return_code", QString("R%1").arg(++n)}, {"return_date", d},
                           {"return_entry_date", d}, {"return_agent_serialno", serial}, {"return_agent_code", "X"},
                           {"return_product_code", product}, {"return_copies", copies}});
  }

  // The analyses of week 1 (see the head of the file).
  void weekOneAnalyses() {
    unitAnalysis("U01", "WKLY", 1, {100, 20, 5, 130, 500, 10, 4, 30, 200, 8, 40, 300, 440, 80, 6});
    unitAnalysis("U01", "QL", 1, {50, 0, 1, 51, 250, 0, 0, 10, 100, 2, 10, 150, 210, 40, 3});
    unitAnalysis("U01", "ZAV", 1, {9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999});
    unitAnalysis("U02", "WKLY", 1, {10, 0, 0, 10, 60, 0, 0, 0, 5, 1, 20, 30, 0, 0, 1});
  }

  // The outstanding and returns of week 1 (see the head of the file).
  void weekOneOutstanding() {
    account("U01", "A1", "S1", "P1");
    account("U01", "A2", "S2", "P1", "WKLY", 1);
    account("U01", "A3", "S3", "P2");
    account("U01", "A1", "S1", "P1", "QL");
    const QDate a = weekStart(1), b = a.addDays(6);
    outstanding("A1", a, b,
                {{"os_op_bal", 100}, {"os_prev_collectable", 50}, {"os_prev_receipt", 40}, {"os_prev_short_amt", 10},
                 {"os_prev_ret_amt", 5}, {"os_prev_ret_copies", 1}, {"os_sale_copy", 200}, {"os_sale_amt", 1000},
                 {"os_ret_copy", 10}, {"os_ret_amt", 50}, {"os_collectable", 400}, {"os_receipt", 300},
                 {"os_debit", 30}, {"os_credit", 130}, {"os_short_amt", 100}, {"os_closing_bal", 600}});
    outstanding("A2", a, b, {{"os_sale_copy", 200}, {"os_sale_amt", 1000}, {"os_receipt", 200}, {"os_closing_bal", 300}});
    outstanding("A3", a, b, {{"os_closing_bal", 50}});
    outstanding("A1", a, b, {{"os_sale_copy", 100}, {"os_closing_bal", 70}}, "QL");
    outstanding("A1", a.addDays(-1), a.addDays(5), {{"os_sale_copy", 5000}, {"os_closing_bal", 999}});
    returned("S1", a, 5);
    returned("S1", b, 20);
    returned("S1", b.addDays(1), 3);
    returned("S3", a.addDays(2), 7);
  }
};

}  // namespace circ::test
