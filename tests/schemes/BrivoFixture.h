#pragma once
// The scheme fixture with the evening paper's series and schemes: SCA carries two copies,
// the QPN scheme head has its copy type, and SUB1 is a subscriber of the evening paper.
#include "SchemeFixture.h"
#include "schemes/core/BrivoEntries.h"

namespace circ::test {

class BrivoFixture : public SchemeFixture {
 protected:
  void SetUp() override {
    SchemeFixture::SetUp();
    Db& d = db();
    d.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZW_U01', 'ZWU0100000001'), ('BSD_U01', 'BSDU0100000001')");
    d.exec("UPDATE circ_schememaster SET scheme_copies = 2 WHERE sch_code = 'SCA'");
    d.exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code) VALUES"
           " ('SCTVM00000120', 'QPN', 'U01', 'BRV')");
    d.exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES"
           " ('CP00000120', 'QPN', 1, 'SCTVM00000120')");
    d.exec("UPDATE circ_subscribermaster SET sub_pdt_code = 'BRV' WHERE sub_code = 'SUB1'");
    // Agent A1 (serial S1) delivers the evening paper and one other product.
    d.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
           " ('U01', 'S1', 'A1', 'BRV'), ('U01', 'S1', 'A1', 'ZAV')");
  }

  Enrolment brivo(const QString& scheme, const QDate& from, int copies, const QString& sub = "SUB1") {
    Enrolment e = enrolment(scheme, from, sub);
    e.copies = copies;
    return e;
  }
  QString series(const QString& key) {
    return db().scalar("SELECT no_value FROM numbersetup WHERE no_id = ?", {key}).toString();
  }
  int count(const QString& table, const QString& serial) {
    const QString column = table == "circ_schemedet" ? "sch_slno"
                           : table == "circ_ag_copy" ? "agent_scheme_code"
                                                     : "amendment_scheme_code";
    return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + column + " = ?", {serial}).toInt();
  }
};

}  // namespace circ::test
