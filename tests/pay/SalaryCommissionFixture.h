#pragma once
// A salary period of the evening paper worked by hand: 28 May to 6 June 2018 in unit U01, across
// the cut-over of 2 June. Sunday 3 June and 5 June (holiday_master) are not printed, so the old
// rule counts 28 May to 1 June (5 days) and the new rule 2, 4 and 6 June (3 days). Old amount
// 1.7 a copy, product rate 2.50, return values 3.00 (beyond the margin) and 1.00 (within).
// The last billed day is 31 May, so 1 to 6 June is unbilled.
//
//   agent serial margin copies (own sale)                   state
//   A1    S1     10     12 from 1 May, 8 from 5 June (holiday) active
//   A2    S2      5      3 from 30 May                      active
//   A3    S3      0      4 from 1 May                       active (no counted copies)
//   A4    S4      6      6 from 1 May                       frozen
//   A5    S5      2      2 from 1 May                       inactive
// Capped copy-days old/new: A1 50/28 (6 June counts 8), A2 9/9, A4 30/18, A5 10/6.
// Bill days: A1 8, A2 6, A3 0, A4 8, A5 8.
#include <QDate>

#include "copies/core/CopyPosting.h"
#include "support/DbTest.h"

namespace circ::test {

class SalaryCommissionTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    setDefaultContext();
    ctx().ProductCode = "BRV";
  }
  static QDate d(int month, int day) { return QDate(2018, month, day); }

  void agent(const QString& code, const QString& serial, int margin, int disabled = 0, const QString& freeze = "",
             int salaried = 1) {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', ?, ?, ?)",
              {serial, "Agent " + code, "Place " + code});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_sal_agent,"
              " agent_margin_copies, agent_disabled, agent_freeze) VALUES ('U01', ?, ?, 'BRV', ?, ?, ?, ?)",
              {serial, code, salaried, margin, disabled, freeze});
  }
  void copies(const QString& code, const QString& serial, const QString& amendment, const QDate& day, int plus,
              int minus, int total) {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_date, amendment_plus,"
              " amendment_minus, amendment_total) VALUES ('U01', ?, 'BRV', ?, ?, 'CP00000001', ?, ?, ?, ?, ?)",
              {amendment, code, serial, "DEF" + code, day, plus, minus, total});
  }
  void bill(const QString& agent, const QString& no, const QDate& day, const QString& kind, int copies,
            const QString& debit, const QString& credit, int useFlag = 0) {
    db().exec("INSERT INTO brv_billdetails (unit_code, product_code, bill_no, bill_date, bill_agent_code, bill_ac_code,"
              " bill_copies, bill_debit_amount, bill_credit_amount, bill_use_flag)"
              " VALUES ('U01', 'BRV', ?, ?, ?, ?, ?, ?, ?, ?)",
              {no, day, agent, kind, copies, debit, credit, useFlag});
  }
  void giveBack(const QString& code, const QString& agent, const QDate& day, const QDate& entry, int copies,
                int margin, int sale, int cancelled = 0) {
    db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_entry_date, return_agent_code,"
              " return_product_code, return_copies, return_margin, return_sale_copy, return_cancel_flag)"
              " VALUES ('U01', ?, ?, ?, ?, 'BRV', ?, ?, ?, ?)",
              {code, day, entry, agent, copies, margin, sale, cancelled});
  }
  void receipt(const QString& no, const QString& agent, const QDate& day, const QString& total, int useFlag = 0,
               int security = 0) {
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_total,"
              " rec_use_flag, rec_sales_security) VALUES ('U01', 'BRV', ?, ?, ?, ?, ?, ?)",
              {day, no, agent, total, useFlag, security});
  }
  void journal(const QString& code, const QString& agent, const QDate& day, const QString& debit,
               const QString& credit, int cancelled = 0) {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_debit_amt, je_credit_amt, je_cancel_flag) VALUES ('U01', ?, 'BRV', ?, ?, ?, ?, ?)",
              {code, day, agent, debit, credit, cancelled});
  }

  void period() {
    db().exec("INSERT INTO productmaster (product_code, product_name, product_comm_rate, product_ret_amt,"
              " product_sal_ret_amt) VALUES ('BRV', 'Brivo', 2.50, 3.00, 1.00)");
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec)"
              " VALUES ('U01', 'BRV', ?, 0)", {d(6, 5)});
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period)"
              " VALUES ('U01', 'BRV', 'BILL', ?, '01-May-2018 To 31-May-2018')", {d(5, 31)});
    agent("A1", "S1", 10);
    agent("A2", "S2", 5);
    agent("A3", "S3", 0);
    agent("A4", "S4", 6, 0, "F");
    agent("A5", "S5", 2, 1);
    agent("N1", "S6", 9, 0, "", 0);  // not salaried: never listed
    copies("A1", "S1", "M1", d(5, 1), 12, 0, 12);
    copies("A1", "S1", "M2", d(6, 5), 0, 4, 8);
    copies("A2", "S2", "M3", d(5, 30), 3, 0, 3);
    copies("A3", "S3", "M4", d(5, 1), 4, 0, 4);
    copies("A4", "S4", "M5", d(5, 1), 6, 0, 6);
    copies("A5", "S5", "M6", d(5, 1), 2, 0, 2);
    copies("N1", "S6", "M7", d(5, 1), 9, 0, 9);
    rebuildCopySpans(db(), circDb, "U01", "BRV");

    // A1's bills: opening 100 + 300 - 250 = 150 (the flagged receipt does not count); the May
    // bill dated 31 May: 150 + 180 - 15 - 100 = 215.
    bill("A1", "B4", d(4, 30), "OPBAL", 0, "100", "0");
    bill("A1", "B4", d(4, 30), "BILL", 120, "300", "0");
    bill("A1", "B4", d(4, 30), "RCPT", 0, "0", "250");
    bill("A1", "B4", d(4, 30), "RCPT", 0, "0", "50", 1);
    bill("A1", "B5", d(5, 31), "OPBAL", 0, "150", "0");
    bill("A1", "B5", d(5, 31), "BILL", 60, "180", "0");
    bill("A1", "B5", d(5, 31), "RTN", 5, "0", "15");
    bill("A1", "B5", d(5, 31), "RCPT", 0, "0", "100");
    // A2: a return line only, so nothing is collectable.
    bill("A2", "C5", d(6, 1), "RTN", 4, "0", "20");

    // Returns: A1 one old-rule group (billed) and one new-rule group (unbilled, beyond the
    // margin: 5 x 3.00); A2 one within its margin (1 x 1.00); a cancelled one never counts.
    giveBack("R1", "A1", d(5, 30), d(5, 31), 5, 10, 12);
    giveBack("R2", "A1", d(6, 3), d(6, 4), 5, 8, 12);
    giveBack("R3", "A2", d(6, 4), d(6, 4), 1, 5, 5);
    giveBack("R4", "A1", d(6, 4), d(6, 4), 9, 8, 12, 1);
    // Unbilled receipts of A1: 40 counts; a flagged one, a security one and one of May do not.
    receipt("X1", "A1", d(6, 2), "40");
    receipt("X2", "A1", d(6, 2), "11", 1);
    receipt("X3", "A1", d(6, 2), "13", 0, 1);
    receipt("X4", "A1", d(5, 30), "17");
    journal("J1", "A1", d(6, 4), "7.50", "0");
    journal("J2", "A1", d(6, 4), "99", "0", 1);
  }
};

}  // namespace circ::test
