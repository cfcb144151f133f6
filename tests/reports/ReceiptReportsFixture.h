#pragma once
// Receipts of May 2012 for the receipt reports, small enough to total by hand.
//
// Units the user may work in: U01 "Unit One", U02 "Unit Two" (U03 is not one of them).
// Products of the monthly cycle: ZAV "Daily" (priority 1), WKLY "Weekly" (2); BRV "Evening" (3) is
// of the weekly cycle. Unit U01: A1 (S1, promoter P1 "Pramod", area AR1 of group M1 "North", rows
// for ZAV and WKLY), A2 (S2, P2 "Anil", AR2 of M2 "South", a stall, a sponsor agent, member of
// group G1), A3 (S3, promoter PX that the unit does not list, AR1); P3 "Idle" has no agent.
// Unit U02: B1 (T1, Q1 "Jose", AR1 of M1).
//
// Lines (U01 unless said), 1-6 May: R1 ZAV 2nd cash 100 (with a bank and a cheque number),
// R2 ZAV 3rd cheque 250.50, R3 ZAV 3rd DD 40, R4 ZAV 4th card 10, R5 WKLY 4th cash 20,
// R6 ZAV 5th security cash 500, R7 ZAV 5th cancelled 999, R8 ZAV 6th flagged cash 70 (A2),
// R9 ZAV 6th cash 15 (A3), R10 ZAV 30 April cash 5, R11 BRV 3rd cash 30; U02 R12 ZAV 3rd cheque
// 60; U03 R13 ZAV 3rd cash 77.
#include <QDate>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/ReportSheet.h"
#include "support/DbTest.h"
#include "support/SheetRows.h"

namespace circ::test {

class ReceiptReportsTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
              " product_priority) VALUES ('ZAV', 'Daily', 1, 4.5, 0, 1), ('WKLY', 'Weekly', 1, 4, 0, 2),"
              " ('BRV', 'Evening', 0, 3, 0, 3)");
    for (const auto& [code, name, priority, access] :
         std::vector<std::tuple<QString, QString, int, bool>>{
             {"U01", "Unit One", 1, true}, {"U02", "Unit Two", 2, true}, {"U03", "Unit Three", 3, false}}) {
      db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") +
                    " (unit_code, unit_name, unit_priority) VALUES (?, ?, ?)",
                {code, name, priority});
      if (access)
        db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, ?)", {code});
    }
    db().exec("INSERT INTO " + qualified(masterDb, "bankmaster") + " (bank_code, bank_name) VALUES ('B01', 'State Bank')");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_stall,"
              " agent_sale_type) VALUES ('U01', 'S1', 'Ravi', 'Pala', 0, 0), ('U01', 'S2', 'Mini', 'Kottayam', 1, 2),"
              " ('U01', 'S3', 'Babu', 'Vaikom', 0, 0), ('U02', 'T1', 'Sunil', 'Thodupuzha', 0, 0),"
              " ('U03', 'T1', 'Other', 'Far', 0, 0)");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code, agent_area_code) VALUES ('U01', 'S1', 'A1', 'ZAV', 'P1', 'AR1'),"
              " ('U01', 'S1', 'A1', 'WKLY', 'P1', 'AR1'), ('U01', 'S2', 'A2', 'ZAV', 'P2', 'AR2'),"
              " ('U01', 'S3', 'A3', 'ZAV', 'PX', 'AR1'), ('U02', 'T1', 'B1', 'ZAV', 'Q1', 'AR1'),"
              " ('U03', 'T1', 'B1', 'ZAV', 'Q1', 'AR1')");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
              " ('U01', 'P1', 'Pramod', 'ZAV'), ('U01', 'P2', 'Anil', 'ZAV'), ('U01', 'P3', 'Idle', 'ZAV'),"
              " ('U01', 'P9', 'Evening Man', 'BRV'), ('U02', 'Q1', 'Jose', 'ZAV'), ('U03', 'Q1', 'Far', 'ZAV')");
    db().exec("INSERT INTO circ_area (area_code, area_master_unit, area_product_code, area_master_area) VALUES"
              " ('AR1', 'U01', 'ZAV', 'M1'), ('AR1', 'U01', 'WKLY', 'M1'), ('AR2', 'U01', 'ZAV', 'M2'),"
              " ('AR1', 'U02', 'ZAV', 'M1')");
    db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('M1', 'North'), ('M2', 'South')");
    db().exec("INSERT INTO agentgroup (unit_code, ag_product_code, ag_group_code, ag_group_name) VALUES"
              " ('U01', 'ZAV', 'G1', 'Group One')");
    db().exec("INSERT INTO agentgroupdetails (unit_code, agdet_group_code, agdet_pdt_code, agdet_agent_code) VALUES"
              " ('U01', 'G1', 'ZAV', 'A2')");
    struct R {
      const char *unit, *product, *date, *no, *agent, *serial;
      int pay, security;
      const char* total;
      int cancel, use;
      const char *bank, *chq, *chqDate, *remarks;
    } rows[] = {
        {"U01", "ZAV", "2012-05-02", "R1", "A1", "S1", 0, 0, "100.00", 0, 0, "B01", "111", "2012-05-01", "May cash"},
        {"U01", "ZAV", "2012-05-03", "R2", "A1", "S1", 1, 0, "250.50", 0, 0, "B01", "222222", "2012-05-01", "Cheque"},
        {"U01", "ZAV", "2012-05-03", "R3", "A2", "S2", 2, 0, "40.00", 0, 0, "B01", "333", "2012-05-02", ""},
        {"U01", "ZAV", "2012-05-04", "R4", "A2", "S2", 3, 0, "10.00", 0, 0, "", "", nullptr, "Card"},
        {"U01", "WKLY", "2012-05-04", "R5", "A1", "S1", 0, 0, "20.00", 0, 0, "", "", nullptr, ""},
        {"U01", "ZAV", "2012-05-05", "R6", "A1", "S1", 0, 1, "500.00", 0, 0, "", "", nullptr, "Deposit"},
        {"U01", "ZAV", "2012-05-05", "R7", "A1", "S1", 0, 0, "999.00", 1, 0, "", "", nullptr, ""},
        {"U01", "ZAV", "2012-05-06", "R8", "A2", "S2", 0, 0, "70.00", 0, 1, "", "", nullptr, ""},
        {"U01", "ZAV", "2012-05-06", "R9", "A3", "S3", 0, 0, "15.00", 0, 0, "", "", nullptr, ""},
        {"U01", "ZAV", "2012-04-30", "R10", "A1", "S1", 0, 0, "5.00", 0, 0, "", "", nullptr, ""},
        {"U01", "BRV", "2012-05-03", "R11", "A1", "S1", 0, 0, "30.00", 0, 0, "", "", nullptr, ""},
        {"U02", "ZAV", "2012-05-03", "R12", "B1", "T1", 1, 0, "60.00", 0, 0, "", "", nullptr, ""},
        {"U03", "ZAV", "2012-05-03", "R13", "B1", "T1", 0, 0, "77.00", 0, 0, "", "", nullptr, ""},
    };
    for (const R& x : rows)
      db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_master_no,"
                " rec_agent_code, rec_agent_serialno, rec_pay_type, rec_sales_security, rec_total, rec_cancel_flag,"
                " rec_use_flag, rec_bank_code, rec_chq_no, rec_chq_date, rec_remarks)"
                " VALUES (?, ?, ?, ?, CONCAT('M', ?), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {x.unit, x.product, x.date, x.no, x.no, x.agent, x.serial, x.pay, x.security, x.total, x.cancel,
                 x.use, x.bank, x.chq, x.chqDate ? QVariant(QString(x.chqDate)) : QVariant(QMetaType(QMetaType::QDate)),
                 x.remarks});
  }

  const QDate kFrom{2012, 5, 1};
  const QDate kTo{2012, 5, 6};
};

}  // namespace circ::test
