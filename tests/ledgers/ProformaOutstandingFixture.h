/*
 * Prepares the master data of a weekly proforma cycle and offers writers for outstanding rows and
 * receipts, plus a request that matches the first stored week. Setting up goes from products and
 * promoters to areas and then agents, whose details refer to the codes of the others. Rows are
 * stored with the figures given: nothing here derives a closing balance or checks one, so a test
 * that adds a row has to choose figures that suit it.
 */
#pragma once
// Proforma outstanding of unit U01 for the weekly WKLY and QL: two promoters (P2 first by
// priority; P1's code is used in unit U02 too), two areas in two area groups, agents on both
// products (one disabled, one with the use flag), and rows written as the proforma run writes them.
#include <QDate>

#include "common/core/Db.h"
#include "ledgers/core/ProformaOutstandingRows.h"
#include "support/DbTest.h"

namespace circ::test {

class ProformaOutstandingTest : public DbTest {
 protected:
  static QDate d(int y, int m, int day) { return QDate(y, m, day); }
  void SetUp() override {
    DbTest::SetUp();
    // Set after the base set-up, so that the weekly is the working product when the test body
    // starts.
    ctx().ProductCode = "WKLY";
    // QL has priority 1 and WKLY 2, the reverse of the order they are inserted in, so sorting by
    // priority shows. ZAV is no proforma product.
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_proforma,"
              " product_priority) VALUES ('WKLY', 'Weekly', 0, 1, 2), ('QL', 'Quarterly', 0, 1, 1),"
              " ('ZAV', 'Daily', 1, 0, 0)");
    // The U02 row gives P1 a second name: a join on the promoter code without the unit would bring
    // in "Elsewhere" or double the rows.
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_priority) VALUES"
              " ('U01', 'P1', 'Anil', 2), ('U01', 'P2', 'Babu', 1), ('U02', 'P1', 'Elsewhere', 1)");
    db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('AG1', 'Group One'), ('AG2', 'Group Two')");
    // Both areas are stored once per product, so a join to them needs the product as well as the
    // area code.
    for (const char* p : {"WKLY", "QL"})
      db().exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
                " VALUES ('AR1', 'North', 'U01', ?, 'AG1'), ('AR2', 'South', 'U01', ?, 'AG2')",
                {p, p});
    agent("A1", "Anu", "P1", "AR1");
    agent("A2", "Biju", "P2", "AR1");
    agent("A3", "Cini", "P1", "AR2");
    agent("A4", "Dasan", "P2", "AR2", "agent_disabled = 1");
    agent("A5", "Eapen", "P1", "AR1", "agent_use_flag = 1");
  }
  void agent(const QString& code, const QString& name, const QString& promoter, const QString& area,
             const QString& extra = {}) {
    // The serial differs from the code (A1 has SA1), so mixing up the two keys finds no agent.
    const QString serial = "S" + code;
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_stall)"
              " VALUES ('U01', ?, ?, 'Pala', 1)",
              {serial, name});
    for (const char* p : {"WKLY", "QL"})
      db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
                " agent_promoter_code, agent_area_code, agent_show_target) VALUES ('U01', ?, ?, ?, ?, ?, 1)",
                {serial, code, p, promoter, area});
    // The update goes by agent code, so it marks the agent's rows of both products.
    if (!extra.isEmpty()) db().exec("UPDATE circ_agdetails SET " + extra + " WHERE agent_code = ?", {code});
  }
  // Filled by position in fillWeeks, so the order of the fields is part of its use; the copies
  // come last.
  struct Os {
    QString product, agent;
    QDate from;
    QString opening = "0", prevBill = "0", prevShort = "0", sale = "0", returned = "0", receipt = "0",
            shortAmt = "0", collectable = "0", closing = "0";
    int prevCopies = 0, saleCopies = 0, returnCopies = 0;
  };
  // A week's row from `from`.
  void os(const Os& o) {
    // The end date is derived as six days after the start: a row from 1 January ends on 7 January,
    // the last day that week() asks for.
    db().exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_from_date,"
              " os_to_date, os_op_bal, os_prev_bill, os_prev_short_amt, os_sale_amt, os_ret_amt, os_receipt,"
              " os_short_amt, os_collectable, os_closing_bal, os_prev_sale_copies, os_sale_copy, os_ret_copy)"
              " VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {o.product, o.agent, o.from, o.from.addDays(6), o.opening, o.prevBill, o.prevShort, o.sale, o.returned,
               o.receipt, o.shortAmt, o.collectable, o.closing, o.prevCopies, o.saleCopies, o.returnCopies});
  }
  // Writes a receipt of its own; the os_receipt figure of an outstanding row is not touched by it.
  void receipt(const QString& no, const QString& agent, const QString& product, const QDate& date,
               const QString& total, int cancelled = 0) {
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_total,"
              " rec_cancel_flag) VALUES ('U01', ?, ?, ?, ?, ?, ?)",
              {product, date, no, agent, total, cancelled});
  }
  // The week of 1 January 2013 for every agent, A1 on both products, and the week after for A1.
  void fillWeeks() {
    const QDate w1 = d(2013, 1, 1), w2 = d(2013, 1, 8);
    // Here opening 100 plus sale 600, less returns 120 and receipt 50, gives the closing 530.
    os({"WKLY", "A1", w1, "100", "500", "10", "600", "120", "50", "20", "440", "530", 3, 40, 6});
    // The second product of A1 makes the sums visible: both rows together open at 110, close at
    // 590 and sell 44 copies.
    os({"QL", "A1", w1, "10", "50", "0", "60", "0", "5", "1", "55", "60", 1, 4, 0});
    os({"WKLY", "A2", w1, "200", "300", "0", "300", "30", "0", "0", "270", "470", 2, 20, 2});
    // A3 pays its whole sale of 100, so it closes at zero while its other figures are not zero.
    os({"WKLY", "A3", w1, "0", "100", "0", "100", "0", "100", "0", "100", "0", 1, 10, 0});
    os({"WKLY", "A4", w1, "7", "7", "0", "7", "0", "0", "0", "7", "14", 1, 1, 0});
    os({"WKLY", "A5", w1, "9", "9", "0", "9", "0", "0", "0", "9", "18", 1, 1, 0});
    // The next week opens with the 530 and the 40 sold copies that the first one ended with. It
    // lies outside week(), so its figures must not reach that request's rows.
    os({"WKLY", "A1", w2, "530", "600", "0", "700", "0", "0", "0", "700", "1230", 40, 45, 0});
  }
  ProformaOutstandingRequest week(ProformaRows rows = ProformaRows::PerAgent) {
    ProformaOutstandingRequest r;
    // The cast assigns the inherited scope in one go from a braced list; the fields that the
    // proforma request adds are then set one at a time.
    static_cast<OutstandingScope&>(r) = {circDb, "U01", "WKLY", {"WKLY", "QL"}, d(2013, 1, 1), d(2013, 1, 7)};
    r.rows = rows;
    r.active = true;
    return r;
  }
  // Keeps the order and any repeated code, so one comparison checks sorting and the number of rows
  // together.
  QStringList agents(const std::vector<ProformaOutstandingRow>& rows) {
    QStringList out;
    for (const auto& r : rows) out << r.agent;
    return out;
  }
};

}  // namespace circ::test
