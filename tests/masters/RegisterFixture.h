#pragma once
// The registers of the "Sub Master" menu and the organisation's unions and shakhas: their
// series rows for unit U01, two units and three users in the master schema, and the scheme
// enrolments table of the schemes subsystem (reduced to what is read here).
#include "common/core/SchemaLoader.h"
#include "masters/core/OrganisationReports.h"
#include "MastersFixture.h"

namespace circ::test {

class RegisterTest : public MastersTest {
 protected:
  void SetUp() override {
    MastersTest::SetUp();
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('RA_U01', 'RA0001'), ('well_U01', 'WW0001'), "
              "('EVENT_U01', 'EV0001'), ('UN_U01', 'UN0001'), ('SAKHA_U01', 'SK0001'), ('SHK_U01', 'SH0001'), "
              "('SUB_U01', 'SUB000001'), ('RA_U02', 'RB0001')");
    admin().exec("INSERT INTO " + ident(masterDb) +
                 ".unitmaster (unit_code, unit_name, unit_priority, unit_app_circ) VALUES "
                 "('U01', 'Test Unit', 2, 0), ('U02', 'Second Unit', 1, 0)");
    admin().exec("INSERT INTO " + ident(masterDb) +
                 ".userdetails (user_id, user_name) VALUES (1, 'admin'), (9, 'clerk'), (215, 'organiser')");
  }
  // Agent 11 has a ZAV account in U01; agent 12 only a BRV one; agent 13 a disabled ZAV one;
  // serial 11 of U02 is another agent.
  void addAgents() {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_add1) VALUES "
              "('U01', '11', 'Raman Agency', 'Ollur', 'Main Road'), ('U01', '12', 'Evening Stall', 'Town', ''), "
              "('U01', '13', 'Closed Agency', 'Pudukad', ''), ('U02', '11', 'Far Away', 'Kollam', '')");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled) "
              "VALUES ('U01', '11', 'A011', 'ZAV', 0), ('U01', '12', 'A012', 'BRV', 0), ('U01', '13', 'A013', 'ZAV', 1), "
              "('U02', '11', 'B011', 'ZAV', 0)");
  }
  // Two units, four unions (one whose creator has no user row), six shakhas (one of no union,
  // one whose creator has no user row) and enrolments under both counted schemes and another.
  void addOrganisation() {
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Zavodnik Daily')");
    // U02 comes first by priority. "Lost" has a creator without a user row.
    db().exec(
        "INSERT INTO circ_union (unit_code, union_id, union_name, union_add1, union_add2, union_town, "
        "union_president, union_president_mob, union_secretary, union_secretary_mob, created_by, created_date, "
        "modified_by, modified_date) VALUES "
        "('U01', 'UN-A', 'Beta Union', 'Hall', 'Lane', 'Ollur', 'Mohan', '944', 'Raji', '945', 1, '2012-06-01', "
        "9, '2012-07-02'), "
        "('U01', 'UN-B', 'Alpha Union', 'A1', 'A2', 'Town', 'P', 'M', 'S', 'N', 9, '2012-06-03', NULL, NULL), "
        "('U02', 'UN-C', 'Gamma Union', 'G1', 'G2', 'Kollam', 'P', 'M', 'S', 'N', 1, '2012-06-04', NULL, NULL), "
        "('U01', 'UN-D', 'Lost Union', '', '', '', '', '', '', '', 77, '2012-06-05', NULL, NULL)");
    db().exec(
        "INSERT INTO circ_shakhamaster (unit_code, shakha_id, shakha_no, shakha_name, shakha_add1, shakha_add2, "
        "shakha_town, shakha_union, shakha_president, created_by, created_date) VALUES "
        "('U01', 'SK1', '101', 'Kanal', 'K1', NULL, 'Ollur', 'UN-A', 'Kumar', 1, '2012-08-01'), "
        "('U01', 'SK2', '102', 'Ambalam', 'B1', 'B2', 'Ollur', 'UN-A', 'Babu', 1, '2012-08-02'), "
        "('U01', 'SK3', '103', 'Chira', 'C1', 'C2', 'Town', 'UN-B', 'Chandran', 9, '2012-08-03'), "
        "('U02', 'SK4', '201', 'Dhara', 'D1', 'D2', 'Kollam', 'UN-C', 'Das', 1, '2012-08-04'), "
        "('U01', 'SK5', '104', 'No Union', '', '', '', 'UN-X', '', 1, '2012-08-05'), "
        "('U01', 'SK6', '105', 'No Creator', '', '', '', 'UN-A', '', 77, '2012-08-06')");
    // Enrolments under both schemes and another; one with no shakha; one of SK1 kept in U02.
    const QString a = kJxssOneYear, b = kJxssTwoYears;
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_code, sch_shakha_code) VALUES "
              "('U01', ?, 'SK1'), ('U01', ?, 'SK1'), ('U01', ?, 'SK1'), ('U01', 'SCOTHER', 'SK1'), "
              "('U01', ?, 'SK2'), ('U01', 'SCOTHER', 'SK3'), ('U02', ?, 'SK4'), ('U02', ?, 'SK4'), "
              "('U02', ?, 'SK4'), ('U01', ?, ''), ('U02', ?, 'SK1')",
              {a, a, b, a, b, b, b, a, a});
  }
};

}  // namespace circ::test
