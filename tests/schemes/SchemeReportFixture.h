#pragma once
// The scheme-detail reports on a unit small enough to total by hand.
//
// Unit U01 "UNIT ONE" (and U02), product ZAV "DAILY"; schemes S1 ALPHA 1200, S2 BETA 600, S3 GAMMA
// 500 (other sales), S9 OLD (disabled), each with a copy type; subscribers SUB1 FIRST (phone
// 9447, agent A1), SUB2 SECOND (no phone, agent A2), SUB3 THIRD (agent A1), all of U01.
// Employees: E1 RAVI of department D1 SALES in U01, E2 MINI of D2 ADMIN in U01, E3 ASHA of D1 in
// DOZ, E4 BABU of D2 in CRP. Users 7 CLERK.
// Accounts years: the closed year C, the previous year P (also AccPrevDb), the current A.
#include <QSqlQuery>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "support/DbTest.h"

namespace circ::test {

class SchemeReportFixture : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    prevDb = extraSchema("accounts");
    closedDb = extraSchema("accounts", "2");
    ctx().AccPrevDb = prevDb;
    gone = "accs_" + suffix + "_gone";
    Config::setValue("ClosedAccountsSchemas", QStringList{gone, closedDb, prevDb});
    Db& d = db();
    d.exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name, unit_priority) VALUES"
           " ('U01', 'UNIT ONE', 1), ('U02', 'UNIT TWO', 2), ('DOZ', 'HEAD OFFICE', 3)");
    d.exec("INSERT INTO " + masterDb + ".unitaccess (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02')");
    d.exec("INSERT INTO " + masterDb + ".userdetails (user_id, user_name) VALUES (7, 'CLERK')");
    d.exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'DAILY'), ('BRV', 'EVENING')");
    d.exec("INSERT INTO circ_schememaster (sch_code, sch_name, sch_amt, sch_pdt_code, sch_jx, sch_disabled) VALUES"
           " ('S1', 'ALPHA', 1200, 'ZAV', 0, 0), ('S2', 'BETA', 600, 'ZAV', 0, 0), ('S3', 'GAMMA', 500, 'ZAV', 1, 0),"
           " ('S9', 'OLD', 100, 'ZAV', 0, 1), ('SB', 'EVENING ONE', 300, 'BRV', 0, 0)");
    d.exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_scheme_code, copy_priority) VALUES"
           " ('CP00000101', 'ALPHA', 'S1', 3), ('CP00000102', 'BETA', 'S2', 1), ('CP00000103', 'GAMMA', 'S3', 2),"
           " ('CP00000109', 'OLD', 'S9', 4), ('CP00000110', 'EVENING ONE', 'SB', 5)");
    d.exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_add2, sub_add3,"
           " sub_phone, sub_agent_code, sub_agent_serialno) VALUES"
           " ('U01', 'SUB1', 'FIRST', 'HOUSE', 'ROAD', 'TOWN', '9447', 'A1', 'G1'),"
           " ('U01', 'SUB2', 'SECOND', 'FLAT', '', 'CITY', '', 'A2', 'G2'),"
           " ('U01', 'SUB3', 'THIRD', 'LANE', 'WARD', 'VILLAGE', '', 'A1', 'G1')");
    d.exec("INSERT INTO " + hrDb + ".hr_employee (emp_slno, emp_name, emp_dept_code, emp_unit_code) VALUES"
           " ('E1', 'RAVI', 'D1', 'U01'), ('E2', 'MINI', 'D2', 'U01'), ('E3', 'ASHA', 'D1', 'DOZ'),"
           " ('E4', 'BABU', 'D2', 'CRP')");
    d.exec("INSERT INTO " + hrDb + ".hr_department (dept_code, dept_name) VALUES ('D1', 'SALES'), ('D2', 'ADMIN')");
  }

  struct Enrol {
    QString slno, scheme = "S1", sub = "SUB1";
    QDate from = QDate(2012, 12, 1), entry = QDate(2012, 11, 20);
    const char* paid = "0";
    const char* chequePaid = "0";
    QString canvasser = "E1";
    QString renewal = QStringLiteral("");
    int cancelled = 0;
    const char* writeOff = "0";
    QString unit = "U01";
    const char* net = "0";
  };
  void enrol(const Enrol& e) {
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
              " sch_to_date, created_date, created_by, sch_can_code, sch_can_name, sch_can_date, sch_reg_no,"
              " sch_pay_remarks, sch_renewal, sch_paid_amt, sch_chq_paid_amt, sch_cancel_flag, sch_write_off,"
              " sch_net_amt) VALUES (?, ?, ?, ?, 'ZAV', ?, ?, ?, 7, ?, ?, ?, ?, 'PAID', ?, ?, ?, ?, ?, ?)",
              {e.unit, e.slno, e.scheme, e.sub, e.from, e.from.addYears(1).addDays(-1), e.entry, e.canvasser,
               "CAN " + e.canvasser, e.entry.addDays(-1), "REG" + e.slno, e.renewal, e.paid, e.chequePaid,
               e.cancelled, e.writeOff, e.net});
  }

  struct Receipt {
    QString schema;  // empty: the year's circ_genreceipt
    QString no, slno, scheme = "S1", sub = "SUB1";
    int payType = 0;
    const char* amount = "0";
    int cancelled = 0;
    QString table = "acc_genreceipt";  // or acc_pd_genreceipt
    int transferred = 0;
    int dishonoured = 0;
    QString unit = "U01";
  };
  void receipt(const Receipt& r) {
    const QVariantList v{r.unit, r.no, QDate(2012, 12, 2), r.slno, r.scheme, r.sub, r.payType, r.amount, r.cancelled};
    const QString cols =
        " (unit_code, grec_no, grec_date, grec_schemedet_code, grec_sch_code, grec_sub_code, grec_pay_type,"
        " grec_amount, grec_cancel_flag";
    if (r.schema.isEmpty()) {
      db().exec("INSERT INTO circ_genreceipt" + cols + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", v);
    } else if (r.table == "acc_pd_genreceipt") {
      db().exec("INSERT INTO " + qualified(r.schema, r.table) + cols +
                    ", comp_code, grec_transfer_flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'ZQ', ?)",
                v + QVariantList{r.transferred});
    } else {
      db().exec("INSERT INTO " + qualified(r.schema, r.table) + cols +
                    ", comp_code, grec_dis_flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'ZQ', ?)",
                v + QVariantList{r.dishonoured});
    }
  }
  void dishonour(const QString& schema, const QString& code, const QString& slno, const char* total,
                 const QDate& day) {
    db().exec("INSERT INTO " + qualified(schema, "acc_dischq") +
                  " (dis_code, unit_code, dis_entry_date, dis_total, dis_scheme_slno) VALUES (?, 'U01', ?, ?, ?)",
              {code, day, total, slno});
  }

  QString prevDb, closedDb, gone;
};

}  // namespace circ::test
