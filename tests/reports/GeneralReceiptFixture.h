#pragma once
// The general receipt reports on a fixture small enough to total by hand.
//
// Circulation year (unit U01, product ZAV), schemes S1 "Alpha", S2 "Beta", CMB00005 "Free":
//   C1 2 May S1 cash 100 (a bank on a cash row)   C2 2 May S2 cheque 250.50, subscriber SUB1
//   C3 3 May S1 DD 40                               C4 3 May S1 pay type 3, 10
//   C5 4 May S1 cancelled 999                        C6 4 May CMB00005 cash 7 (the ZAV free copies)
//   C7 4 May S2 cash 5, scheme master code G1       C8 unit U02 S1 cash 60; C9 10 May S1 cash 33
// Accounts years (previous P, current A; heads H1 a scheme head, CIRCHEAD of the circulation
// module without a scheme number, PLAIN neither):
//   GR1 30 Mar H1 cash 100 SUB1 enrolment 41, in P and A alike   GR6 31 Mar (P) H1 cash 30, enrolment 99
//   GR2 5 Apr H1 cheque 200.25 dishonoured   GR3 6 Apr CIRCHEAD DD 50   GR4 PLAIN 999   GR5 cancelled 500
// Post-dated (closed year P, current A):
//   PD1 2 Apr H1 cash 70 in both   PD2 3 Apr H1 cheque 30 of company WX   PD3 CIRCHEAD cash 5
//   PD4 4 Apr (P) H1 DD 12.50, SUB1 enrolment 41
// Enrolment 41: subscriber SUB1 of agent S1 (promoter P1 "Pramod"), department 2, live.
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "reports/core/GeneralReceiptReport.h"
#include "support/DbTest.h"

namespace circ::test {

class GeneralReceiptReportTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    prevDb = extraSchema("accounts");
    ctx().AccPrevDb = prevDb;
    Config::setValue("ClosedAccountsSchemas", QStringList{prevDb});
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active,"
              " product_priority) VALUES ('ZAV', 'Daily', 1, 0, 1)");
    db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES"
              " ('U01', 'Test Unit', 1), ('U09', 'Far Unit', 9)");
    db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01')");
    db().exec("INSERT INTO " + qualified(masterDb, "bankmaster") + " (bank_code, bank_name) VALUES ('B01', 'State Bank')");
    db().exec("INSERT INTO circ_scheme (scheme_code, scheme_name) VALUES ('S1', 'Alpha'), ('S2', 'Beta'),"
              " ('CMB00005', 'Free')");
    db().exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_scheme_code, grec_sch_code,"
              " grec_sub_code, grec_party_name, grec_pay_type, grec_amount, grec_bank_code, grec_chqddno,"
              " grec_chqdddate, grec_cancel_flag, grec_remarks) VALUES"
              " ('U01', 'C1', '2012-05-02', 'S1', '', '', 'Party One', 0, 100, 'B01', '9', '2012-05-01', 0, 'First'),"
              " ('U01', 'C2', '2012-05-02', 'S2', '', 'SUB1', 'Party Two', 1, 250.50, 'B01', 'Q1', '2012-05-01', 0, ''),"
              " ('U01', 'C3', '2012-05-03', 'S1', '', '', 'Party Three', 2, 40, 'B77', 'D3', NULL, 0, ''),"
              " ('U01', 'C4', '2012-05-03', 'S1', '', '', 'Party Four', 3, 10, '', '', NULL, 0, ''),"
              " ('U01', 'C5', '2012-05-04', 'S1', '', '', 'Cancelled', 0, 999, '', '', NULL, 1, ''),"
              " ('U01', 'C6', '2012-05-04', 'CMB00005', '', '', 'Free Copy', 0, 7, '', '', NULL, 0, ''),"
              " ('U01', 'C7', '2012-05-04', 'S2', 'G1', '', 'Party Seven', 0, 5, '', '', NULL, 0, ''),"
              " ('U02', 'C8', '2012-05-02', 'S1', '', '', 'Other Unit', 0, 60, '', '', NULL, 0, ''),"
              " ('U01', 'C9', '2012-05-10', 'S1', '', '', 'Later', 0, 33, '', '', NULL, 0, '')");
    for (const QString& s : {prevDb, accDb})
      db().exec("INSERT INTO " + s + ".acc_accountheads (ac_comp_code, ac_code, ac_name, ac_sub_no, ac_mod_code)"
                " VALUES ('ZQ', 'H1', 'Scheme Head One', 'G1', ''), ('ZQ', 'CIRCHEAD', 'Circ Head', '', 'CIRC'),"
                " ('ZQ', 'PLAIN', 'Plain Head', '', '')");
    const QString cols =
        " (unit_code, comp_code, grec_no, grec_date, grec_acc_code, grec_scheme_code, grec_sub_code,"
        " grec_schemedet_code, grec_party_name, grec_pay_type, grec_amount, grec_bank_code, grec_chqddno,"
        " grec_cancel_flag";
    for (const QString& s : {prevDb, accDb})
      db().exec("INSERT INTO " + s + ".acc_genreceipt" + cols +
                ", grec_dis_flag) VALUES ('U01', 'ZQ', 'GR1', '2012-03-30', 'H1', 'SC1', 'SUB1', '41', 'Subscriber',"
                " 0, 100, '', '', 0, 0)");
    db().exec("INSERT INTO " + prevDb + ".acc_genreceipt" + cols +
              ", grec_dis_flag) VALUES ('U01', 'ZQ', 'GR6', '2012-03-31', 'H1', 'SC1', 'SUB9', '99', 'Lost', 0, 30,"
              " '', '', 0, 0)");
    db().exec("INSERT INTO " + accDb + ".acc_genreceipt" + cols +
              ", grec_dis_flag) VALUES"
              " ('U01', 'ZQ', 'GR2', '2012-04-05', 'H1', 'SC1', '', '', 'Bounced', 1, 200.25, 'B01', '777', 0, 1),"
              " ('U01', 'ZQ', 'GR3', '2012-04-06', 'CIRCHEAD', 'SC2', '', '', 'Circ', 2, 50, '', '', 0, 0),"
              " ('U01', 'ZQ', 'GR4', '2012-04-06', 'PLAIN', 'SC3', '', '', 'Plain', 0, 999, '', '', 0, 0),"
              " ('U01', 'ZQ', 'GR5', '2012-04-07', 'H1', 'SC1', '', '', 'Cancelled', 0, 500, '', '', 1, 0)");
    for (const QString& s : {prevDb, accDb})
      db().exec("INSERT INTO " + s + ".acc_pd_genreceipt" + cols +
                ") VALUES ('U01', 'ZQ', 'PD1', '2012-04-02', 'H1', 'SC1', '', '', 'Post One', 0, 70, '', '', 0)");
    db().exec("INSERT INTO " + accDb + ".acc_pd_genreceipt" + cols +
              ") VALUES ('U01', 'WX', 'PD2', '2012-04-03', 'H1', 'SC1', '', '', 'Other Company', 1, 30, '', '', 0),"
              " ('U01', 'ZQ', 'PD3', '2012-04-03', 'CIRCHEAD', 'SC2', '', '', 'Circ', 0, 5, '', '', 0)");
    db().exec("INSERT INTO " + prevDb + ".acc_pd_genreceipt" + cols +
              ") VALUES ('U01', 'ZQ', 'PD4', '2012-04-04', 'H1', 'SC1', 'SUB1', '41', 'Post Four', 2, 12.50, 'B01',"
              " 'DD4', 0)");
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_status,"
              " sch_dept, sch_can_name, created_date, sch_can_date, sch_reg_no) VALUES"
              " ('U01', '41', 'G1', 'SUB1', 'ZAV', 0, '2', 'Canvas Man', '2012-03-01', '2012-03-02', 'REG1')");
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_serialno) VALUES"
              " ('U01', 'SUB1', 'Subscriber', 'S1')");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', 'S1', 'Ravi')");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code) VALUES ('U01', 'S1', 'A1', 'ZAV', 'P1')");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
              " ('U01', 'P1', 'Pramod', 'ZAV')");
  }

  GeneralReceiptOutcome build(ReportSheet& s, GeneralReceiptParams p) {
    p.unit = p.unit.isEmpty() ? QStringLiteral("U01") : p.unit;
    p.product = "ZAV";
    if (p.year.finDb.isEmpty()) p.year = WorkingYear::current();
    if (p.company.isEmpty()) p.company = ctx().CompanyCode;
    setGeneralReceiptSheet(s, p.kind, "T1", "T2");
    return buildGeneralReceiptReport(db(), s, p);
  }

  QString prevDb;
};

}  // namespace circ::test
