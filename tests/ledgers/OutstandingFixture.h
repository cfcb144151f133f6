/*
 * Seeds products and five agents when a test starts, and lets the test add outstanding rows one by
 * one or as a ready month. The request helper then names the same unit, products and dates, so a
 * reader finds what was stored. The agents' details are stored under ZAV alone, which is why
 * requests carry ZAV as their own product even when other products are ticked.
 */
#pragma once
// Stored outstanding rows for the outstanding reports: products of one bill cycle, agents of
// unit U01 (one disabled, one with the use flag), and rows written as bill generation writes them.
#include <QDate>

#include "common/core/Config.h"
#include "ledgers/LedgerFixture.h"
#include "ledgers/core/AgentOutstanding.h"
#include "support/DbTest.h"

namespace circ::test {

inline QDate d(int y, int mo, int day) { return QDate(y, mo, day); }

class OutstandingDbTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    // BRV has bill cycle 0 where the other two have 1, so a test that wants it among the products
    // has to name it.
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active)"
              " VALUES ('ZAV', 'Daily', 1, 4.5, 0), ('WKLY', 'Weekly', 1, 4, 0), ('BRV', 'Evening', 0, 3, 0)");
    agent("A1", "S1", "One");
    agent("A2", "S2", "Zero");
    agent("A3", "S3", "Three");
    agent("A4", "S4", "Disabled", "agent_disabled = 1");
    agent("A5", "S5", "Hidden", "agent_use_flag = 1");
  }
  // An agent is two rows joined by the serial: agent_slno in the master and agent_serialno in the
  // details. `extra` is an SQL assignment pasted into the update, such as "agent_disabled = 1".
  void agent(const QString& code, const QString& serial, const QString& name, const QString& extra = {}) {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', ?, ?, 'Pala')",
              {serial, name});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
              " agent_sec_contr, agent_bill) VALUES ('U01', ?, ?, 'ZAV', 1.2, 0.2, 1)",
              {serial, code});
    if (!extra.isEmpty()) db().exec("UPDATE circ_agdetails SET " + extra + " WHERE agent_code = ?", {code});
  }
  // The tests fill this by position, so the order of the fields matters: a new one belongs at the
  // end. Amounts are decimal texts, which keeps 300.50 free of binary rounding.
  struct Os {
    QString product, agent;
    QDate from, to;
    QString opening = "0", bill = "0", receipt = "0", otherCredit = "0", shortAmt = "0", security = "0",
            ledger = "0";
    int copies = 0;
    QString unit = "U01";
    // The unit summaries' figures.
    QString prevBill = "0", returnAmount = "0", saleAmount = "0", debit = "0", credit = "0", unbilledDebit = "0",
            unbilledCredit = "0", securityContribution = "0";
    int returnCopies = 0, saleCopies = 0;
  };
  // Columns and bound values follow one order, which is not the struct's: the unit is bound first
  // but stands after the copies in the struct.
  void os(const Os& o) {
    db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
              " os_op_bal, os_curr_bill, os_receipt, os_oth_credit, os_short_amt, os_sec_bal, os_total_os,"
              " os_lastday_copy, os_prev_bill, os_ret_amt, os_sale_amt, os_debit, os_credit, os_ub_debit, os_ub_credit,"
              " os_sec_contr, os_ret_copy, os_sale_copy)"
              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {o.unit, o.product, o.agent, o.from, o.to, o.opening, o.bill, o.receipt, o.otherCredit, o.shortAmt,
               o.security, o.ledger, o.copies, o.prevBill, o.returnAmount, o.saleAmount, o.debit, o.credit,
               o.unbilledDebit, o.unbilledCredit, o.securityContribution, o.returnCopies, o.saleCopies});
  }
  // May's outstanding: A1 on two products, A2 all zero, A3 and the disabled A4 on one, the
  // hidden A5, and a row of another unit.
  void fillMay() {
    const QDate f = d(2012, 5, 1), t = d(2012, 5, 31);
    os({"ZAV", "A1", f, t, "0", "300.50", "0", "0", "25", "1000", "450.25", 40});
    // The short amount of -5 must not lower A1's 25 from the other product, because just positive
    // ones are summed.
    os({"WKLY", "A1", f, t, "0", "40", "0", "0", "-5", "200", "60", 8});
    os({"ZAV", "A2", f, t});
    os({"ZAV", "A3", f, t, "0", "10", "0", "0", "0", "0", "12", 0});
    os({"ZAV", "A4", f, t, "0", "7", "0", "0", "3", "0", "7", 2});
    os({"ZAV", "A5", f, t, "0", "9", "0", "0", "0", "0", "9", 1});
    // April's row has to stay out of a request for May.
    os({"ZAV", "A1", d(2012, 4, 1), d(2012, 4, 30), "0", "99", "0", "0", "0", "0", "99", 9});
    // The same agent code in another unit: a reading that forgot the unit would add 500 to A1's
    // bill.
    db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
              " os_curr_bill) VALUES ('U02', 'ZAV', 'A1', '2012-05-01', '2012-05-31', 500)");
  }
  OutstandingRequest may(QStringList products = {"ZAV", "WKLY"}) {
    return OutstandingRequest{{circDb, "U01", "ZAV", products, d(2012, 5, 1), d(2012, 5, 31)}};
  }
};


}  // namespace circ::test
