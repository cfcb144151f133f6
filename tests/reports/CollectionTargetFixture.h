#pragma once
// The collection target fixture: a unit's agents with the outstanding, receipts, post-dated
// cheques and journals whose target figures are worked out by hand below.
#include <gtest/gtest.h>

#include <QMap>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "reports/core/CollectionTarget.h"
#include "support/DbTest.h"

namespace circ::test {


// Unit U01, monthly product ZAV, billing period April 2012 (previous: March), collection month
// May. Promoter P1 "Alpha": A1 and A2; promoter P2 "Beta": A3 (all zero), A4 (in credit) and the
// excluded X0001; A5 is a Solvanti agent (sale type 1, on a distribution line).
//
// Hand-computed (live rules):
//   A1: Cl. Bal 1500; collectable 800-100 = 700; arrear 800; security 1000 for 6 copies: 1454 - 1000
//       = 454 short. March tot 900 <= net bill 1000: short 900, mark 1, narrow column 1000; a
//       dishonour of 150 on 1 April: 1050; receipts of April 200 (1 April) and a security receipt
//       100: 750. Target 750 + 700 = 1450. May: cash 500 + DD 200 + card 100 = 800, cheque 300,
//       post-dated cheque 100 (equal to the card), dishonour 150: Coll.Net 1050, % 72, Curr. 0,
//       Target Short 400, Arrear Short 450.
//   A2: Cl. Bal 800; bill 1000, credits 300: net 700 <= 800, so 1000 cut to 800; arrear 0;
//       12 copies against 2000: 908 short. March net bill -50, tot 400: case 4 carries -50, floored
//       to 0. Target 800. Nothing collected: Curr./Target/Arrear Short 800.
//   A4: Cl. Bal -200, collectable 0, arrear 0, target 0; May cash 50: Coll.Net 50, % 0, shorts 0.
class CollectionTargetTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
              " product_priority) VALUES ('ZAV', 'Daily', 1, 4.5, 0, 1), ('WKLY', 'Weekly', 1, 4, 0, 2)");
    db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") +
              " (unit_code, unit_name, unit_priority, unit_app_circ) VALUES ('U01', 'Unit One', 1, 0)"
              " ON DUPLICATE KEY UPDATE unit_name = VALUES(unit_name), unit_app_circ = 0");
    db().exec("INSERT IGNORE INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01')");
    struct Ag {
      const char *code, *promoter, *name;
      int saleType;
    } agents[] = {{"A1", "P1", "Anil"}, {"A2", "P1", "Babu"},  {"A3", "P2", "Chandran", 0},
                  {"A4", "P2", "Dinesh"}, {"X0001", "P2", "Office"}, {"A5", "P2", "Eapen", 1}};
    for (const Ag& a : agents) {
      db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
                " agent_promoter_code) VALUES ('U01', ?, ?, 'ZAV', ?)",
                {QString("S") + a.code, a.code, a.promoter});
      db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_char,"
                " agent_sale_type) VALUES ('U01', ?, ?, 'Town', 'B', ?)",
                {QString("S") + a.code, a.name, a.saleType});
    }
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code)"
              " VALUES ('U01', 'P1', 'Alpha', 'ZAV'), ('U01', 'P2', 'Beta', 'ZAV')");
    // A2 is flagged (stall, and for the older windows the target flag); A2 is a sponsor agent;
    // the group G1 holds A4 and the excluded X0001.
    db().exec("UPDATE circ_agmaster SET agent_stall = 1 WHERE agent_slno = 'SA2'");
    db().exec("UPDATE circ_agdetails SET agent_show_target = 1 WHERE agent_code = 'A2'");
    db().exec("INSERT INTO circ_sponsor (unit_code, spons_code, spons_agent_code, spons_pdt_code)"
              " VALUES ('U01', 'SP1', 'A2', 'ZAV')");
    db().exec("INSERT INTO agentgroupdetails (unit_code, agdet_group_code, agdet_pdt_code, agdet_agent_code)"
              " VALUES ('U01', 'G1', 'ZAV', 'A4'), ('U01', 'G1', 'ZAV', 'X0001')");
    db().exec("INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code) VALUES ('U01', 1, 'A5')");
    struct O {
      const char *agent, *from, *to, *total, *bill, *oth, *credit, *sec;
      int copy;
    } os[] = {
        {"A1", "2012-04-01", "2012-04-30", "1500", "800", "100", "0", "1000", 6},
        {"A1", "2012-03-01", "2012-03-31", "900", "1000", "0", "0", "0", 0},
        {"A2", "2012-04-01", "2012-04-30", "800", "1000", "0", "300", "2000", 12},
        {"A2", "2012-03-01", "2012-03-31", "400", "100", "150", "0", "0", 0},
        {"A3", "2012-04-01", "2012-04-30", "0", "0", "0", "0", "0", 0},
        {"A4", "2012-04-01", "2012-04-30", "-200", "100", "0", "0", "0", 0},
        {"X0001", "2012-04-01", "2012-04-30", "300", "300", "0", "0", "0", 1},
        {"A5", "2012-04-01", "2012-04-30", "100", "100", "0", "0", "0", 1},
    };
    for (const O& o : os)
      db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
                " os_total_os, os_curr_bill, os_oth_credit, os_credit, os_sec_bal, os_lastday_copy)"
                " VALUES ('U01', 'ZAV', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {o.agent, o.from, o.to, o.total, o.bill, o.oth, o.credit, o.sec, o.copy});
    struct R {
      const char *no, *agent, *date;
      int pay, security;
      const char* total;
    } receipts[] = {
        {"R1", "A1", "2012-04-01", 0, 0, "200"},  // the billing period's first day
        {"R2", "A1", "2012-04-15", 0, 1, "100"},  // a security receipt: lowers the short only
        {"R3", "A1", "2012-05-01", 0, 0, "500"},  {"R4", "A1", "2012-05-02", 2, 0, "200"},
        {"R5", "A1", "2012-05-03", 3, 0, "100"},  // card
        {"R6", "A1", "2012-05-04", 1, 0, "300"},
        {"R8", "A1", "2012-05-31", 5, 0, "70"},   // a pay type without a column
        {"R9", "A4", "2012-05-10", 0, 0, "50"},   {"RA", "a1", "2012-06-01", 0, 0, "40"},   // after the month
    };
    for (const R& r : receipts)
      db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_no, rec_agent_code, rec_agent_serialno,"
                " rec_date, rec_pay_type, rec_sales_security, rec_total, rec_cancel_flag, rec_use_flag)"
                " VALUES ('U01', 'ZAV', ?, ?, 'S', ?, ?, ?, ?, 0, 0)",
                {r.no, r.agent, r.date, r.pay, r.security, r.total});
    db().exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_no, pdc_agent_code, pdc_agent_serialno,"
              " pdc_date, pdc_pay_type, pdc_total, pdc_cancel_flag, pdc_transfer_flag)"
              " VALUES ('U01', 'ZAV', 'C1', 'A1', 'SA1', '2012-05-20', 1, 100, 0, 0),"
              " ('U01', 'ZAV', 'C2', 'A1', 'SA1', '2012-05-21', 1, 400, 0, 1)");
    struct J {
      const char *code, *agent, *date, *debit;
    } journals[] = {{"J1", "a1", "2012-04-01", "150"},  // first day of the period; code in another case
                    {"J2", "A1", "2012-05-31", "150"},
                    {"J3", "A1", "2012-04-30", "0"}};
    for (const J& j : journals)
      db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
                " je_agent_serialno, je_journal_code, je_debit_amt, je_credit_amt, je_cancel_flag, je_use_flag)"
                " VALUES ('U01', ?, 'ZAV', ?, ?, 'S', 'JE00011', ?, 0, 0, 0)",
                {j.code, j.date, j.agent, j.debit});
  }

  TargetParams params(TargetVariant v = TargetVariant::Live) const {
    TargetParams p;
    p.variant = v;
    p.schema = circDb;
    p.unit = "U01";
    p.product = "ZAV";
    p.products = {"ZAV"};
    p.billFrom = QDate(2012, 4, 1);
    p.billTo = QDate(2012, 4, 30);
    p.targetFrom = QDate(2012, 2, 1);
    p.targetTo = QDate(2012, 4, 30);
    p.targetUpto = QDate(2012, 5, 31);
    p.loadSettings();
    return p;
  }
  TargetReport run(const TargetParams& p) { return CollectionTarget(db(), p).build(); }
  static QStringList codes(const TargetReport& r) {
    QStringList out;
    for (const TargetAgent& a : r.agents) out << a.code;
    return out;
  }
  static const TargetAgent* agent(const TargetReport& r, const QString& code) {
    for (const TargetAgent& a : r.agents)
      if (a.code == code) return &a;
    return nullptr;
  }
  static QString opt(const std::optional<Money>& m) { return m ? m->toString(0) : QStringLiteral("-"); }
  // The figures of a row as one line: Cl.Bal Arrear Short Bill Coll Target Dis Cash Chq Pd Net % Curr Tgt Arr Sec
  static QString line(const TargetAgent& a) {
    return QStringList{a.clBal.toString(0),       a.arrear.toString(0),      opt(a.shortAmt),
                       a.bill.toString(0),        a.collectable.toString(0), a.target.toString(0),
                       opt(a.disChq),             opt(a.cash),               opt(a.chq),
                       opt(a.pdChq),              a.collNet.toString(0),     a.percent.toString(0),
                       a.currShort.toString(0),   a.targetShort.toString(0), a.arrearShort.toString(0),
                       a.secShort.toString(0)}
        .join(' ');
  }
};


}  // namespace circ::test
