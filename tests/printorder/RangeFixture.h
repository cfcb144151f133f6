#pragma once
// Two units of the user with copies worked out by hand over 8 to 12 December 2012, for the
// print order over a range of days and the register.
//
// Unit U01 ("CITY UNIT", second in priority), edition E1 for every product:
//   A1: own sale 20 and a subscriber's sale 5 (together 25: the agent reaches the threshold,
//       no single line does), scheme 3, free 2.
//   A2: sale 24, from the 12th 25; scheme 30.
//   A3: sponsored copies 7 (a sale class), no edition.
//   A4: a class-3 copy type 9 (counted nowhere), free 30.
//   A5: sale 4, its account hidden (use flag 1).  A6: sale 6 on a flagged row.
// Unit U02 ("HILL UNIT", first in priority), edition E2:
//   B1: sale 25 from the 11th.  B2: sale 10, a stall agency.
// U03 is the user's too but not a circulation unit; U04 is not the user's.
#include <QDate>

#include "common/core/Db.h"
#include "copies/core/CopyPosting.h"
#include "support/DbTest.h"

namespace circ::test {

class RangeTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Db& d = db();
    const QString units = qualified(masterDb, "unitmaster");
    d.exec("INSERT INTO " + units +
           " (unit_code, unit_name, unit_priority, unit_app_circ) VALUES ('U01', 'CITY UNIT', 2, 0),"
           " ('U02', 'HILL UNIT', 1, 0), ('U03', 'ACCOUNTS ONLY', 0, 1), ('U04', 'NOT MINE', 0, 0)");
    d.exec("INSERT INTO " + qualified(masterDb, "unitaccess") +
           " (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02'), (1, 'U03'), (2, 'U04')");
    d.exec("INSERT INTO productmaster (product_code, product_name, product_bonus_copy) VALUES"
           " ('ZAV', 'ZAVORA DAILY', 25), ('BRV', 'BRIVO', 25), ('WKLY', 'WEEKLY', 25)");
    d.exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type) VALUES ('CP00000099', 'ODD CLASS', 3)");
    // A scheme's own copy type: the scheme lines below.
    d.exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES"
           " ('CP00000077', 'SCHEME LINE', 1, 'SCHM1')");
    for (const char* product : {"ZAV", "BRV", "WKLY"}) {
      const QString p = product;
      d.exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
             " VALUES (?, 'CITY', 'U01', ?), (?, 'HILLS', 'U02', ?)",
             {"E1" + p, p, "E2" + p, p});
      agent("U01", "A1", "S1", p, "E1" + p);
      agent("U01", "A2", "S2", p, "E1" + p);
      agent("U01", "A3", "S3", p, "");
      agent("U01", "A4", "S4", p, "E1" + p);
      agent("U01", "A5", "S5", p, "E1" + p, 0, 1);
      agent("U01", "A6", "S6", p, "E1" + p);
      agent("U02", "B1", "T1", p, "E2" + p);
      agent("U02", "B2", "T2", p, "E2" + p, 1);
      agent("U04", "C1", "V1", p, "");
      amend("U01", "AM01", p, "A1", "S1", "CP00000001", "DEFA1", "", 1, 20);
      amend("U01", "AM02", p, "A1", "S1", "CP00000001", "SUB1", "", 1, 5);
      amend("U01", "AM03", p, "A1", "S1", "CP00000077", "DEFA1", "SC1", 1, 3);
      amend("U01", "AM04", p, "A1", "S1", "CP00000005", "DEFA1", "", 1, 2);
      amend("U01", "AM05", p, "A2", "S2", "CP00000001", "DEFA2", "", 1, 24);
      amend("U01", "AM06", p, "A2", "S2", "CP00000077", "DEFA2", "SC2", 1, 30);
      amend("U01", "AM07", p, "A2", "S2", "CP00000001", "DEFA2", "", 12, 25);
      amend("U01", "AM08", p, "A3", "S3", "CP00000021", "DEFA3", "", 1, 7);
      amend("U01", "AM09", p, "A4", "S4", "CP00000099", "DEFA4", "", 1, 9);
      amend("U01", "AM10", p, "A4", "S4", "CP00000005", "DEFA4", "", 1, 30);
      amend("U01", "AM11", p, "A5", "S5", "CP00000001", "DEFA5", "", 1, 4);
      amend("U01", "AM12", p, "A6", "S6", "CP00000001", "DEFA6", "", 1, 6, 1);
      amend("U02", "AM01", p, "B1", "T1", "CP00000001", "DEFB1", "", 11, 25);
      amend("U02", "AM02", p, "B2", "T2", "CP00000001", "DEFB2", "", 1, 10);
      amend("U04", "AM01", p, "C1", "V1", "CP00000001", "DEFC1", "", 1, 99);
    }
  }

  void agent(const QString& unit, const QString& code, const QString& serial, const QString& product,
             const QString& edition, int stall = 0, int useFlag = 0) {
    db().exec("INSERT IGNORE INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_stall)"
              " VALUES (?, ?, ?, 'PLACE', ?)",
              {unit, serial, "AGENT " + code, stall});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_edition_code, agent_use_flag) VALUES (?, ?, ?, ?, ?, ?)",
              {unit, serial, code, product, edition, useFlag});
  }

  // An amendment row dated `day` of December 2012.
  void amend(const QString& unit, const QString& code, const QString& product, const QString& agent,
             const QString& serial, const QString& copyType, const QString& sub, const QString& scheme, int day,
             int total, int useFlag = 0) {
    amendOn(unit, code, product, agent, serial, copyType, sub, scheme, QDate(2012, 12, day), total, useFlag);
  }
  void amendOn(const QString& unit, const QString& code, const QString& product, const QString& agent,
               const QString& serial, const QString& copyType, const QString& sub, const QString& scheme,
               const QDate& date, int total, int useFlag = 0) {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_scheme_code,"
              " amendment_date, amendment_total, amendment_use_flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, code, product, agent, serial, copyType, sub, scheme, date, total, useFlag});
    // Rows written past the posting keep the line's spans as every such writer must.
    rebuildLineSpans(db(), {circDb, unit, product, false, {}}, {agent, serial, copyType, sub, scheme});
  }

  // A running copy line of the working unit and product.
  void slip(const QString& agent, const QString& serial, const QString& copyType, const QString& sub, int copies,
            const QString& scheme = "") {
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
              " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES ('U01', ?, ?, 'ZAV', ?, ?, ?, ?)",
              {serial, agent, copyType, sub, scheme, copies});
  }

  // The slips of U01's daily against the amendments above: A1 tallies (30); A2's slip still
  // has 24 sale copies where the 12th brings 25; A3's only line is at 0 (not listed); A4's
  // class-3 line is on the slip but counts in no class; A5 tallies; A6's copies stand on a row
  // flagged unused, which never counts.
  void addSlips() {
    slip("A1", "S1", "CP00000001", "DEFA1", 20);
    slip("A1", "S1", "CP00000001", "SUB1", 5);
    slip("A1", "S1", "CP00000077", "DEFA1", 3, "SC1");
    slip("A1", "S1", "CP00000005", "DEFA1", 2);
    slip("A2", "S2", "CP00000001", "DEFA2", 24);
    slip("A2", "S2", "CP00000077", "DEFA2", 30, "SC2");
    slip("A3", "S3", "CP00000021", "DEFA3", 0);
    slip("A4", "S4", "CP00000099", "DEFA4", 9);
    slip("A4", "S4", "CP00000005", "DEFA4", 30);
    slip("A5", "S5", "CP00000001", "DEFA5", 4);
    slip("A6", "S6", "CP00000001", "DEFA6", 6);
  }

  void closeAmendments(int day) {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', 'ZAV', 'AMEND', ?)",
              {QDate(2012, 12, day)});
  }

  void holiday(int day, const QString& unit = "U01", const QString& product = "ZAV") {
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES (?, ?, ?, 0)",
              {unit, product, QDate(2012, 12, day)});
  }
};

inline QDate dec(int day) { return QDate(2012, 12, day); }

}  // namespace circ::test
