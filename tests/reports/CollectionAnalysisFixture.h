#pragma once
// A month billed for unit U01, product ZAV (1-31 May 2012), and what happened up to 15 June,
// small enough to work out by hand.
//
// Promoters: P1 "Anand" (inspector I1), P2 "Bindu" (I2); PX has no promoter row.
// Editions: E1 "City", E2 "Rural".
// Agents (code, serial, name, promoter, edition):
//   A1 S1 Ravi   P1 E1  ZAV: total 1000, closing 1000, bill 400, security 512.50, copies 3100
//                       cash 300 on 5 June; a flagged cash 50, a cancelled 999 and a security
//                       receipt 500 that never count; cash 999 on 31 May (inside the period)
//   A2 S2 Mini   P1 E2  ZAV: total 250, closing 250, bill 300; a journal debit 50 on 10 June;
//                       a cheque 100 on 15 June (the till date)
//   A3 S3 Babu   P2 E1  ZAV: total -200, closing -200, bill -50; a dishonoured cheque of 500
//                       ("JE00011") on 3 June; a journal of 31 May that does not count
//   A4 S4 Devi   P2 E2  ZAV: total 600, closing 600, bill 200; WKLY (same period): total 400,
//                       closing 400, bill 300
//   A5 S5 Elsa   PX E1  ZAV: total 900; a receipt 777 on 2 June (no promoter row: never listed)
//   A6 S6 Fathima P1 E1 disabled; ZAV: total 100, closing 100, bill 100
#include <QDate>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "support/DbTest.h"

namespace circ::test {

class CollectionAnalysisTest : public DbTest {
 protected:
  static inline const QDate kFrom{2012, 5, 1};
  static inline const QDate kTo{2012, 5, 31};
  static inline const QDate kTill{2012, 6, 15};

  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
              " product_priority) VALUES ('ZAV', 'Daily', 1, 4.5, 0, 1), ('WKLY', 'Weekly', 1, 4, 0, 2)");
    db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") +
              " (unit_code, unit_name, unit_priority) VALUES ('U01', 'Unit One', 1)");
    db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01')");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_char) VALUES"
              " ('U01', 'S1', 'Ravi', 'Pala', 'A'), ('U01', 'S2', 'Mini', 'Kottayam', 'B'),"
              " ('U01', 'S3', 'Babu', 'Vaikom', 'C'), ('U01', 'S4', 'Devi', 'Ettumanoor', 'A'),"
              " ('U01', 'S5', 'Elsa', 'Kumily', 'A'), ('U01', 'S6', 'Fathima', 'Erattupetta', 'B')");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code, agent_route, agent_disabled) VALUES"
              " ('U01', 'S1', 'A1', 'ZAV', 'P1', 'E1', 0), ('U01', 'S2', 'A2', 'ZAV', 'P1', 'E2', 0),"
              " ('U01', 'S3', 'A3', 'ZAV', 'P2', 'E1', 0), ('U01', 'S4', 'A4', 'ZAV', 'P2', 'E2', 0),"
              " ('U01', 'S4', 'A4', 'WKLY', 'Q1', 'E2', 0), ('U01', 'S5', 'A5', 'ZAV', 'PX', 'E1', 0),"
              " ('U01', 'S6', 'A6', 'ZAV', 'P1', 'E1', 1)");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code,"
              " promoter_ins_code) VALUES ('U01', 'P1', 'Anand', 'ZAV', 'I1'), ('U01', 'P2', 'Bindu', 'ZAV', 'I2')");
    db().exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name, ins_product_code) VALUES"
              " ('U01', 'I1', 'Inspector One', 'ZAV'), ('U01', 'I2', 'Inspector Two', 'ZAV')");
    db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
              " VALUES ('E1', 'City', 'U01', 'ZAV'), ('E2', 'Rural', 'U01', 'ZAV')");
    outstanding("A1", "ZAV", 1000, 1000, 400, 512.50, 3100);
    outstanding("A2", "ZAV", 250, 250, 300, 0, 0);
    outstanding("A3", "ZAV", -200, -200, -50, 0, 0);
    outstanding("A4", "ZAV", 600, 600, 200, 0, 0);
    outstanding("A4", "WKLY", 400, 400, 300, 0, 0);
    outstanding("A5", "ZAV", 900, 900, 100, 0, 0);
    outstanding("A6", "ZAV", 100, 100, 100, 0, 0);
    receipt("R1", "A1", "S1", "2012-06-05", 0, 300);
    receipt("R2", "A1", "S1", "2012-06-06", 0, 50, "rec_use_flag", 1);
    receipt("R3", "A1", "S1", "2012-06-07", 0, 999, "rec_cancel_flag", 1);
    receipt("R4", "A1", "S1", "2012-06-07", 0, 500, "rec_sales_security", 1);
    receipt("R5", "A1", "S1", "2012-05-31", 0, 999);
    receipt("R6", "A2", "S2", "2012-06-15", 1, 100);
    receipt("R7", "A5", "S5", "2012-06-02", 0, 777);
    journal("J1", "A2", "S2", "2012-06-10", "JE00001", 50, 0);
    journal("J2", "A3", "S3", "2012-06-03", "JE00011", 500, 0);
    journal("J3", "A3", "S3", "2012-05-31", "JE00001", 80, 0);
  }

  void outstanding(const QString& agent, const QString& product, double total, double closing, double bill,
                   double security, int copies) {
    db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_total_os, os_closing_bal,"
              " os_curr_bill, os_sec_bal, os_lastday_copy, os_from_date, os_to_date) VALUES ('U01', ?, ?, ?, ?, ?, ?, ?,"
              " ?, ?)",
              {product, agent, total, closing, bill, security, copies, kFrom, kTo});
  }
  void receipt(const QString& no, const QString& agent, const QString& serial, const QString& date, int payType,
               double amount, const QString& flagColumn = {}, int flag = 0) {
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_no, rec_agent_code, rec_agent_serialno,"
              " rec_date, rec_pay_type, rec_total) VALUES ('U01', 'ZAV', ?, ?, ?, ?, ?, ?)",
              {no, agent, serial, date, payType, amount});
    if (!flagColumn.isEmpty())
      db().exec("UPDATE circ_receipt SET " + flagColumn + " = ? WHERE rec_no = ?", {flag, no});
  }
  void journal(const QString& code, const QString& agent, const QString& serial, const QString& date,
               const QString& head, double debit, double credit) {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_agent_code, je_agent_serialno,"
              " je_date, je_journal_code, je_debit_amt, je_credit_amt) VALUES ('U01', ?, 'ZAV', ?, ?, ?, ?, ?, ?)",
              {code, agent, serial, date, head, debit, credit});
  }
};

}  // namespace circ::test
