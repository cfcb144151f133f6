#pragma once
// Unit "U01" with products ZAV and BRV, agents A1 (serial S1) and A2 (S2), subscriber SUB01 of
// A1 (3 recorded copies) and SUB09 of A2, two reasons, and the amendment series of both products.
#include <QSqlQuery>

#include <functional>

#include "CopyChanges.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"
#include "support/DbTest.h"
#include "support/HeldRow.h"
#include "support/WidgetTest.h"
#include "copies/ui/WorkingCopiesScope.h"

namespace circ::test {

class AmendmentFixture : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_priority,"
              " product_active, product_isvisible) VALUES ('ZAV', 'Daily', 1, 1, 0, 0), ('BRV', 'Brivo', 1, 2, 0, 0)");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
              " ('U01', 'S1', 'Ravi Stores', 'Kottayam'), ('U01', 'S2', 'Mini Agency', 'Pala')");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
              " ('U01', 'S1', 'A1', 'ZAV'), ('U01', 'S1', 'A1', 'BRV'), ('U01', 'S2', 'A2', 'ZAV'),"
              " ('U01', 'S2', 'A2', 'BRV')");
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_agent_code,"
              " sub_agent_serialno, sub_current_copy) VALUES ('U01', 'SUB01', 'Thomas', 'Market Road', 'A1', 'S1', 3),"
              " ('U01', 'SUB09', 'Varghese', 'Hill Road', 'A2', 'S2', 1)");
    db().exec("INSERT INTO circ_amd_reason (unit_code, reason_id, reason_name) VALUES ('U01', 'R01', 'New Shop'),"
              " ('U01', 'R02', 'Closed Shop')");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM000001'),"
              " ('BRV_AMD_U01', 'BA000001')");
  }

  // A change posted as another workstation would.
  PostedChange post(const CopyLine& line, const QDate& d, int plus, int minus) {
    return postCopyChange(db(), copyChange(line, d, plus, minus), workingCopiesScope());
  }
  // previous, plus, minus, total of each row of a line, by code.
  QStringList lineRows(const QString& agent, const QString& copyType, const QString& sub) {
    return storedValues(db(),
                        "SELECT CONCAT_WS('|', amendment_code, amendment_date, amendment_previous_copies, amendment_plus,"
                        " amendment_minus, amendment_total, amendment_reason) FROM amendment WHERE amendment_agent_code = ?"
                        " AND amendment_copy_type = ? AND amendment_sub_code = ? ORDER BY amendment_code",
                        {agent, copyType, sub});
  }
  int running(const CopyLine& l) { return runningCopies(db(), workingCopiesScope(), l); }
  // Every amendment row and number series, to compare before and after a refused save.
  QStringList rowsAndSeries() {
    return storedValues(db(), "SELECT CONCAT_WS('|', amendment_code, amendment_copy_type, amendment_sub_code,"
                              " amendment_total) FROM amendment ORDER BY amendment_code") +
           storedValues(db(), "SELECT CONCAT_WS('|', no_id, no_value) FROM numbersetup ORDER BY no_id");
  }
  // Runs `work`, which must fail waiting for `line` (of ZAV) while another workstation holds it,
  // and tells whether the amendment series stayed free for that workstation meanwhile.
  bool seriesFreeWhileLineHeld(const CopyLine& line, const std::function<void()>& work) {
    Db other("line_holder_" + suffix);
    connectTo(other, circDb);
    Transaction held(other);
    lockLine(other, line);
    db().exec("SET SESSION innodb_lock_wait_timeout = 1");
    bool failed = false, free = false;
    {
      Transaction t(db());  // keeps what `work` locked after it fails
      try {
        work();
      } catch (const DbError&) {
        failed = true;
      }
      free = other.scalar("SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_AMD_U01' FOR UPDATE SKIP LOCKED")
                 .isValid();
    }
    db().exec("SET SESSION innodb_lock_wait_timeout = 20");
    EXPECT_TRUE(failed) << "the work did not wait for the held line";
    return failed && free;
  }
  // Runs `save` while another workstation holds `line` (of ZAV) until the save has waited for it
  // in vain and been started again; returns how many saves were run again meanwhile. A save that
  // fails instead is a test failure, its error told.
  long runsAgainPastHeldLine(const CopyLine& line, const std::function<void()>& save) {
    return runsAgainPastHeld(db(), circDb, "line_holder_" + suffix, [&](Db& other) { lockLine(other, line); }, save);
  }
  // A stored amendment row of unit U01 and product ZAV, as loaded history (no posting).
  void storeRow(const QString& code, const QString& agent, const QString& serial, const QString& sub,
                const QString& type, const QDate& d, int previous, int plus, int minus, int useFlag, int autoFlag,
                const QString& reason) {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_date,"
              " amendment_previous_copies, amendment_plus, amendment_minus, amendment_total, amendment_use_flag,"
              " amendment_auto_flag, amendment_reason) VALUES ('U01', ?, 'ZAV', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {code, agent, serial, sub, type, d, previous, plus, minus, previous + plus - minus, useFlag, autoFlag,
               reason});
  }

 private:
  static void lockLine(Db& other, const CopyLine& line) {
    other.query("SELECT agent_current_copy FROM circ_ag_copy WHERE unit_code = 'U01' AND agent_product_code = 'ZAV'"
                " AND agent_code = ? AND agent_copy_type = ? AND agent_sub_code = ? AND agent_scheme_code = ? FOR UPDATE",
                {line.agentCode, line.copyType, line.subCode, line.schemeCode});
  }
};

}  // namespace circ::test
