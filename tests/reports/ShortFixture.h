#pragma once
// The shortfall fixture: the collection target fixture's unit, with helpers that add agents and
// their outstanding, dishonoured cheques and receipts, and the shortfall's view of a row.
#include "CollectionTargetFixture.h"

namespace circ::test {

class ShortTest : public CollectionTargetTest {
 protected:
  TargetParams shortParams() const { return params(TargetVariant::Short); }

  // A daily agent of the unit under `promoter`.
  void addAgent(const QString& code, const QString& promoter = "P1") {
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code) VALUES ('U01', ?, ?, 'ZAV', ?)",
              {"S" + code, code, promoter});
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_char,"
              " agent_sale_type) VALUES ('U01', ?, ?, 'Town', 'B', 0)",
              {"S" + code, "Agent " + code});
  }
  // An outstanding row of April (the billing period) or of March (the previous period).
  void outstanding(const QString& code, bool april, const char* total, const char* bill, const char* othCredit = "0",
                   const char* debit = "0", const char* ret = "0") {
    db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
              " os_total_os, os_curr_bill, os_oth_credit, os_debit, os_ret_amt)"
              " VALUES ('U01', 'ZAV', ?, ?, ?, ?, ?, ?, ?, ?)",
              {code, april ? "2012-04-01" : "2012-03-01", april ? "2012-04-30" : "2012-03-31", total, bill, othCredit,
               debit, ret});
  }
  void dishonour(const QString& code, const char* date, const char* debit) {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_agent_serialno, je_journal_code, je_debit_amt, je_credit_amt, je_cancel_flag, je_use_flag)"
              " VALUES ('U01', ?, 'ZAV', ?, ?, 'S', 'JE00011', ?, 0, 0, 0)",
              {"J" + code + date, date, code, debit});
  }
  void receipt(const QString& code, const char* date, int payType, const char* total) {
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_no, rec_agent_code, rec_agent_serialno,"
              " rec_date, rec_pay_type, rec_sales_security, rec_total, rec_cancel_flag, rec_use_flag)"
              " VALUES ('U01', 'ZAV', ?, ?, 'S', ?, ?, 0, ?, 0, 0)",
              {"R" + code + date + QString::number(payType), code, date, payType, total});
  }
  // Cl.Bal Arrear Short Bill Collectable Target, the row mark, the previous bill and the security
  // short ("-" where the sheet leaves the cell empty).
  static QString shortLine(const TargetAgent& a) {
    return QStringList{a.clBal.toString(0),       a.arrear.toString(0), opt(a.shortAmt), a.bill.toString(0),
                       a.collectable.toString(0), a.target.toString(0), a.rowMark ? "1" : "0", opt(a.spacer1),
                       a.secShort.toString(0)}
        .join(' ');
  }
};

}  // namespace circ::test
