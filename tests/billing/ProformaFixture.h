#pragma once
// The unit of the bill tests, in the master's unit list, with "WKLY" billed by proforma (rate 5,
// return rates 1.5 and 2), its "PI_" series, and a run of the proforma through the bill-run engine.
#include "billing/BillFixture.h"

namespace circ::test {

class ProformaTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    db().exec("UPDATE productmaster SET product_proforma = 1, product_bill_cycle = 0, product_rate = 5,"
              " product_ret_amt = 1.5, product_sal_ret_amt = 2 WHERE product_code = 'WKLY'");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('PI_U01', 'PI00001')");
    // The unit stands in the master's unit list, as the analyses ask.
    db().exec("INSERT IGNORE INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name) VALUES ('U01', 'Unit One')");
    ctx().ProductCode = "WKLY";
  }
  static QDate day(int d) { return QDate(2024, 7, d); }  // 1 July 2024 is a Monday

  BillRequest proforma(const QDate& from, const QDate& to, const QStringList& products = {"WKLY"}) {
    BillRequest r = request(from, to, products);
    r.workingProduct = "WKLY";
    return r;
  }
  QString runProforma(BillRequest r) { return runBill(std::move(r), nullptr, BillRules::proforma()); }
  void billDates(const QList<QDate>& days, const QString& product = "WKLY") {
    for (const QDate& d : days)
      db().exec("INSERT INTO circ_monthlybilldate (product_code, bill_date) VALUES (?, ?)", {product, d});
  }
  // The area groups City (AM1) and Rural (AM2) with their areas AR1 and AR2, promoters P1 and P2.
  void places() {
    db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('AM1', 'City'), ('AM2', 'Rural')");
    db().exec("INSERT INTO circ_area (area_code, area_master_unit, area_product_code, area_master_area) VALUES"
              " ('AR1', 'U01', 'WKLY', 'AM1'), ('AR2', 'U01', 'WKLY', 'AM2'), ('AR1', 'U01', 'ZAV', 'AM1')");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code) VALUES ('U01', 'P1'), ('U01', 'P2')");
  }
  // The analyses' inputs: an account with its area and promoter, a copy line, an amendment, an
  // outstanding row.
  void account(const QString& code, const QString& serial, const QString& area, const QString& promoter,
               const QString& product = "WKLY") {
    agent(code, serial, {product}, "25",
          QString("agent_area_code = '%1', agent_promoter_code = '%2'").arg(area, promoter));  // fixed test values
  }
  void copyLine(const QString& agent, const QString& type, int copies, const QString& product = "WKLY") {
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_code, agent_product_code, agent_copy_type, agent_current_copy)"
              " VALUES ('U01', ?, ?, ?, ?)",
              {agent, product, type, copies});
  }
  void change(const QString& code, const QString& serial, const QDate& d, int plus, int minus,
              const QString& product = "WKLY", const QString& type = "CP00000001") {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_date, amendment_plus, amendment_minus)"
              " VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?)",
              {code, product, "X" + serial, serial, type, d, plus, minus});
  }
  void outstandingRow(const QString& agent, const QDate& from, const QDate& to, const QString& sale,
                      const QString& retAmt, int retCopies = 0) {
    db().exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_sale_amt, os_ret_amt,"
              " os_ret_copy, os_from_date, os_to_date) VALUES ('U01', 'WKLY', ?, ?, ?, ?, ?, ?)",
              {agent, sale, retAmt, retCopies, from, to});
  }
  // An agent's proforma lines: "date kind copies rate debit credit".
  QStringList proformaLines(const QString& agent, const QString& kind = {}, const QString& product = "WKLY") {
    return stored("SELECT bill_date, bill_ac_code, bill_copies, bill_ratepercopy, bill_debit_amount,"
                  " bill_credit_amount FROM " + product.toLower() + "_proforma WHERE bill_agent_code = ?" +
                      (kind.isEmpty() ? "" : " AND bill_ac_code = ?") + " ORDER BY bill_date, bill_type, bill_ac_code",
                  kind.isEmpty() ? QVariantList{agent} : QVariantList{agent, kind});
  }
};

}  // namespace circ::test
