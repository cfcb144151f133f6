/*
 * Seeds a test database with reference rows for agents and gives tests the means to build, store
 * and read back agent data. SetUp lays down the products, promoters, editions, vehicles, areas and
 * drops whose codes line() then puts into an AgentLine, so the two must be changed together.
 * agent() wraps such a line in an in-memory record, while storeAgent() writes rows straight to the
 * tables with SQL. The two store...Agents() scenarios build on storeAgent() and then adjust single
 * columns with UPDATE statements.
 */
#include "AgentFixture.h"

#include "app/ui/frmMain.h"
#include "common/core/SchemaLoader.h"

namespace circ::test {

// The base SetUp must come first because everything after it uses db(), and the SQL file must run
// before the inserts that rely on its tables. Several sets hold rows of a second unit, U02, so a
// query that forgets its unit filter returns extra rows.
void AgentTest::SetUp() {
  DbTest::SetUp();
  runSqlFile(db(), CIRC_TEST_SOURCE_DIR "/masters/neighbour_tables.sql", circDb);
  Db& d = db();
  d.exec(
      "INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active) VALUES"
      " ('ZAV', 'ZAVORA DAILY', 1, 0), ('BRV', 'BRIVO', 1, 0), ('WKLY', 'WEEKLY', 0, 0), ('OLD', 'OLD DAILY', 1, 1)");
  // No column list is given, so the values depend on the column order of numbersetup. storeAgent()
  // takes its serial from the caller and leaves these rows as they are.
  d.exec("INSERT INTO numbersetup VALUES ('AGENT_U01', 'AG00001'), ('AG_U01', 'GR0001')");
  d.exec(
      "INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
      " ('U01', 'P1', 'SURESH', 'ZAV'), ('U01', 'P2', 'ANIL', 'ZAV'), ('U01', 'PB', 'BINU', 'BRV'),"
      " ('U02', 'P1', 'OTHER UNIT', 'ZAV')");
  d.exec(
      "INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code) VALUES"
      " ('E1', 'CITY', 'U01', 'ZAV'), ('E2', 'RURAL', 'U01', 'ZAV'), ('EB', 'EVENING', 'U01', 'BRV'),"
      " ('EX', 'ELSEWHERE', 'U02', 'ZAV')");
  d.exec(
      "INSERT INTO circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code) VALUES"
      " ('U01', 'V1', 'NORTH RUN', 'ZAV'), ('U01', 'V2', 'SOUTH RUN', 'WKLY'), ('U01', 'VB', 'EVENING RUN', 'BRV')");
  // AR1 exists in both units under different names, so the area code alone does not identify a
  // row; the unit has to be part of the lookup.
  d.exec(
      "INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area) VALUES"
      " ('AR1', 'TOWN', 'U01', 'ZAV', 'AR000001'), ('AR2', 'VILLAGE', 'U01', 'BRV', 'AR000002'),"
      " ('AR3', 'WEEKLY AREA', 'U01', 'WKLY', 'AR000001'), ('AR4', 'CLOSED', 'U01', 'OLD', 'AR000001'),"
      " ('AR1', 'TOWN OF U02', 'U02', 'ZAV', 'AR000001')");
  // D2 is inserted ahead of D1 but has the higher priority number, 1.00002 against 1.00001, so
  // sorting by priority gives D1, D2, D3, DB, D9 and not the insertion order. D9 has an empty
  // vehicle and matches no vehicle row.
  d.exec(
      "INSERT INTO circ_droppingpoint (unit_code, drop_code, drop_name, drop_vehicle, drop_priority) VALUES"
      " ('U01', 'D2', 'CHURCH JN', 'V1', 1.00002), ('U01', 'D1', 'MARKET', 'V1', 1.00001),"
      " ('U01', 'D3', 'BUS STAND', 'V2', 2.00001), ('U01', 'DB', 'EVENING STOP', 'VB', 3.00001),"
      " ('U01', 'D9', 'NO ROUTE', '', 9)");
  d.exec(
      "INSERT INTO circ_region (region_code, region_name, unit_code) VALUES ('R1', 'CENTRAL', 'U01'),"
      " ('R2', 'COAST', 'U01'), ('RX', 'FAR', 'U02')");
  d.exec(
      "INSERT INTO " + qualified(masterDb, "bankmaster") +
      " (bank_code, bank_name, bank_location) VALUES ('B1', 'STATE BANK', 'KOCHI'), ('B2', 'FEDERAL BANK', 'ALUVA')");
}

// Only BRV gets its own promoter, edition, vehicle and area. Any other product, WKLY included,
// falls to the ZAV codes.
AgentLine AgentTest::line(const QString& code, const QString& product) {
  AgentLine l;
  l.agentCode = code;
  l.productCode = product;
  l.promoterCode = product == "BRV" ? "PB" : "P1";
  l.editionCode = product == "BRV" ? "EB" : "E1";
  l.vehicleCode = product == "BRV" ? "VB" : "V1";
  l.dropCode = "D1";
  l.areaCode = product == "BRV" ? "AR2" : "AR1";
  l.doj = QDate(2012, 6, 1);
  l.commission = Money::parse("27");
  l.commissionPercent = true;
  l.securityContribution = Money::parse("5");
  l.securityPercent = true;
  l.billPrint = true;
  l.statusDate = QDate(2012, 6, 1);
  return l;
}

// Nothing is written to the database here; the caller gets a record with a single ZAV line under
// the given code.
AgentRecord AgentTest::agent(const QString& name, const QString& code) {
  AgentRecord a;
  a.name = name;
  a.location = "KOCHI";
  a.address1 = "MAIN ROAD";
  a.phone = "0484 200100";
  a.dob = QDate(1970, 1, 2);
  a.agentType = 1;
  a.lines << line(code, "ZAV");
  return a;
}

// The master row and its detail rows are tied by unit U01 and the serial. Only the codes of each
// line are stored: commission, security, dates and flags set on an AgentLine are dropped, so a
// test that needs them must update the columns afterwards. An empty list leaves a master row
// without details.
void AgentTest::storeAgent(const QString& serial, const QString& name, const QList<AgentLine>& lines) {
  db().exec(
      "INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', ?, ?, 'KOCHI')",
      {serial, name});
  for (const AgentLine& l : lines)
    db().exec(
        "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
        " agent_promoter_code, agent_edition_code, agent_vehicle_code, agent_drop_code, agent_area_code)"
        " VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?)",
        {serial, l.agentCode, l.productCode, l.promoterCode, l.editionCode, l.vehicleCode, l.dropCode, l.areaCode});
}

// Reuses serials and codes that storeListedAgents() also inserts, so a test should call one or the
// other.
void AgentTest::storeBilledAgents() {
  storeAgent("AG00001", "RAVI", {line("A100", "ZAV")});
  storeAgent("AG00002", "RAJU", {line("B200", "ZAV")});
  storeAgent("AG00003", "MANI", {line("C300", "ZAV")});
  storeAgent("AG00004", "DISABLED", {line("D400", "ZAV")});
  db().exec("UPDATE circ_agdetails SET agent_disabled = 1 WHERE agent_code = 'D400'");
  // A100 has two November rows, whose os_curr_bill adds up to 3000 + 1500 = 4500. C300 was billed
  // 900 in October and 0 in November, so it drops out of a November list that skips zero bills.
  // D400 has a bill but is disabled.
  db().exec(
      "INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_lastday_copy,"
      " os_op_bal, os_curr_bill, os_sec_bal) VALUES"
      " ('U01', 'ZAV', 'A100', '2012-11-01', 40, 1200.40, 3000, 500),"
      " ('U01', 'ZAV', 'A100', '2012-11-16', 42, 100, 1500, 0),"
      " ('U01', 'ZAV', 'B200', '2012-11-01', 10, 0, 800, 0),"
      " ('U01', 'ZAV', 'C300', '2012-10-01', 5, 0, 900, 0),"
      " ('U01', 'ZAV', 'C300', '2012-11-01', 5, 0, 0, 0),"
      " ('U01', 'ZAV', 'D400', '2012-11-01', 5, 0, 900, 0)");
  db().exec("INSERT INTO " + qualified(masterDb, "userdetails") +
            " (user_id, user_name) VALUES (1, 'admin'), (7, 'clerk')");
}

// Each agent differs from the others in a flag, product or sale type, so a filter can be checked
// by which codes remain. A100 has lines for two products under one serial.
void AgentTest::storeListedAgents() {
  AgentLine a = line("A100", "ZAV");
  a.promoterCode = "P2";
  a.commission = Money::parse("27.5");
  storeAgent("AG00001", "RAVI STORES", {a, line("A100", "BRV")});
  storeAgent("AG00002", "RAJU NEWS", {line("B200", "ZAV")});
  storeAgent("AG00003", "MANI AGENCY", {line("C300", "ZAV")});
  storeAgent("AG00004", "FROZEN", {line("D400", "ZAV")});
  storeAgent("AG00005", "SECOND VIEW", {line("E500", "ZAV")});
  storeAgent("AG00006", "WEEKLY ONLY", {line("F600", "WKLY")});
  db().exec(
      "UPDATE circ_agmaster SET agent_add1 = 'MAIN ROAD', agent_phone = '0484', agent_stall = 1,"
      " agent_sale_type = 1 WHERE agent_slno = 'AG00001'");
  db().exec("UPDATE circ_agmaster SET agent_location = 'ALUVA', agent_sale_type = 2 WHERE agent_slno = 'AG00002'");
  // Writes the commission that storeAgent() leaves out. The product condition keeps A100's BRV
  // line on promoter PB.
  db().exec(
      "UPDATE circ_agdetails SET agent_comm = 27.5, agent_comm_per = 1, agent_sec_contr = 5,"
      " agent_sec_contr_per = 1, agent_promoter_code = 'P2' WHERE agent_code = 'A100' AND agent_product_code = "
      "'ZAV'");
  db().exec("UPDATE circ_agdetails SET agent_disabled = 1, agent_sal_agent = 1 WHERE agent_code = 'B200'");
  db().exec("UPDATE circ_agdetails SET agent_freeze = 'F' WHERE agent_code = 'D400'");
  db().exec("UPDATE circ_agdetails SET agent_use_flag = 1 WHERE agent_code = 'E500'");
  // A line of another unit under a serial of this unit must not join.
  db().exec(
      "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
      " VALUES ('U02', 'AG00003', 'ZZ99', 'ZAV')");
  // For U01, A100 takes 30 + 5 = 35 copies of ZAV across two copy types and 8 of BRV. Leaving out
  // the unit would raise the ZAV figure to 44.
  db().exec(
      "INSERT INTO circ_ag_copy (unit_code, agent_code, agent_product_code, agent_copy_type, agent_sub_code,"
      " agent_current_copy) VALUES ('U01', 'A100', 'ZAV', 'CP00000001', 'DEFA100', 30),"
      " ('U01', 'A100', 'ZAV', 'CP00000005', 'DEFA100', 5), ('U01', 'A100', 'BRV', 'CP00000001', 'DEFA100', 8),"
      " ('U02', 'A100', 'ZAV', 'CP00000001', 'DEFA100', 9)");
}

frmMain* AgentTest::mainWindow() {
  // The group row goes in before the window is created, so a lookup of the user's group during
  // construction can find it.
  db().exec("INSERT INTO " + qualified(masterDb, "usergroups") +
                " (user_group_code, user_group_name) VALUES (?, 'Staff')",
            {ctx().UserGroupCode});
  frmMain* main = frmMain::ensure();
  main->show();
  return main;
}

// The table and condition are joined into the SQL as text, and only params are bound. The
// condition cannot be empty, since the statement would end at WHERE; pass one such as 1=1 to count
// all rows.
int AgentTest::count(const QString& table, const QString& where, const QVariantList& params) {
  return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where, params).toInt();
}

QString AgentTest::text(const QString& sql, const QVariantList& params) { return db().scalar(sql, params).toString(); }

}  // namespace circ::test
