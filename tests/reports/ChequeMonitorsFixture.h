/*
 * Builds a small circulation database before each test, then lets the test add the rows its case
 * needs. The base rows are three products, the Sunday rate and product, and unit U01. The helpers
 * insert straight into the tables and never look each other up, so the test must pass matching
 * unit, agent, serial and promoter codes for rows to join. Columns an insert does not name are
 * left to the table's defaults. Apart from the database, the helpers share just the counters that
 * number journals, receipts and cheques.
 */
#pragma once
// Rows for the cheque bounce monitors' fixtures: agents of both agent layouts, dishonour journals,
// receipts, post-dated cheques, outstanding of both kinds, bill lines and holidays, each written
// by one helper so a test states only its figures.
#include <gtest/gtest.h>

#include "app/core/StartingData.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "support/DbTest.h"

namespace circ::test {

// Most helpers default to unit U01 and product ZAV, the pair that SetUp prepares. Those without a
// unit parameter write U01 as a literal, so they cannot give another unit its rows.
class ChequeMonitorsTest : public DbTest {
 protected:
  // This overrides the base hook, so the base version has to be called explicitly, before the
  // first use of db() here. A fixture derived from this one must likewise call this SetUp before
  // adding its own rows.
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");  // the prints are read back, not printed
    // The 4.5 for ZAV is repeated as a literal in billedCopies, as is the Sunday rate of 6 stored
    // below, so a change to either must be made in both places. WKLY alone has bill cycle 0.
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
              " product_priority) VALUES ('ZAV', 'Daily', 1, 4.5, 0, 1), ('BRV', 'Brivo', 1, 3, 0, 2),"
              " ('WKLY', 'Weekly', 0, 4, 0, 3)");
    // The daily's Sunday rate and its Sunday product, as set-up writes them.
    db().exec("INSERT INTO settings (set_key, set_val) VALUES (?, '6')", {kSundayRateKey});
    writeSundayProduct(db(), circDb);
    // Access is left at its default, so user 1 can reach U01 from the start; a test calls unit()
    // itself just for further units.
    unit("U01", "Test Unit", 1);
  }

  void unit(const QString& code, const QString& name, int priority, bool access = true, int appCirc = 0) {
    db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") +
                  " (unit_code, unit_name, unit_priority, unit_app_circ) VALUES (?, ?, ?, ?)",
              {code, name, priority, appCirc});
    // With access false the unit exists in unitmaster but user 1 has no unitaccess row for it,
    // which gives a test a unit outside that user's reach.
    if (access)
      db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, ?)", {code});
  }
  void promoter(const QString& code, const QString& name, const QString& inspector, const QString& unit = "U01",
                const QString& product = "ZAV") {
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_ins_code,"
              " promoter_product_code) VALUES (?, ?, ?, ?, ?)",
              {unit, code, name, inspector, product});
  }
  void inspector(const QString& code, const QString& name, const QString& unit = "U01", const QString& product = "ZAV") {
    db().exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name, ins_product_code) VALUES (?, ?, ?, ?)",
              {unit, code, name, product});
  }
  // An agent of the current layout: a product line and, when `name` is given, a master row.
  void agent(const QString& code, const QString& serial, const QString& promoterCode, const QString& name,
             const QString& unit = "U01", const QString& product = "ZAV") {
    // An agent with two products takes two calls with the same serial, each adding one product
    // line.
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code) VALUES (?, ?, ?, ?, ?)",
              {unit, serial, code, product, promoterCode});
    // An empty name leaves a product line with no master row, for the case of an agent whose name
    // cannot be found. IGNORE lets a repeated serial pass where a key rejects the duplicate, and
    // the name stored first then stays.
    if (!name.isEmpty())
      db().exec("INSERT IGNORE INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location)"
                " VALUES (?, ?, ?, 'Town')",
                {unit, serial, name});
  }
  // An agent of the older layout the dishonour cheque monitor report reads.
  void olderAgent(const QString& serial, const QString& name, const QString& promoterCode,
                  const QString& inspectorCode = "", const QString& route = "", const QString& scheme = "CMB00004") {
    db().exec("INSERT INTO circ_agentdetails (unit_code, agent_serialno, agent_scheme_code, agent_promoter_code,"
              " agent_inspector_code, agent_route) VALUES ('U01', ?, ?, ?, ?, ?)",
              {serial, scheme, promoterCode, inspectorCode, route});
    db().exec("INSERT IGNORE INTO circ_agentmaster (unit_code, agent_serialno, agent_name) VALUES ('U01', ?, ?)",
              {serial, name});
  }
  // The amount goes in as a debit with zero credit. Passing another journal code gives a journal
  // that is not a dishonour but is otherwise alike.
  void dishonour(const QString& agentCode, const QString& serial, const QString& date, const QString& amount,
                 int cancelled = 0, const QString& unit = "U01", const QString& journal = "JE00011") {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_agent_serialno, je_journal_code, je_debit_amt, je_credit_amt, je_cancel_flag)"
              " VALUES (?, ?, 'ZAV', ?, ?, ?, ?, ?, 0, ?)",
              {unit, QString("J%1").arg(++journals_), date, agentCode, serial, journal, amount, cancelled});
  }
  void receipt(const QString& agentCode, const QString& serial, const QString& date, int payType, const QString& amount,
               int cancelled = 0, const QString& unit = "U01", const QString& product = "ZAV") {
    // The counter is raised before use, so the first receipt is R1 and the next R2, whatever their
    // unit or product.
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_no, rec_agent_code, rec_agent_serialno,"
              " rec_date, rec_pay_type, rec_total, rec_cancel_flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, product, QString("R%1").arg(++receipts_), agentCode, serial, date, payType, amount, cancelled});
  }
  // The two flags are both int and transferred comes first, whereas in receipt() the argument
  // after the amount is cancelled. Swapping them compiles without complaint.
  void pdc(const QString& agentCode, const QString& serial, const QString& date, int payType, const QString& amount,
           int transferred = 0, int cancelled = 0, const QString& product = "ZAV") {
    db().exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_no, pdc_agent_code, pdc_agent_serialno, pdc_date,"
              " pdc_pay_type, pdc_total, pdc_transfer_flag, pdc_cancel_flag) VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {product, QString("C%1").arg(++cheques_), agentCode, serial, date, payType, amount, transferred, cancelled});
  }
  // Named figures with zero defaults, so a test sets just those that matter to it. The agent and
  // the two dates have no useful default and must be given.
  struct Os {
    QString agent, from, to;
    QString total = "0", bill = "0", othCredit = "0", sec = "0";
    int copy = 0;
    QString product = "ZAV", unit = "U01";
  };
  void outstanding(const Os& o) {
    db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
              " os_total_os, os_curr_bill, os_oth_credit, os_sec_bal, os_lastday_copy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {o.unit, o.product, o.agent, o.from, o.to, o.total, o.bill, o.othCredit, o.sec, o.copy});
  }
  // A month of the older outstanding.
  void monthOutstanding(const QString& agent, const QString& from, const QString& to, const QString& ledger,
                        const QString& sec, const QString& bill, int copy) {
    db().exec("INSERT INTO circ_dlyoutstanding (unit_code, os_agent_code, os_from_date, os_to_date, os_ledger_bal,"
              " os_sec_bal, os_bill_amt, os_copy) VALUES ('U01', ?, ?, ?, ?, ?, ?, ?)",
              {agent, from, to, ledger, sec, bill, copy});
  }
  // `copies` billed on each day from `from` for `days` days (the daily product's sale lines, as the
  // run bills an agent without commission: at the daily's rate, a Sunday's under the Sunday
  // product at the Sunday rate).
  void billedCopies(const QString& agent, const QDate& from, int days, int copies, int useFlag = 0,
                    const QString& kind = "BILL") {
    // Zero or negative days writes nothing. Otherwise there is one row a day, the first on `from`
    // itself, so 3 days from the 5th covers the 5th to the 7th.
    for (int i = 0; i < days; ++i) {
      const QDate day = from.addDays(i);
      const bool sunday = day.dayOfWeek() == Qt::Sunday;
      // The rate is bound twice, once as the rate and once to multiply the copies into the debit.
      // For 10 copies over 2 days from Saturday 5 May 2012, the Saturday row has ZAV at 4.5 and a
      // debit of 45, the Sunday row SUN at 6 and 60. Both keep product_code ZAV; bill_pdt_code
      // alone tells them apart.
      const QString rate = sunday ? "6" : "4.5";
      db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
                " bill_copies, bill_use_flag, bill_pdt_code, bill_ratepercopy, bill_debit_amount)"
                " VALUES ('U01', 'ZAV', ?, ?, ?, ?, ?, ?, ?, ? * ?)",
                {day, agent, kind, copies, useFlag, sunday ? "SUN" : "ZAV", rate, copies, rate});
    }
  }
  void holiday(const QString& date, int affRec, const QString& unit = "U01", const QString& product = "ZAV") {
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES (?, ?, ?, ?)",
              {unit, product, date, affRec});
  }

 private:
  // GoogleTest creates a new fixture object for each test, so the numbering restarts at 1 every
  // time.
  int journals_ = 0, receipts_ = 0, cheques_ = 0;
};

}  // namespace circ::test
