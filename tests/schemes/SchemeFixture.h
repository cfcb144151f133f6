#pragma once
// A unit with two subscribers of agent A1 (serial S1), two schemes of one product and one of two products,
// AMEND closed up to 10 Dec 2012 (today): the first open day is 11 Dec.
#include <QSqlQuery>
#include <QSqlRecord>

#include "schemes/core/SchemeSubscriptions.h"
#include "schemes/core/SchemeWindowReads.h"
#include "support/DbTest.h"

namespace circ::test {

inline QDate dec(int d) { return QDate(2012, 12, d); }

class SchemeFixture : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // New enrolments are taken in the evening paper.
    ctx().ProductCode = "BRV";
    Db& d = db();
    d.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('SD_U01', 'SDU0100000001'),"
           " ('ZAV_AMD_U01', 'AM00000001'), ('T_ZAV_AMD_U01', 'TA00000001'),"
           " ('ZEV_AMD_U01', 'EM00000001'), ('T_ZEV_AMD_U01', 'TE00000001')");
    d.exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_phone, sub_agent_code,"
           " sub_agent_serialno) VALUES ('U01', 'SUB1', 'FIRST', '9447001', 'A1', 'S1'),"
           " ('U01', 'SUB2', 'NO PHONE', 'none', 'A1', 'S1')");
    d.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', 'S1', 'FIRST AGENT', 'TOWN')");
    d.exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_months)"
           " VALUES ('SCA', 'YEARLY', 'U01', 'BRV', 1, 0), ('SCB', 'HALF', 'U01', 'BRV', 0, 6),"
           " ('SCC', 'TWO PAPERS', 'U01', 'BRV', 0, 3)");
    d.exec("INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code) VALUES ('U01', 'SCA', 'ZAV'),"
           " ('U01', 'SCB', 'ZAV'), ('U01', 'SCC', 'ZAV'), ('U01', 'SCC', 'ZEV')");
    d.exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES"
           " ('CP00000100', 'YEARLY', 1, 'SCA'), ('CP00000101', 'HALF', 1, 'SCB'), ('CP00000102', 'TWO PAPERS', 1, 'SCC')");
    closeUpTo(dec(10));
  }

  void closeUpTo(const QDate& day) {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', 'BRV', 'AMEND', ?)",
              {day});
  }

  Enrolment enrolment(const QString& scheme, const QDate& from, const QString& sub = "SUB1") {
    Enrolment e;
    e.schemeCode = scheme;
    e.subCode = sub;
    e.from = from;
    e.to = schemeEndDate(from, 0, 1, 0);
    e.canFlag = 2;
    e.canName = "CANVASSER";
    e.canDate = dec(10);
    return e;
  }

  QString enrol(const QString& scheme, const QDate& from) {
    const EnrolResult r =
        saveEnrolment(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, enrolment(scheme, from));
    EXPECT_EQ(r.kind, EnrolResult::Saved) << plat().lastText().toStdString();
    return r.serial;
  }

  QStringList rows(const QString& sql, const QVariantList& params = {}) { return queryRows(db(), sql, params); }
  // The enrolment as the enrolment window shows it now.
  ShownRecord shownEntry(const QString& serial) {
    return ShownRecord::read(db(), {ShownRecord::partOf(enrolmentImage(WorkingYear::current(), serial))});
  }
  // product|date|previous|plus|minus|total|copy type, in code order
  QStringList amendments(const QString& serial) {
    return rows("SELECT amendment_product_code, amendment_date, amendment_previous_copies, amendment_plus,"
                " amendment_minus, amendment_total, amendment_copy_type FROM amendment"
                " WHERE amendment_scheme_code = ? ORDER BY amendment_product_code, amendment_code",
                {serial});
  }
  // product|date|previous|plus|minus|total|flag|copy type
  QStringList staged(const QString& serial) {
    return rows("SELECT amendment_product_code, amendment_date, amendment_previous_copies, amendment_plus,"
                " amendment_minus, amendment_total, amendment_transfer_flag, amendment_copy_type FROM temp_amendment"
                " WHERE amendment_scheme_code = ? ORDER BY amendment_product_code, amendment_code",
                {serial});
  }
  // product|copy type|copies
  QStringList lines(const QString& serial) {
    return rows("SELECT agent_product_code, agent_copy_type, agent_current_copy FROM circ_ag_copy"
                " WHERE agent_scheme_code = ? AND agent_code = 'A1' AND agent_sub_code = 'SUB1'"
                " ORDER BY agent_product_code",
                {serial});
  }
  QString status(const QString& serial) {
    return rows("SELECT CONCAT(sch_status, '|', sch_remarks) FROM circ_schemedet WHERE sch_slno = ?", {serial})
        .join(',');
  }
};

}  // namespace circ::test
