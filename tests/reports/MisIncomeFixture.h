#pragma once
// The income reports (income split, collection monitors) on a fixture small enough to work out
// by hand. April and May 2012 of the working year, unit U01 unless told.
//
// Units of user 1: U01 "Unit One", U02 "Unit Two", U03 "Unit Three" (accounts flag 1), U04
// "Unit Four" (not a circulation unit). Products: ZAV Daily, BRV Brivo, WKLY Weekly (proforma),
// DLYII Daily II, MAG Magazine (proforma); receipts of BOOK, which the product master lacks.
// Agents: U01 A1/B1 "Ravi" (sale type 0; B1 of an evening-paper sponsor deal), A2/B2 "Sponsor"
// (sale type 2), A3 "Home" (sale type 1); U02 A1 (sale type 2: a sponsor there).
//
// Receipts:  A1 ZAV 2 Apr 1000, 3 May 500; A2 ZAV 5 Apr 1000.50; A3 ZAV 10 Apr 300 (cheque);
//            A1 ZAV cancelled 999, security 888, flagged 777 (20-22 Apr), 1 Jun 50;
//            B1 BRV 3 Apr 200; B2 BRV 4 Apr 150; WKLY 6 Apr 400, 6 May 100; MAG 7 May 60;
//            BOOK 8 Apr 25; U02: A1 ZAV 9 Apr 70, DLYII 11 Apr 45; U03: C1 ZAV 25 Apr 123.
// Dishonoured cheques ("JE00011"): A1 ZAV 15 Apr 100; A2 ZAV 15 May 200; A3 ZAV 16 Apr 30;
//            WKLY 17 Apr 40; B1 BRV 18 May 20; cancelled 999, flagged 66, another journal 55;
//            U02 DLYII 20 May 15.
// Accounts (this year's; heads of company ZQ):
//   HD "410000000000101" scheme SC1 of ZAV   HP ...102 scheme SC2 of WKLY   HC ...103 module CIRC
//   HN ...104 neither   HM ...105 MERIX SC3   HG ...106 MERIX SC4 of group GR0000001
//   HB ...107 MERIX SC5 of BRV
//   bounce heads "44160..": K1 scheme SC1 group GR0000001; K2 event EV1; K3 neither; K4 SC5 of BRV.
//   General receipts: HD 12 Apr 500, HP 12 May 300, HC 13 Apr 50, HN 14 Apr 999, HD cancelled 77,
//     HM 16 Apr 120, HG 17 Apr 80, HB 18 Apr 90; U02 HD 19 Apr 60; U03 HD 26 Apr 10.
//   Postings (debits): K1 20 Apr 40, K2 21 May 25, K3 22 Apr 999, K4 23 Apr 10.
// The older year (circulation 2011-12 in its own schema; its accounts schema is last year's):
//   WKLY 10 Mar 250 and 6 Apr 400; A2 ZAV 11 Mar 400; B1 BRV 13 Mar 10; a dishonoured cheque of
//   A1 ZAV 15 Mar 12.345; last year's accounts: HP 12 Mar 35.
#include <QDate>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "support/DbTest.h"

namespace circ::test {

class MisIncomeTest : public DbTest {
 protected:
  QString prevDb, olderDb;

  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    prevDb = extraSchema("accounts");
    olderDb = extraSchema("circulation");
    ctx().AccPrevDb = prevDb;
    db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") +
              " (unit_code, unit_name, unit_priority, unit_app_circ, unit_app_acc) VALUES"
              " ('U01', 'Unit One', 1, 0, 0), ('U02', 'Unit Two', 2, 0, 0), ('U03', 'Unit Three', 3, 0, 1),"
              " ('U04', 'Unit Four', 4, 1, 0)");
    db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") +
              " (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02'), (1, 'U03'), (1, 'U04')");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active,"
              " product_priority, product_proforma) VALUES ('ZAV', 'Daily', 1, 0, 1, 0), ('BRV', 'Brivo', 1, 0, 2, 0),"
              " ('WKLY', 'Weekly', 1, 0, 3, 1), ('DLYII', 'Daily II', 1, 0, 4, 0), ('MAG', 'Magazine', 1, 0, 5, 1)");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_sale_type) VALUES"
              " ('U01', 'S1', 'Ravi', 0), ('U01', 'S2', 'Sponsor', 2), ('U01', 'S3', 'Home', 1),"
              " ('U02', 'S1', 'Other Sponsor', 2), ('U03', 'S1', 'Third', 0)");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
              " ('U01', 'S1', 'A1', 'ZAV'), ('U01', 'S1', 'B1', 'BRV'), ('U01', 'S2', 'A2', 'ZAV'),"
              " ('U01', 'S2', 'B2', 'BRV'), ('U01', 'S3', 'A3', 'ZAV'), ('U02', 'S1', 'A1', 'ZAV'),"
              " ('U03', 'S1', 'C1', 'ZAV')");
    db().exec("INSERT INTO circ_sponsor (unit_code, spons_code, spons_agent_code, spons_pdt_code) VALUES"
              " ('U01', 'SP1', 'B1', 'BRV'), ('U01', 'SP2', 'B1', 'BRV'), ('U02', 'SP3', 'A1', 'ZAV')");
    const QString r = "circ_receipt";
    receipt(r, "U01", "ZAV", "R1", "A1", "2012-04-02", 0, 1000);
    receipt(r, "U01", "ZAV", "R2", "A2", "2012-04-05", 0, 1000.50);
    receipt(r, "U01", "ZAV", "R3", "A3", "2012-04-10", 1, 300);
    receipt(r, "U01", "ZAV", "R4", "A1", "2012-05-03", 0, 500);
    receipt(r, "U01", "ZAV", "R5", "A1", "2012-04-20", 0, 999, "rec_cancel_flag");
    receipt(r, "U01", "ZAV", "R6", "A1", "2012-04-21", 0, 888, "rec_sales_security");
    receipt(r, "U01", "ZAV", "R7", "A1", "2012-04-22", 0, 777, "rec_use_flag");
    receipt(r, "U01", "ZAV", "R8", "A1", "2012-06-01", 0, 50);
    receipt(r, "U01", "BRV", "R9", "B1", "2012-04-03", 0, 200);
    receipt(r, "U01", "BRV", "R10", "B2", "2012-04-04", 0, 150);
    receipt(r, "U01", "WKLY", "R11", "A1", "2012-04-06", 0, 400);
    receipt(r, "U01", "WKLY", "R12", "A1", "2012-05-06", 0, 100);
    receipt(r, "U01", "MAG", "R13", "A1", "2012-05-07", 0, 60);
    receipt(r, "U01", "BOOK", "R14", "A1", "2012-04-08", 0, 25);
    receipt(r, "U02", "ZAV", "R15", "A1", "2012-04-09", 0, 70);
    receipt(r, "U02", "DLYII", "R16", "A1", "2012-04-11", 0, 45);
    receipt(r, "U03", "ZAV", "R19", "C1", "2012-04-25", 0, 123);
    const QString j = "circ_journalentry";
    journal(j, "U01", "ZAV", "J1", "A1", "2012-04-15", 100);
    journal(j, "U01", "ZAV", "J2", "A2", "2012-05-15", 200);
    journal(j, "U01", "ZAV", "J3", "A3", "2012-04-16", 30);
    journal(j, "U01", "WKLY", "J4", "A1", "2012-04-17", 40);
    journal(j, "U01", "BRV", "J5", "B1", "2012-05-18", 20);
    journal(j, "U01", "ZAV", "J6", "A1", "2012-04-19", 999, "je_cancel_flag");
    journal(j, "U01", "ZAV", "J7", "A1", "2012-04-19", 55, {}, "JE00005");
    journal(j, "U02", "DLYII", "J8", "A1", "2012-05-20", 15);
    journal(j, "U01", "ZAV", "J9", "A1", "2012-04-23", 66, "je_use_flag");

    for (const QString& s : {accDb, prevDb})
      db().exec("INSERT INTO " + qualified(s, "acc_accountheads") +
                " (ac_comp_code, ac_code, ac_name, ac_sub_no, ac_event_no, ac_mod_code, ac_product_code, ac_circ_group,"
                " ac_scheme_type) VALUES"
                " ('ZQ', '410000000000101', 'Scheme One', 'SC1', '', '', 'ZAV', '', 'GEN'),"
                " ('ZQ', '410000000000102', 'Scheme Two', 'SC2', '', '', 'WKLY', '', 'GEN'),"
                " ('ZQ', '410000000000103', 'Circulation', '', '', 'CIRC', 'ZAV', '', ''),"
                " ('ZQ', '410000000000104', 'Neither', '', '', 'ACC', 'ZAV', '', ''),"
                " ('ZQ', '410000000000105', 'Merix', 'SC3', '', '', 'ZAV', '', 'MERIX'),"
                " ('ZQ', '410000000000106', 'Merix Group', 'SC4', '', '', 'ZAV', 'GR0000001', 'MERIX'),"
                " ('ZQ', '410000000000107', 'Merix Brivo', 'SC5', '', '', 'BRV', '', 'MERIX'),"
                " ('ZQ', '441600000000001', 'Bounce One', 'SC1', '', '', 'ZAV', 'GR0000001', 'GEN'),"
                " ('ZQ', '441600000000002', 'Bounce Event', '', 'EV1', '', 'ZAV', '', ''),"
                " ('ZQ', '441600000000003', 'Bounce Plain', '', '', '', 'ZAV', '', ''),"
                " ('ZQ', '441600000000004', 'Bounce Brivo', 'SC5', '', '', 'BRV', '', 'MERIX')");
    genReceipt(accDb, "U01", "G1", "410000000000101", "2012-04-12", 500);
    genReceipt(accDb, "U01", "G2", "410000000000102", "2012-05-12", 300);
    genReceipt(accDb, "U01", "G3", "410000000000103", "2012-04-13", 50);
    genReceipt(accDb, "U01", "G4", "410000000000104", "2012-04-14", 999);
    genReceipt(accDb, "U01", "G5", "410000000000101", "2012-04-15", 77, 1);
    genReceipt(accDb, "U01", "G6", "410000000000105", "2012-04-16", 120);
    genReceipt(accDb, "U01", "G7", "410000000000106", "2012-04-17", 80);
    genReceipt(accDb, "U01", "G8", "410000000000107", "2012-04-18", 90);
    genReceipt(accDb, "U02", "G9", "410000000000101", "2012-04-19", 60);
    genReceipt(accDb, "U03", "G12", "410000000000101", "2012-04-26", 10);
    posting(accDb, "U01", "441600000000001", "2012-04-20", 40);
    posting(accDb, "U01", "441600000000002", "2012-05-21", 25);
    posting(accDb, "U01", "441600000000003", "2012-04-22", 999);
    posting(accDb, "U01", "441600000000004", "2012-04-23", 10);

    // The older year: its own circulation schema, last year's accounts.
    Config::setValue("database/older_year_schema", olderDb);
    db().exec("INSERT INTO ac_fin_year (unit_code, ac_period, ac_from_date, ac_to_date, ac_db_name, ac_default) VALUES"
              " ('U01', '2012-2013', '2012-04-01', '2013-03-31', ?, 1), ('U01', '2011-2012', '2011-04-01', '2012-03-31', ?, 0)",
              {circDb, olderDb});
    db().exec("INSERT INTO " + qualified(masterDb, "ac_fin_year") +
                  " (ac_db_name, ac_from_date, ac_to_date, ac_period, ac_default) VALUES"
                  " (?, '2011-04-01', '2012-03-31', '2011-2012', 0), (?, '2012-04-01', '2013-03-31', '2012-2013', 1)",
              {prevDb, accDb});
    const QString orec = qualified(olderDb, "circ_receipt");
    receipt(orec, "U01", "WKLY", "O1", "A1", "2012-03-10", 0, 250);
    receipt(orec, "U01", "WKLY", "O4", "A1", "2012-04-06", 0, 400);
    receipt(orec, "U01", "ZAV", "O2", "A2", "2012-03-11", 0, 400);
    receipt(orec, "U01", "BRV", "O3", "B1", "2012-03-13", 0, 10);
    journal(qualified(olderDb, "circ_journalentry"), "U01", "ZAV", "OJ1", "A1", "2012-03-15", 12.345);
    genReceipt(prevDb, "U01", "OG1", "410000000000102", "2012-03-12", 35);
  }

  void receipt(const QString& table, const QString& unit, const QString& product, const QString& no,
               const QString& agent, const QString& date, int payType, double amount, const QString& flag = {}) {
    db().exec("INSERT INTO " + table +
                  " (unit_code, rec_product_code, rec_no, rec_agent_code, rec_date, rec_pay_type, rec_total)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?)",
              {unit, product, no, agent, date, payType, amount});
    if (!flag.isEmpty()) db().exec("UPDATE " + table + " SET " + flag + " = 1 WHERE rec_no = ?", {no});
  }
  void journal(const QString& table, const QString& unit, const QString& product, const QString& code,
               const QString& agent, const QString& date, double debit, const QString& flag = {},
               const QString& head = "JE00011") {
    db().exec("INSERT INTO " + table +
                  " (unit_code, je_code, je_product_code, je_agent_code, je_date, je_journal_code, je_debit_amt)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?)",
              {unit, code, product, agent, date, head, debit});
    if (!flag.isEmpty()) db().exec("UPDATE " + table + " SET " + flag + " = 1 WHERE je_code = ?", {code});
  }
  void genReceipt(const QString& schema, const QString& unit, const QString& no, const QString& head,
                  const QString& date, double amount, int cancelled = 0) {
    db().exec("INSERT INTO " + qualified(schema, "acc_genreceipt") +
                  " (unit_code, comp_code, grec_no, grec_acc_code, grec_date, grec_amount, grec_cancel_flag,"
                  " grec_sub_unit) VALUES (?, 'ZQ', ?, ?, ?, ?, ?, ?)",
              {unit, no, head, date, amount, cancelled, unit});
  }
  // Scheme heads "41000000000AB" (of the daily) and "41000000000PQ" (of Weekly), and general
  // receipts of U01 naming them and their company as the server's comparison of codes finds them
  // (letter case and trailing blanks aside): 3 and 5 live in April, 11 cancelled in May.
  void receiptsOnHeadsWrittenOtherwise() {
    db().exec("INSERT INTO " + qualified(accDb, "acc_accountheads") +
              " (ac_comp_code, ac_code, ac_name, ac_sub_no, ac_event_no, ac_mod_code, ac_product_code, ac_circ_group,"
              " ac_scheme_type) VALUES ('ZQ', '41000000000AB', 'Scheme AB', 'SC9', '', '', 'ZAV', '', 'GEN'),"
              " ('ZQ', '41000000000PQ', 'Scheme PQ', 'SC8', '', '', 'WKLY', '', 'GEN')");
    db().exec("INSERT INTO " + qualified(accDb, "acc_genreceipt") +
              " (unit_code, comp_code, grec_no, grec_acc_code, grec_date, grec_amount, grec_cancel_flag, grec_sub_unit)"
              " VALUES ('U01', 'zq', 'K1', '41000000000ab', '2012-04-03', 3, 0, 'U01'),"
              " ('U01', 'ZQ', 'K2', '41000000000AB ', '2012-04-04', 5, 0, 'U01'),"
              " ('U01', 'zq ', 'K3', '41000000000pq ', '2012-05-04', 11, 1, 'U01')");
  }
  void posting(const QString& schema, const QString& unit, const QString& head, const QString& date, double debit) {
    db().exec("INSERT INTO " + qualified(schema, "acc_trialbalance") +
                  " (unit_code, tb_comp_code, tb_ac_code, tb_date, tb_debit_amt) VALUES (?, 'ZQ', ?, ?, ?)",
              {unit, head, date, debit});
  }
};

}  // namespace circ::test
