/*
 * Fills the test database with one small billing period whose totals can be counted by hand, for
 * checking the bill analyses. period() writes masters and holidays, then agents, amendments, copy
 * spans, current copies, outstanding rows and bill lines, using the insert helpers above it. The
 * helpers store what they are given and compute nothing, so running totals and balances have to
 * agree in the caller's own numbers. Among the counted rows stand others for a different unit,
 * product or date, which shift a sum when a filter is lost.
 */
#pragma once
// A small billed period for the bill analyses, worked by hand: 1–10 July 2024 of "ZAV" in unit
// U01 (6 July a print holiday), area groups AR000001 (area A1) and AR000002 (A2), promoters P1,
// P2 and P3, and a second unit U02 whose rows must never count.
//
//   agent  serial  area promoter  state                 copies (own sale unless said)
//   G1     S1      A1   P1        active, joined 2024   10 from 1 June, 12 from 4 July, 11 from 8 July
//   G2     S2      A2   P2        active, salaried, new free copies 4 from 5 July
//   G3     S3      A1   P3        disabled              3 from 1 June
//   G4     S4      A2   P1        frozen                5 from 1 June
//   G5     S5      A2   P2        active, new           6 from 3 July
// Own-sale copy-days over the 9 print days: G1 99, G3 27, G5 42 (G4 frozen): 168.
#include "billing/BillFixture.h"
#include "copies/core/CopyPosting.h"

namespace circ::test {

class BillAnalysisTest : public BillTest {
 protected:
  static QDate jul(int d) { return QDate(2024, 7, d); }

  void agentRow(const QString& unit, const QString& code, const QString& serial, const QString& area,
                const QString& promoter, int disabled, int salaried, const QDate& joined, const QString& freeze = "",
                const QString& product = "ZAV") {
    // IGNORE lets one serial carry several product lines: G1 is written for ZAV and again for
    // WKLY, and the second call does not fail on the master row already there.
    db().exec("INSERT IGNORE INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_stall) VALUES (?, ?, ?, 1)",
              {unit, serial, "Agent " + code});
    // A null freeze would be bound as SQL NULL, so it is turned into an empty string first. The
    // status date is 2 July whatever the joining date.
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_area_code,"
              " agent_promoter_code, agent_disabled, agent_sal_agent, agent_doj, agent_freeze, agent_status_date)"
              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, serial, code, product, area, promoter, disabled, salaried, joined, QString(freeze.isNull() ? "" : freeze), jul(2)});
  }
  // plus and minus give the step and total the copies after it, so successive calls for one agent
  // must chain: G1 has 10, then +2 makes 12, then -1 makes 11.
  void change(const QString& unit, const QString& code, const QString& serial, const QString& agent,
              const QDate& d, int plus, int minus, int total, const QString& type = "CP00000001",
              const QString& product = "ZAV") {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_date, amendment_plus,"
              " amendment_minus, amendment_total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, code, product, agent, serial, type, "DEF" + agent, d, plus, minus, total});
  }
  void current(const QString& unit, const QString& agent, const QString& type, int copies,
               const QString& product = "ZAV") {
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_code, agent_product_code, agent_copy_type, agent_current_copy)"
              " VALUES (?, ?, ?, ?, ?)",
              {unit, agent, product, type, copies});
  }
  // Amounts are passed as text, so 7.50 is bound without going through a double. product stands
  // before currBill, closing and tts, so a call that sets those must name the product too.
  void outstanding(const QString& unit, const QString& agent, const QDate& from, const QDate& to, int retCopies,
                   const QString& retAmt, const QString& sale, const QString& opBal, const QString& receipt = "0",
                   const QString& credit = "0", const QString& debit = "0", const QString& product = "ZAV",
                   const QString& currBill = "0", const QString& closing = "0", const QString& tts = "0") {
    db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
              " os_ret_copy, os_ret_amt, os_sale_amt, os_op_bal, os_receipt, os_credit, os_debit, os_curr_bill,"
              " os_closing_bal, os_tts) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, product, agent, from, to, retCopies, retAmt, sale, opBal, receipt, credit, debit, currBill,
               closing, tts});
  }
  // The table belongs to ZAV, which is why there is no product argument.
  void line(const QString& unit, const QString& agent, const QDate& d, const QString& kind, const QString& debit,
            const QString& credit) {
    db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_debit_amount, bill_credit_amount) VALUES (?, 'ZAV', ?, ?, ?, ?, ?)",
              {unit, d, agent, kind, debit, credit});
  }

  // G1's 99 copy-days are 3 days at 10 (1 to 3 July), 3 at 12 (4, 5 and 7) and 3 at 11 (8 to 10).
  // G5's 42 are 7 print days at 6.
  void period() {
    db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('AR000001', 'City'), ('AR000002', 'Rural')");
    // Area A1 exists in both units, so a join from agent to area that leaves out the unit would
    // count U01's A1 agents twice.
    db().exec("INSERT INTO circ_area (area_code, area_master_unit, area_product_code, area_master_area) VALUES"
              " ('A1', 'U01', 'ZAV', 'AR000001'), ('A2', 'U01', 'ZAV', 'AR000002'), ('A1', 'U02', 'ZAV', 'AR000001')");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_product_code) VALUES"
              " ('U01', 'P1', 'ZAV'), ('U01', 'P2', 'ZAV'), ('U01', 'P3', 'ZAV')");
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
              " ('U01', 'ZAV', ?, 0), ('U01', 'ZAV', ?, 1)",
              {jul(6), jul(9)});  // the 9th is an office holiday only: printed and counted
    agentRow("U01", "G1", "S1", "A1", "P1", 0, 0, QDate(2024, 1, 1));
    // Same code and serial as the line above, so a count of agents without a product filter takes
    // G1 twice.
    agentRow("U01", "G1", "S1", "A1", "P1", 0, 0, QDate(2024, 1, 1), "", "WKLY");
    agentRow("U01", "G2", "S2", "A2", "P2", 0, 1, jul(5));
    agentRow("U01", "G3", "S3", "A1", "P3", 1, 0, QDate(2023, 5, 1));
    agentRow("U01", "G4", "S4", "A2", "P1", 0, 0, QDate(2023, 5, 1), "F");
    agentRow("U01", "G5", "S5", "A2", "P2", 0, 0, jul(3));
    // Shares G1's area and promoter and G5's joining date, so the unit alone keeps G6 out of those
    // groups.
    agentRow("U02", "G6", "S6", "A1", "P1", 0, 0, jul(3));
    // Dated before the period: these 10 copies must be carried into 1 July, as G1 has no ZAV
    // amendment on that day.
    change("U01", "M1", "S1", "G1", QDate(2024, 6, 1), 10, 0, 10);
    change("U01", "M2", "S1", "G1", jul(4), 2, 0, 12);
    change("U01", "M3", "S1", "G1", jul(8), 0, 1, 11);
    change("U01", "M4", "S1", "G1", jul(15), 5, 0, 16);
    // Falls after the period: it raises the current copies to 16, while the count on 10 July stays
    // 11.
    change("U01", "M5", "S1", "G1", jul(2), 7, 0, 7, "CP00000001", "WKLY");  // another product
    change("U01", "M6", "S3", "G3", QDate(2024, 6, 1), 3, 0, 3);
    change("U01", "M7", "S4", "G4", QDate(2024, 6, 1), 5, 0, 5);
    // A different copy type from the other amendments, so G2's 4 copies on 5 print days (20
    // copy-days) stay out of the own-sale 168.
    change("U01", "M8", "S2", "G2", jul(5), 4, 0, 4, "CP00000005");
    change("U01", "M9", "S5", "G5", jul(3), 6, 0, 6);
    change("U02", "N1", "S6", "G6", jul(3), 9, 0, 9);
    // Spans are built from the amendments, so this must follow the last change(). The inherited
    // spans() handles U01 alone, hence the loop over both units here.
    for (const char* u : {"U01", "U02"})
      for (const char* p : {"ZAV", "WKLY"}) rebuildCopySpans(db(), circDb, u, p);
    // This is the count after 15 July; a sum that reads it in place of the dated 11 is 5 too high.
    current("U01", "G1", "CP00000001", 16);
    current("U01", "G2", "CP00000005", 4);
    current("U01", "G2", "CP00000001", 7, "WKLY");  // another product's line
    current("U01", "G5", "CP00000001", 6);
    current("U01", "G4", "CP00000001", 5);
    current("U02", "G6", "CP00000001", 9);
    // G1, G2 and G3 together have 3 + 2 + 1 = 6 returned copies, 7.50 + 5 + 2.50 = 15 in return
    // amounts and 500 + 50 + 300 = 850 in opening balances.
    outstanding("U01", "G1", jul(1), jul(10), 3, "7.50", "100.25", "500", "100", "10", "20", "ZAV", "100.25", "520.25", "4");
    outstanding("U01", "G2", jul(1), jul(10), 2, "5", "40", "50", "0", "0", "0", "ZAV", "40", "85");
    outstanding("U01", "G3", jul(1), jul(10), 1, "2.50", "10", "300", "0", "0", "0", "ZAV", "10", "307.5");
    outstanding("U01", "G4", jul(1), jul(10), 9, "9", "99", "99");
    outstanding("U01", "G1", jul(1), jul(10), 50, "50", "1000", "1000", "0", "0", "0", "WKLY");
    outstanding("U02", "G6", jul(1), jul(10), 70, "70", "700", "700");
    // The same agent and product a month earlier: without a date filter G1 would show 3 + 4 = 7
    // returned copies.
    outstanding("U01", "G1", QDate(2024, 6, 1), QDate(2024, 6, 30), 4, "10", "90", "400");
    line("U01", "G1", jul(5), "JOUR", "50", "0");
    line("U01", "G2", jul(6), "TTS", "5", "0");
    line("U01", "G1", jul(7), "TFS", "0", "8");
    line("U01", "G3", jul(7), "SPLD", "0", "2");
    // U01's receipts within the period are this 100 and G3's 200, together 300; the 999 is dated
    // after it and the 77 is U02's.
    line("U01", "G1", jul(3), "RCPT", "0", "100");
    line("U01", "G3", jul(9), "RCPT", "0", "200");
    line("U01", "G1", jul(20), "RCPT", "0", "999");
    line("U02", "G6", jul(3), "RCPT", "0", "77");
  }
};

}  // namespace circ::test
