#pragma once
// A unit whose multi-day print order is worked out by hand, over 3 to 7 December 2012 with the
// 5th a holiday (threshold of the bonus copy 25):
//
//   agent (serial)  promoter  edition  area (prio)   lines                                    3   4   6   7
//   M1 (T1)  LN/LX  P1 ANIL   E1 CITY  AR1 TOWN (2)  sale DEFM1: 10 from 1st, 12 from 4th (AM002), a
//                                                    back-dated 11 from 3rd (AM005, a greater code,
//                                                    so AM002 never holds), automatic 13 from 6th  11  11  13  13
//                                                    sale SUBM1: 5 from 2nd, automatic 9 from 5th   5   5   9   9
//                                                    free 2, scheme type 4                          6   6   6   6
//   M2 (T2)  H      P1 ANIL   E2 RURAL AR2 VILL. (1) sale 24, 25 from 6th; other-sales type 4      28  28  29  29
//   M3 (T3)  N      none      E1       AR1  stall    a subscriber's line of automatic rows only     7   7   7   7
//   M4 (T4)  L      P2 BINU   E2       AR2           sale 3 from the 5th (after the first dates)    -   -   3   3
//   M5 (T5)  C      P2        E1       AR1           sale 0                                         0   0   0   0
//   M6 (T6)         P2        E1       AR1  frozen   sale 5                                         5   5   5   5
//   M7 (T7)         P2        E1       AR1  hidden   sale 8 (the agent's use flag is 1)
//   M8 (T8)         none      E1       AR1           sale 6; 60 from 4th on a flagged row           6   6   6   6
//   M10 (T10)       P2        E1       AR1           an automatic row of its own default line: 4    4   4   4   4
//
// The agent group G1 holds M1 and M4; G2 has no members. A row of another unit (U02) for M1.
#include <QDate>

#include "common/core/Db.h"
#include "copies/core/CopyPosting.h"
#include "support/DbTest.h"

namespace circ::test {

inline QDate dec12(int day) { return QDate(2012, 12, day); }

class MultiDayTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Db& d = db();
    d.exec("INSERT INTO " + qualified(masterDb, "unitmaster") +
           " (unit_code, unit_name, unit_priority, unit_app_circ) VALUES ('U01', 'CITY UNIT', 1, 0),"
           " ('U02', 'HILL UNIT', 2, 0), ('U04', 'NOT MINE', 3, 0)");
    d.exec("INSERT INTO " + qualified(masterDb, "unitaccess") +
           " (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02'), (2, 'U04')");
    d.exec("INSERT INTO productmaster (product_code, product_name, product_bonus_copy) VALUES"
           " ('ZAV', 'ZAVORA DAILY', 25), ('WKLY', 'WEEKLY', 25)");
    d.exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code, copy_priority)"
           " VALUES ('CP00000300', 'SCHEME X', 1, 'SCH1', 300)");
    d.exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
           " ('U01', 'P1', 'ANIL', 'ZAV'), ('U01', 'P2', 'BINU', 'ZAV'), ('U01', 'P9', 'EVENING ONE', 'BRV')");
    d.exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
           " VALUES ('E1', 'CITY', 'U01', 'ZAV'), ('E2', 'RURAL', 'U01', 'ZAV')");
    d.exec("INSERT INTO circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code) VALUES"
           " ('U01', 'V1', 'NORTH RUN', 'ZAV'), ('U01', 'V2', 'SOUTH RUN', 'ZAV')");
    d.exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area,"
           " area_priority) VALUES ('AR1', 'TOWN', 'U01', 'ZAV', 'AG1', 2), ('AR2', 'VILLAGE', 'U01', 'ZAV', 'AG2', 1),"
           " ('AR1', 'TOWN WEEKLY', 'U01', 'WKLY', 'AG2', 9)");
    d.exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('AG1', 'TOWN GROUP'), ('AG2', 'HILL GROUP')");
    d.exec("INSERT INTO agentgroup (unit_code, ag_product_code, ag_group_code, ag_group_name) VALUES"
           " ('U01', 'ZAV', 'G1', 'FIRST GROUP'), ('U01', 'ZAV', 'G2', 'EMPTY GROUP')");
    d.exec("INSERT INTO agentgroupdetails (unit_code, agdet_group_code, agdet_pdt_code, agdet_agent_code) VALUES"
           " ('U01', 'G1', 'ZAV', 'M1'), ('U01', 'G1', 'ZAV', 'M4')");

    // code, serial, name, place, promoter, edition, area, route, character, agent_char
    agent("M1", "T1", "RAMAN", "KOCHI", "P1", "E1", "AR1", "V1", "LN", "LX");
    agent("M2", "T2", "GOPI", "ALUVA", "P1", "E2", "AR2", "V2", "H", "");
    agent("M3", "T3", "MANI", "KALADY", "", "E1", "AR1", "V1", "N", "", 1);
    agent("M4", "T4", "SHAJI", "ANGAMALY", "P2", "E2", "AR2", "V2", "L", "");
    agent("M5", "T5", "ZERO", "PIRAVOM", "P2", "E1", "AR1", "V1", "C", "");
    agent("M6", "T6", "FROZEN", "THRISSUR", "P2", "E1", "AR1", "V1", "", "", 0, 0, "F");
    agent("M7", "T7", "HIDDEN", "PALAKKAD", "P2", "E1", "AR1", "V1", "", "", 0, 1);
    agent("M8", "T8", "JOSE", "CHALAKUDY", "", "E1", "AR1", "V1", "", "");
    agent("M10", "T10", "AUTO OWN", "EDAPPALLY", "P2", "E1", "AR1", "V1", "", "");

    // code, agent, serial, copy type, sub code, scheme, day, total, auto, use flag, unit
    amend("AM001", "M1", "T1", "CP00000001", "DEFM1", "", 1, 10);
    amend("AM002", "M1", "T1", "CP00000001", "DEFM1", "", 4, 12);
    amend("AM003", "M1", "T1", "CP00000001", "SUBM1", "", 2, 5);
    amend("AM004", "M1", "T1", "CP00000005", "DEFM1", "", 1, 2);
    amend("AM005", "M1", "T1", "CP00000001", "DEFM1", "", 3, 11);  // back-dated after AM002
    amend("AM007", "M1", "T1", "CP00000001", "SUBM1", "", 5, 9, 1);
    amend("AM008", "M2", "T2", "CP00000001", "DEFM2", "", 1, 24);
    amend("AM009", "M2", "T2", "CP00000001", "DEFM2", "", 6, 25);
    amend("AM010", "M3", "T3", "CP00000001", "SUBM3", "", 2, 7, 1);
    amend("AM011", "M4", "T4", "CP00000001", "DEFM4", "", 5, 3);
    amend("AM012", "M5", "T5", "CP00000001", "DEFM5", "", 1, 0);
    amend("AM013", "M2", "T2", "CP00000053", "DEFM2", "", 1, 4);
    amend("AM014", "M1", "T1", "CP00000001", "DEFM1", "", 6, 13, 1);
    amend("AM015", "M1", "T1", "CP00000300", "DEFM1", "SC1", 1, 4);
    amend("AM017", "M8", "T8", "CP00000001", "DEFM8", "", 1, 6);
    amend("AM018", "M6", "T6", "CP00000001", "DEFM6", "", 1, 5);
    amend("AM019", "M7", "T7", "CP00000001", "DEFM7", "", 1, 8);
    amend("AM020", "M8", "T8", "CP00000001", "DEFM8", "", 4, 60, 0, 1);
    amend("AM021", "M1", "T1", "CP00000001", "DEFM1", "", 1, 40, 0, 0, "U02");
    amend("AM022", "M10", "T10", "CP00000001", "DEFM10", "", 1, 4, 1);
    holiday(dec12(5));
  }

  void agent(const QString& code, const QString& serial, const QString& name, const QString& place,
             const QString& promoter, const QString& edition, const QString& area, const QString& route,
             const QString& character, const QString& agentChar, int stall = 0, int useFlag = 0,
             const QString& freeze = "") {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_stall,"
              " agent_character, agent_char) VALUES ('U01', ?, ?, ?, ?, ?, ?)",
              {serial, name, place, stall, character, agentChar});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code, agent_edition_code, agent_area_code, agent_vehicle_code, agent_use_flag,"
              " agent_freeze) VALUES ('U01', ?, ?, 'ZAV', ?, ?, ?, ?, ?, ?)",
              {serial, code, promoter, edition, area, route, useFlag, freeze});
  }

  void amend(const QString& code, const QString& agent, const QString& serial, const QString& copyType,
             const QString& sub, const QString& scheme, int day, int total, int autoFlag = 0, int useFlag = 0,
             const QString& unit = "U01") {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_scheme_code,"
              " amendment_date, amendment_total, amendment_auto_flag, amendment_use_flag)"
              " VALUES (?, ?, 'ZAV', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, code, agent, serial, copyType, sub, scheme, dec12(day), total, autoFlag, useFlag});
    // Rows written past the posting keep the line's spans as every such writer must.
    rebuildLineSpans(db(), {circDb, unit, "ZAV", false, {}}, {agent, serial, copyType, sub, scheme});
  }

  // A return of `copies` against the issue of December `issueDay`, recorded two days later.
  void returned(const QString& code, const QString& agent, const QString& serial, int issueDay, int copies,
                const QString& product = "ZAV", const QString& unit = "U01") {
    db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_entry_date, return_agent_serialno,"
              " return_agent_code, return_product_code, return_copies) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, code, dec12(issueDay + 2), dec12(issueDay), serial, agent, product, copies});
  }

  void holiday(const QDate& day) {
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec)"
              " VALUES ('U01', 'ZAV', ?, 0)",
              {day});
  }
};

}  // namespace circ::test
