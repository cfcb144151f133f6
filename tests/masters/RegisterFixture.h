#pragma once
// The registers of the "Sub Master" menu and the organisation's unions and shakhas: their
// series rows for unit U01, two units and three users in the master schema, and the scheme
// enrolments table of the schemes subsystem (reduced to what is read here).
#include "common/core/SchemaLoader.h"
#include "MastersFixture.h"

namespace circ::test {

class RegisterTest : public MastersTest {
 protected:
  void SetUp() override {
    MastersTest::SetUp();
    runSqlFile(db(), CIRC_TEST_SOURCE_DIR "/masters/neighbour_enrolments.sql", circDb);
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
};

}  // namespace circ::test
