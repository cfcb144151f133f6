#pragma once
// The unit of the bill tests with "WKLY" billed by proforma (rate 5, return rates 1.5 and 2), its
// "PI_" series, and a run of the proforma through the bill-run engine.
#include "billing/BillFixture.h"

namespace circ::test {

class ProformaTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    db().exec("UPDATE productmaster SET product_proforma = 1, product_bill_cycle = 0, product_rate = 5,"
              " product_ret_amt = 1.5, product_sal_ret_amt = 2 WHERE product_code = 'WKLY'");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('PI_U01', 'PI00001')");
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
  // An agent's proforma lines: "date kind copies rate debit credit".
  QStringList proformaLines(const QString& agent, const QString& kind = {}, const QString& product = "WKLY") {
    return stored("SELECT bill_date, bill_ac_code, bill_copies, bill_ratepercopy, bill_debit_amount,"
                  " bill_credit_amount FROM " + product.toLower() + "_proforma WHERE bill_agent_code = ?" +
                      (kind.isEmpty() ? "" : " AND bill_ac_code = ?") + " ORDER BY bill_date, bill_type, bill_ac_code",
                  kind.isEmpty() ? QVariantList{agent} : QVariantList{agent, kind});
  }
};

}  // namespace circ::test
