#pragma once
// A unit with two agents (S1/A1, S2/A2) and their subscribers SUB1, SUB2, a subscriber SUBX of
// another unit, one well-wisher of each kind, an employee E1 of department D1 and one (E2)
// whose department is not kept, and other-sales orders added by the tests.
#include <QSqlQuery>
#include <QSqlRecord>

#include "support/DbTest.h"

namespace circ::test {

class OtherSalesFixture : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Db& d = db();
    d.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
           " ('U01', 'S1', 'AGENT ONE', 'KOCHI'), ('U01', 'S2', 'AGENT TWO', 'ALUVA'),"
           " ('U02', 'S1', 'OTHER UNIT', 'THRISSUR')");
    d.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
           " agent_promoter_code, agent_edition_code) VALUES ('U01', 'S1', 'A1', 'ZAV', 'FP1', 'ED1'),"
           " ('U01', 'S2', 'A2', 'ZAV', 'FP2', 'ED2')");
    d.exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
           " VALUES ('U01', 'SUB1', 'FIRST READER', 'A1', 'S1'), ('U01', 'SUB2', 'SECOND READER', 'A2', 'S2'),"
           " ('U02', 'SUBX', 'ELSEWHERE', 'A1', 'S1')");
    d.exec("INSERT INTO circ_shakha (unit_code, shk_code, shk_name, shk_contact, shk_location) VALUES"
           " ('U01', 'SH1', 'SHAKHA ONE', 'RAMAN', 'EDAPPALLY')");
    d.exec("INSERT INTO circ_resassociation (unit_code, ra_code, ra_name, ra_contact, ra_location) VALUES"
           " ('U01', 'RA1', 'GREEN PARK', 'SITA', 'KAKKANAD')");
    d.exec("INSERT INTO circ_wellwisher (unit_code, well_code, well_name, well_location) VALUES"
           " ('U01', 'WW1', 'GOOD FRIEND', 'VYTILLA')");
    d.exec("INSERT INTO " + qualified(hrDb, "hr_employee") +
           " (emp_slno, emp_name, emp_dept_code) VALUES ('E1', 'STAFF ONE', 'D1'), ('E2', 'STAFF TWO', 'D9')");
    d.exec("INSERT INTO " + qualified(hrDb, "hr_department") + " (dept_code, dept_name, comp_code) VALUES"
           " ('D1', 'CIRCULATION', 'ZQ')");
  }

  // An order of SUB1 through agent S1/A1, sale type CP00000053, 5 copies, canvassed by
  // an agent for the shakha; `set` changes columns after the insert ("col = value, ...").
  void addEntry(const QString& code, const QString& set = {}, const QVariantList& params = {}) {
    db().exec("INSERT INTO circ_jx (unit_code, jx_code, jx_reg_no, jx_pdt_code, jx_sub_code, jx_agent_code,"
              " jx_agent_slno, jx_copy_type, jx_copies, jx_can_by, jx_can_code, jx_can_name, jx_can_date,"
              " jx_wel_by, jx_wel_code, jx_start_date, jx_end_flag, jx_end_date, jx_remarks, jx_type)"
              " VALUES ('U01', ?, 'R-1', 'ZAV', 'SUB1', 'A1', 'S1', 'CP00000053', 5, 0, 'A1', 'AGENT ONE',"
              " '2012-11-20', 0, 'SH1', '2012-12-01', 1, '2013-05-31', 'NOTE', 0)",
              {code});
    if (!set.isEmpty()) db().exec("UPDATE circ_jx SET " + set + " WHERE jx_code = ?", QVariantList(params) << code);
  }

  QStringList rows(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = db().query(sql, params);
    QStringList out;
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.record().count(); ++i) {
        const QVariant v = q.value(i);
        cells << (v.isNull() ? QStringLiteral("NULL")
                  : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("yyyy-MM-dd HH:mm:ss")
                  : v.typeId() == QMetaType::QDate     ? v.toDate().toString("yyyy-MM-dd")
                                                       : v.toString());
      }
      out << cells.join('|');
    }
    return out;
  }

  // Another workstation sets `set` ("col = value, ...") on the order while the next question
  // shows: after the window's own checks, before its write.
  void changeOrderAtQuestion(const QString& code, const QString& set) {
    plat().onShow = [this, code, set](const RecordedMessage& m) {
      if (m.question) admin().exec("UPDATE " + circDb + ".circ_jx SET " + set + " WHERE jx_code = ?", {code});
    };
  }
  // A sale type of the copy types, beside those the tests' orders carry.
  void addSaleType(const QString& code) {
    admin().exec("INSERT IGNORE INTO " + circDb + ".copytypemaster (copy_code, copy_name) VALUES (?, 'OTHER')", {code});
  }

  // flag|by|date of the call-centre decision
  QString decision(const QString& code) {
    const QStringList r = rows("SELECT jx_crm_flag, jx_crm_by, jx_crm_date FROM circ_jx WHERE jx_code = ?", {code});
    return r.value(0);
  }
};

}  // namespace circ::test
